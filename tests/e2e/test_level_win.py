#!/usr/bin/env python3
# test_level_win.py -- level 1 won by a scripted player: it merges two first-tier towers into a
# second-tier tower, drags the towers next to the goblins' way in, and wins with 3 stars; the progress
# file then reads Level1:3 and zeros, and Continue leads through the next screen into level 2. The game
# kept both attempts in Resources/replays/, and its headless check replays the win with the same result.
import os
import re
import time

import e2elib as E

SPAWN = 5
NEAR_SPAWN = [25, 15, 14, 24, 26, 35, 34]  # free tiles within range of the spawn tile and of the crystal
CONTINUE, BACK = (-75, -155), (75, -155)
WON = b"Level1:3\nLevel2:0\nLevel3:0\nLevel4:0\nLevel5:0\nLevel6:0\n"


def main():
    with E.Game("level_win", seed=7) as g:
        return play(g)


def play(g):
    """The scripted win, on a game not yet launched (also run by the Windows build's test under Wine)."""
    g.launch()
    g.require(E.skip_to_menu(g), "the main menu appears")
    g.save_shot("menu")
    g.require(E.enter_level(g, 1), "level 1 starts through the next screen")
    g.save_shot("level")
    started = time.time()

    # After the countdown: the two starting towers and the one of wave 1.
    towers, s = E.wait_towers(g, 1, 3, ignore=(SPAWN,))
    g.require(len(towers) == 3, "three towers stand on the board after the countdown (%s)" % towers, s)
    a, b, c = towers
    E.drag_tower(g, a, b)
    after, s = E.wait_towers(g, 1, 2, 3.0, ignore=(SPAWN,))
    if sorted(after) != sorted([b, c]) and sorted(after) == sorted(towers):
        print("the merge drag was not seen; once more")
        E.drag_tower(g, a, b)
        after, s = E.wait_towers(g, 1, 2, 3.0, ignore=(SPAWN,))
    g.check(sorted(after) == sorted([b, c]), "dropping tower %d on tower %d merges them (%s)" % (a, b, after), s)

    targets = [t for t in NEAR_SPAWN if t not in (b, c)]
    moves = [(b, targets[0]), (c, targets[1])]
    for origin, target in moves:
        E.drag_tower(g, origin, target)
    placed, s = E.wait_towers(g, 1, 2, 3.0, ignore=(SPAWN,))
    g.check(sorted(placed) == sorted([targets[0], targets[1]]),
            "the towers were dragged next to the way in (%s, wanted %s)" % (placed, targets[:2]), s)

    # Goblins come in two waves of three; the level is won once the second is cleared.
    win_ref = g.ref_thumb("WinScreen.png")
    s = g.wait_for(lambda s: E.correlation(s.thumb(), win_ref) > 0.85, 400, interval=1.0)
    g.require(s is not None, "the win panel shows")
    print("level 1 won after %.0f s" % (time.time() - started))
    time.sleep(0.5)
    s = g.shot()
    best, scores = E.best_match(g, s, (10, -50), (130, 60), ["3star.png", "2star.png", "1star.png"],
                                background="WinScreen.png", part="all")
    g.check(best == "3star.png", "the win panel shows 3 stars (%s)" % scores, s)
    g.check(g.read_scores() is None, "the progress file is written only when the level is left")

    g.click(*CONTINUE)
    g.require(E.enter_level(g, 2, through_menu=False), "Continue leads through the next screen into a level")
    g.check(g.read_scores() == WON, "the progress file reads Level1:3 and zeros (%r)" % g.read_scores())
    s = g.shot()
    # Judged against the median tile along level 2's whole bottom row: either random tower may stand on
    # any of its tiles, and level 1's narrow bottom leaves nearly all of that row grass.
    _, dist = E.find_towers(s, 2)
    bare = [i for i in range(90, 100) if dist[i] < 0.1]
    g.check(len(bare) >= 8, "the level that follows is level 2: its bottom row is ten tiles wide (%s)" % bare, s)
    g.close_window()
    rc = g.wait_exit(10)
    g.check(rc == 0, "closing the window ends the game normally (got %s)" % rc)
    figures, order = g.frame_figures()
    names = [E.STATE_NAMES.get(s, str(s)) for s in order]
    g.check(names[-4:] == ["next-screen", "level", "next-screen", "level"],
            "states in the frame log: %s" % " > ".join(names))

    kept = g.replays()
    g.require(len(kept) == 2 and kept[0].endswith("level1.qmreplay") and kept[1].endswith("level2.qmreplay"),
              "the game kept the two attempts in its replays folder (%s)" % [os.path.basename(k) for k in kept])
    rc, out = g.verify(kept[0])
    m = re.fullmatch(r"replay ok: (\d+) frames, level 1, won with 3 stars\n", out)
    g.check(rc == 0 and m is not None, "the headless check replays the win (%s: %r)" % (rc, out))
    if m:
        minutes = int(m.group(1)) / 60.0 / 60.0
        print("replay of the win: %d frames, %d bytes, %.1f KB per minute of play"
              % (int(m.group(1)), os.path.getsize(kept[0]), os.path.getsize(kept[0]) / 1024.0 / minutes))
    rc, out = g.verify(kept[1])
    g.check(rc == 0 and re.fullmatch(r"replay ok: \d+ frames, level 2, left\n", out) is not None,
            "the level left by closing the window replays as left (%s: %r)" % (rc, out))
    return g.failures


if __name__ == "__main__":
    E.run(main)
