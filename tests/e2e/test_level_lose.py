#!/usr/bin/env python3
# test_level_lose.py -- a level lost: D (and Yes) opens every level, the player starts level 6 and drags every
# tower to the left edge, the yetis break the crystal and the lose panel shows; Restart enters the level
# again through the next screen; lost again, Back returns to the menu; the progress file was written.
# Run with --record: both attempts are in the one file, and the headless check replays both losses.
import os
import re
import time

import e2elib as E

LEVEL = 6
SPAWNS = (3, 7, 50, 59, 92, 97)
FAR_AWAY = [41, 31, 50]  # the left edge: most yetis walk in out of these towers' reach
RESTART, BACK = (-75, -25), (75, -25)
ALL_OPEN = b"Level1:3\nLevel2:3\nLevel3:3\nLevel4:3\nLevel5:3\nLevel6:3\n"


def banish_towers(g):
    towers, s = E.wait_towers(g, LEVEL, 3, ignore=SPAWNS)
    if len(towers) != 3:  # a tower may stand on a spawn tile
        towers, s = E.wait_towers(g, LEVEL, 3, 2.0)
    g.require(len(towers) == 3, "three towers stand on the board after the countdown (%s)" % towers, s)
    free = [t for t in FAR_AWAY if t not in towers]
    for t in towers:
        if t not in FAR_AWAY:
            E.drag_tower(g, t, free.pop(0))
    placed, s = E.wait_towers(g, LEVEL, 3, 3.0)
    g.check(sorted(placed) == sorted(FAR_AWAY), "every tower was dragged out of reach (%s)" % placed, s)


def wait_lost(g):
    started = time.time()
    s = g.wait_for(lambda s: E.button_shows(g, s, RESTART, [("btnRestartU.png", "LoseScreen.png"),
                                                            ("btnYesU.png", "cfmBG.png")])[0] == "btnRestartU.png"
                   and E.correlation(s.thumb(), g.ref_thumb("LoseScreen.png")) > 0.85, 400, interval=1.0)
    g.require(s is not None, "the crystal falls and the lose panel shows")
    print("level lost after %.0f s" % (time.time() - started))


def main():
    with E.Game("level_lose", seed=11, args=["--record", "lose.qmreplay"]) as g:
        g.launch()
        g.require(E.skip_to_menu(g), "the main menu appears")
        E.confirm_star_key(g, "d")
        g.require(E.enter_level(g, LEVEL), "D opens level 6, which starts through the next screen")
        banish_towers(g)
        wait_lost(g)
        g.click(*RESTART)
        g.require(E.enter_level(g, LEVEL, through_menu=False), "Restart enters the level again through the next screen")
        g.check(g.read_scores() == ALL_OPEN, "leaving the lost level wrote the progress file (%r)" % g.read_scores())
        banish_towers(g)
        wait_lost(g)
        g.click(*BACK)
        g.check(E.wait_menu(g), "Back on the lose panel returns to the menu")
        g.check(g.read_scores() == ALL_OPEN, "the progress file holds what the D key set (%r)" % g.read_scores())
        g.close_window()
        rc = g.wait_exit(10)
        g.check(rc == 0, "closing the window ends the game normally (got %s)" % rc)
        figures, order = g.frame_figures()
        names = [E.STATE_NAMES.get(s, str(s)) for s in order]
        g.check(names == ["splash", "menu", "next-screen", "level", "next-screen", "level", "menu"],
                "states in the frame log: %s" % " > ".join(names))

        g.check(g.replays() == [], "with --record the game keeps no other replays (%s)" % g.replays())
        rc, out = g.verify(os.path.join(g.work, "lose.qmreplay"))
        lines = out.splitlines()
        g.check(rc == 0 and len(lines) == 2 and all(re.fullmatch(r"replay ok: \d+ frames, level 6, lost", l)
                                                   for l in lines),
                "the headless check replays both losses, one line each (%s: %r)" % (rc, out))
        return g.failures


if __name__ == "__main__":
    E.run(main)
