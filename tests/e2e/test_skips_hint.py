#!/usr/bin/env python3
# test_skips_hint.py -- a player who skips: Enter ends the menu's loading strip and a click ends the
# next screen, each at once; then in level 1 the towers are dragged away from the goblins' way, and
# after ten quiet seconds the out-of-reach hint shows at the top of the board, until a tower is
# dragged back and shoots.
import time

import e2elib as E

SPAWN = 5
FAR = [94, 95]        # the bottom row: out of range of the way in and of the crystal
NEAR_CRYSTAL = 45
HINT_BOX = E.world_box(0, 253, 150, 9)  # the hint's line, world units around its middle


def hint_pixels(s):
    """Light yellow text pixels on a dark band where the hint line goes."""
    x0, y0, x1, y1 = HINT_BOX
    count = 0
    for y in range(y0, y1):
        row = s.pixels[(y * s.w + x0) * 3:(y * s.w + x1) * 3]
        for k in range(0, len(row), 3):
            if row[k] > 200 and row[k + 1] > 170 and row[k + 2] < 160:
                count += 1
    return count


def main():
    with E.Game("skips_hint", seed=7) as g:
        g.launch()
        time.sleep(0.3)
        g.key("space")  # the splash's own skip
        time.sleep(1.0)
        skipped_at = time.time()
        g.key("Return")
        g.require(E.wait_menu(g, 20), "the main menu appears")
        waited = time.time() - skipped_at
        # Its 300 frames take at least 5 s; skipped, the menu follows the press (screenshots are slow on
        # a busy machine, so the margin is wide).
        g.check(waited < 4.0, "Enter ends the loading strip at once (menu %.1f s after the press)" % waited)

        g.require(E.open_mode_panel(g, 1), "the level button opens its mode panel")
        g.click(*E.mode_row(0))
        g.require(g.wait_for(lambda s: g.looks_like(s, "NextScreen.png", 0.9), 10) is not None,
                  "Play leads to the next screen, not past it")
        time.sleep(0.8)
        g.click(*E.PARK)
        g.require(g.wait_for(lambda s: E.is_level(g, s, 1), 10) is not None, "a click ends the next screen")
        order = [state for state, _, _ in (E.read_frame_log(g.frame_log) or [])]
        next_frames = order.count(7)
        g.check(0 < next_frames < 270, "the next screen ran %d frames of its 300" % next_frames)

        # The goblins walk in over the spawn tile, where the wave's own tower may also stand.
        towers, s = E.wait_towers(g, 1, 3, 8.0, ignore=(SPAWN,))
        if len(towers) == 2:
            towers = sorted(towers + [SPAWN])
        g.require(len(towers) == 3, "three towers stand on the board after the countdown (%s)" % towers, s)
        g.check(hint_pixels(s) < 20, "no hint while the towers shoot (%d pixels)" % hint_pixels(s), s)
        a, b, c = towers
        E.drag_tower(g, a, b)
        E.drag_tower(g, b, FAR[0])
        E.drag_tower(g, c, FAR[1])
        placed, s = E.wait_towers(g, 1, 2, 3.0, ignore=(SPAWN,))
        print("towers after the drags: %s" % placed)

        quiet_from = time.time()
        s = g.wait_for(lambda s: hint_pixels(s) > 150, 25, interval=0.5)
        g.require(s is not None, "the out-of-reach hint shows once the towers fall quiet")
        print("hint after %.1f s, %d text pixels" % (time.time() - quiet_from, hint_pixels(s)))
        g.save_shot("hint", s)

        E.drag_tower(g, FAR[0], NEAR_CRYSTAL)
        s = g.wait_for(lambda s: hint_pixels(s) < 20, 8, interval=0.3)
        g.check(s is not None, "the hint goes once a tower dragged closer shoots")
        g.close_window()
        rc = g.wait_exit(10)
        g.check(rc == 0, "closing the window ends the game normally (got %s)" % rc)
        return g.failures


if __name__ == "__main__":
    E.run(main)
