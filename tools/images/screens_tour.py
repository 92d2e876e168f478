#!/usr/bin/env python3
# screens_tour.py -- plays through every screen of the built game at one screen size and saves a PNG of each.
# Usage: tools/images/screens_tour.py <width> <height> <out dir> [build dir] [bars]
# With "bars" the game keeps its 4:3 picture with black bars (the picture setting), and the tour waits by
# time instead of comparing the screen with the stretched pictures.
# The shots are for looking at (art review, the README); nothing here checks them.
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
import e2elib as E  # noqa: E402

RESUME, OPTIONS, HELP = (0, 20), (300, 180), (300, 120)
CONTROLS, CONTROLS_BACK = (200, -95), (260, -200)
MENU_HOW_TO, MENU_CREDITS, CREDITS_BACK = (300, -100), (300, -165), (180, -200)


def use_bars():
    """Clicks land in the 4:3 picture centred between the bars; screens are waited for by time."""
    scale = min(E.SCREEN_W / 800.0, E.SCREEN_H / 600.0)
    left, top = (E.SCREEN_W - 800.0 * scale) / 2.0, (E.SCREEN_H - 600.0 * scale) / 2.0
    E.world_to_screen = lambda x, y: (int(round(left + (x + 400.0) * scale)), int(round(top + (300.0 - y) * scale)))

    def wait_menu(g, timeout=60):
        time.sleep(7.0)
        return True

    def enter_level(g, level=1, through_menu=True):
        if through_menu:
            x, y = E.LEVEL_BUTTONS[level - 1]
            g.click(x - 27, y - 27)
        time.sleep(2.0)
        g.move(*E.PARK)
        time.sleep(5.0)
        return True

    E.wait_menu, E.enter_level = wait_menu, enter_level


def keep_aspect(g):
    folder = os.path.join(g.work, "config", "quillmoor")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "settings.ini"), "w") as f:
        f.write("picture=keep\n")


def main(argv):
    E.SCREEN_W, E.SCREEN_H = int(argv[1]), int(argv[2])
    bars = len(argv) > 5 and argv[5] == "bars"
    if bars:
        use_bars()
    out = os.path.abspath(argv[3])
    if len(argv) > 4:
        os.environ["QM_BIN_DIR"] = os.path.abspath(argv[4])
    os.makedirs(out, exist_ok=True)
    os.environ["QM_ARTIFACTS"] = os.path.join(out, ".work")

    def save(g, tag):
        path = g.save_shot(tag)
        os.replace(path, os.path.join(out, "%s.png" % tag))
        print("saved %s" % tag)

    with E.Game("tour-%dx%d%s" % (E.SCREEN_W, E.SCREEN_H, "-bars" if bars else ""), seed=3,
                prepare=keep_aspect if bars else None) as g:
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
                g.click(*CONTROLS)
                time.sleep(0.4)
                save(g, "controls")
                g.click(*CONTROLS_BACK)
                time.sleep(0.3)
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
