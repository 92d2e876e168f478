#!/usr/bin/env python3
# test_speed_overlays.py -- level 1 played at 3x: the coming-wave panel and Start now, the speed key and
# button, a drag showing its range ring and drop mark that the right button cancels, and the win.
import time

import e2elib as E

SPAWN = 5
PANEL = (-352, -60)       # the coming-wave card, in the strip left of the widest board
START_NOW = (-352, -112)
SPEED = (262, 256)
NEAR_SPAWN = [25, 15, 14, 24, 26, 35, 34]


def panel_up(shot):
    # Parchment over grass: bright and warm where the board's edge is green.
    r, g, b = shot.world_box_mean(PANEL[0] - 35, PANEL[1] - 30, PANEL[0] + 35, PANEL[1] + 70)
    return r > 0.7 and r - b > 0.12


def main():
    with E.Game("speed_overlays", seed=12) as g:
        g.launch()
        g.require(E.skip_to_menu(g), "the main menu appears")
        g.require(E.enter_level(g, 1), "level 1 starts through the next screen")

        s = g.shot()
        g.require(panel_up(s), "the coming-wave panel shows during the first countdown", s)
        g.save_shot("wave-panel", s)
        entered = time.time()
        g.click(*START_NOW)
        s = g.wait_for(lambda s: not panel_up(s), 2.0, interval=0.1)
        g.check(s is not None and time.time() - entered < 2.0,
                "Start now ends the countdown at once (%.1f s after the level showed)" % (time.time() - entered), s)
        towers, s = E.wait_towers(g, 1, 3, 6.0, ignore=(SPAWN,))
        g.check(len(towers) == 3, "the wave's tower stands: three towers (%s)" % towers, s)

        g.key("3")
        g.move(*E.PARK)
        time.sleep(0.3)
        best, scores = E.button_shows(g, g.shot(), SPEED, [("btnSpeed3U.png", "BG.png"), ("btnSpeed1U.png", "BG.png"),
                                                           ("btnSpeed2U.png", "BG.png")], half=(30, 30))
        g.check(best == "btnSpeed3U.png", "the key 3 sets the speed to 3x (%s)" % scores)

        # Two towers near the way in win the level; the third is dragged and the drag cancelled.
        free = [t for t in NEAR_SPAWN if t not in towers]
        keep, moved = towers[0], towers[1:]
        for origin, target in zip(moved, free):
            E.drag_tower(g, origin, target)
        placed, s = E.wait_towers(g, 1, 3, 3.0, ignore=(SPAWN,))
        target = next(t for t in E.board_tiles(1) if t not in placed and t not in (SPAWN, E.CRYSTAL_TILE)
                      and abs(E.tile_position(t)[1] - E.tile_position(keep)[1]) <= 50
                      and abs(E.tile_position(t)[0] - E.tile_position(keep)[0]) <= 70)
        g.move(*E.tile_position(keep))
        time.sleep(0.3)
        g.xdo("mousedown", 1)
        time.sleep(0.3)
        g.move(*E.tile_position(target))
        time.sleep(0.4)
        # Held until the wave is cleared, so the shot shows the ring, the mark and the next wave's panel.
        s = g.wait_for(panel_up, 60, interval=0.15)
        g.require(s is not None, "the next countdown comes while the tower is held")
        ring_shot = g.save_shot("drag-ring-and-panel", s)
        print("     ring and panel: %s" % ring_shot)
        g.xdo("mousedown", 3)
        time.sleep(0.15)
        g.xdo("mouseup", 3)
        time.sleep(0.3)
        g.xdo("mouseup", 1)
        time.sleep(0.4)
        g.move(*E.PARK)
        time.sleep(0.4)
        s = g.shot()
        after, _ = E.find_towers(s, 1, 0.2)
        # At 3x the next wave may already have started and set its random tower down, on the target too;
        # the tower back on its own tile shows the drop was cancelled.
        wave_tower = len(after) > len(placed)
        g.check(keep in after and (target not in after or wave_tower),
                "the right button sends the tower back to tile %d, not to %d (%s)" % (keep, target, after), s)

        win_ref = g.ref_thumb("WinScreen.png")
        started = time.time()
        s = g.wait_for(lambda s: E.correlation(s.thumb(), win_ref) > 0.85, 150, interval=1.0)
        g.require(s is not None, "level 1 is won at 3x")
        print("level 1 won %.0f s after the drag" % (time.time() - started))
        g.close_window()
        g.check(g.wait_exit(10) == 0, "closing the window ends the game normally")
        return g.failures


if __name__ == "__main__":
    E.run(main)
