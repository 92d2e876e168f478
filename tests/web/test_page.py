#!/usr/bin/env python3
# test_page.py -- the web build in a real browser (headless chromium, SwiftShader WebGL): the page
# opens, the splash and then the menu are drawn, level 1 is won by the scripted player through real
# mouse events, the progress reaches IndexedDB; after a reload level 2 is open. The replay the page
# kept verifies on the desktop build. No console errors through the run.
import os
import re
import subprocess
import sys
import time

import weblib as W

E = W.E
SPAWN = 5
NEAR_SPAWN = [25, 15, 14, 24, 26, 35, 34]  # free tiles within range of the spawn tile and of the crystal
CONTINUE = (-75, -155)
WON = b"Level1:3\nLevel2:0\nLevel3:0\nLevel4:0\nLevel5:0\nLevel6:0\n"


def win_level_one(g):
    """The scripted player of tests/e2e/test_level_win.py: a merge, two drags next to the way in."""
    towers, s = E.wait_towers(g, 1, 3, ignore=(SPAWN,))
    g.require(len(towers) == 3, "three towers stand on the board after the countdown (%s)" % towers, s)
    a, b, c = towers
    E.drag_tower(g, a, b)
    after, s = E.wait_towers(g, 1, 2, 3.0, ignore=(SPAWN,))
    g.check(sorted(after) == sorted([b, c]), "dropping tower %d on tower %d merges them (%s)" % (a, b, after), s)
    targets = [t for t in NEAR_SPAWN if t not in (b, c)]
    for origin, target in ((b, targets[0]), (c, targets[1])):
        E.drag_tower(g, origin, target)
    placed, s = E.wait_towers(g, 1, 2, 3.0, ignore=(SPAWN,))
    g.check(sorted(placed) == sorted(targets[:2]), "the towers were dragged next to the way in (%s)" % placed, s)
    win = g.ref_thumb("WinScreen.png")
    s = g.wait_for(lambda s: E.correlation(s.thumb(), win) > 0.85, 400, interval=1.0)
    g.require(s is not None, "the win panel shows")


def main():
    g = W.Page("page")
    try:
        g.check(re.fullmatch(r"serve-web: open http://localhost:\d+/ \(Ctrl\+C stops it\)", g.server.said) is not None,
                "serve-web.sh prints the address (%r)" % g.server.said)
        g.open("?seed=7")
        first = g.wait_for(lambda s: g.frames() > 0 and s.brightness() > 0.02, 30, interval=0.05)
        g.require(first is not None, "the splash is drawn")
        print("first picture %.2f s after the page opened" % (time.time() - g.opened))
        g.save_shot("splash", first)
        # Space skips the splash, and again the menu's loading strip.
        g.key("space")
        time.sleep(0.3)
        g.key("space")
        menu = g.wait_for(lambda s: g.looks_like(s, "MenuBG.png"), 60, interval=0.05)
        g.require(menu is not None, "the main menu is drawn (its colours are the menu's)")
        print("menu %.2f s after the page opened" % (time.time() - g.opened))
        g.save_shot("menu", menu)

        g.require(E.enter_level(g, 1), "level 1 starts through the next screen")
        started = time.time()
        win_level_one(g)
        print("level 1 won after %.0f s" % (time.time() - started))
        g.click(*CONTINUE)
        g.require(E.enter_level(g, 2, through_menu=False), "Continue leads into level 2")
        g.check(g.read_scores() == WON, "the progress file reads Level1:3 and zeros (%r)" % g.read_scores())
        kept = g.browser.eval("FS.readdir(%r).filter(function(n){return /level1\\.qmreplay$/.test(n);})"
                              % (W.HOME + "replays"))
        g.require(kept and len(kept) == 1, "the page kept the attempt of level 1 (%s)" % kept)
        data = g.browser.eval("Array.from(FS.readFile(%r))" % (W.HOME + "replays/" + kept[0]))
        replay = os.path.join(g.artifacts, "level1.qmreplay")
        with open(replay, "wb") as f:
            f.write(bytes(data))

        time.sleep(2)  # the last sync to IndexedDB
        g.browser.reload()
        g.require(g.wait_for(lambda s: g.frames() > 0, 30, interval=0.1) is not None, "the reloaded page runs")
        g.check(g.read_scores() == WON, "after the reload the progress file is read back from IndexedDB")
        time.sleep(0.5)
        g.key("space")
        g.require(g.wait_for(lambda s: g.looks_like(s, "MenuBG.png"), 60) is not None, "the menu after the reload")
        g.check(E.enter_level(g, 2), "after the reload level 2 is open")

        out = subprocess.run([os.path.join(g.bin_dir, "quillmoor"), "--verify", replay], capture_output=True, text=True)
        g.check(out.returncode == 0 and re.fullmatch(r"replay ok: \d+ frames, level 1, won with 3 stars\n", out.stdout),
                "the desktop build verifies the page's replay of the win (%s: %r)" % (out.returncode, out.stdout))
        errors = g.errors()
        g.check(not errors, "no console errors (%s)" % errors[:5])
        return g.failures
    finally:
        g.close()


if __name__ == "__main__":
    E.run(main)
