#!/usr/bin/env python3
# screens_tour.py -- plays through every screen of the built game at one screen size and saves a PNG of each.
# Usage: tools/images/screens_tour.py <width> <height> <out dir> [build dir]
# The shots are for looking at (art review, the README); nothing here checks them.
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
import e2elib as E  # noqa: E402

RESUME, OPTIONS, HELP = (0, 20), (300, 180), (300, 120)
MENU_HOW_TO, MENU_CREDITS, CREDITS_BACK = (300, -100), (300, -165), (180, -200)


def main(argv):
    E.SCREEN_W, E.SCREEN_H = int(argv[1]), int(argv[2])
    out = os.path.abspath(argv[3])
    if len(argv) > 4:
        os.environ["QM_BIN_DIR"] = os.path.abspath(argv[4])
    os.makedirs(out, exist_ok=True)
    os.environ["QM_ARTIFACTS"] = os.path.join(out, ".work")

    def save(g, tag):
        path = g.save_shot(tag)
        os.replace(path, os.path.join(out, "%s.png" % tag))
        print("saved %s" % tag)

    with E.Game("tour-%dx%d" % (E.SCREEN_W, E.SCREEN_H), seed=3) as g:
        g.launch()
        g.require(E.skip_to_menu(g), "menu")
        g.move(*E.PARK)
        time.sleep(0.5)
        save(g, "menu")
        g.move(*E.LEVEL_BUTTONS[1])
        time.sleep(0.4)
        save(g, "menu-locked-hover")
        g.move(*E.PARK)
        g.click(*MENU_HOW_TO)
        time.sleep(1.0)
        save(g, "how-to-play")
        g.click(*CREDITS_BACK)
        g.require(E.wait_menu(g), "menu again")
        g.click(*MENU_CREDITS)
        time.sleep(6.0)
        save(g, "credits")
        time.sleep(6.0)
        save(g, "credits-later")
        g.click(*CREDITS_BACK)
        g.require(E.wait_menu(g), "menu after credits")
        E.confirm_star_key(g, "d")
        g.move(*E.LEVEL_BUTTONS[0])
        time.sleep(0.4)
        save(g, "menu-open-hover")
        g.require(E.open_mode_panel(g, 2), "the mode panel of level 2")
        g.move(*E.mode_row(1))
        time.sleep(0.4)
        save(g, "mode-panel")
        g.key("Escape")
        g.require(E.wait_menu(g, 10), "the menu after the panel")
        for level in range(1, 7):
            g.require(E.enter_level(g, level), "level %d" % level)
            time.sleep(11.0)
            save(g, "level%d" % level)
            time.sleep(5.0)
            save(g, "level%d-later" % level)
            if level == 1:
                g.key("Escape")
                time.sleep(0.5)
                save(g, "pause")
                g.click(*OPTIONS)
                time.sleep(0.4)
                save(g, "options")
                g.click(*E.NO)
                g.click(*HELP)
                time.sleep(0.4)
                save(g, "help")
                g.click(*HELP)
                g.click(*E.QUIT)
                time.sleep(0.4)
                save(g, "confirm")
                g.click(*E.NO)
                g.click(*RESUME)
                g.move(*E.PARK)
            g.key("Escape")
            time.sleep(0.4)
            g.click(*E.QUIT)
            time.sleep(0.3)
            g.click(*E.YES)
            g.require(E.wait_menu(g), "menu after level %d" % level)
        return g.failures


if __name__ == "__main__":
    E.run(lambda: main(sys.argv))
