#!/usr/bin/python3
# make_image.py -- writes the SVG of one game image: make_image.py <image name without .png> <out.svg>
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from art import ui, sprites, scenes, hud, pad  # noqa: E402

BUTTON_LABELS = {
    "Resume": "Resume", "Restart": "Restart", "Exit": "Exit", "Help": "Help", "Credits": "Credits",
    "Mute": "Mute", "Unmute": "Unmute", "Option": "Options", "Quit": "Quit", "Yes": "Yes", "No": "No",
    "Back": "Back", "Continue": "Continue",
    # The settings controls: each toggle shows the choice in force.
    "Settings": "Settings", "Fullscreen": "Fullscreen", "Window": "Window", "Stretch": "Stretched",
    "Keep43": "Keep 4:3", "On": "On", "Off": "Off",
    "Controls": "Controls", "Reset": "Reset", "Blank": "",
    # The ways to play a level, on the mode panel and the level select.
    "Play": "Play", "Challenge": "Challenge", "Endless": "Endless", "Today": "Day's Run",
    "Screen1": "Screen 1", "Screen2": "Screen 2", "Screen3": "Screen 3", "Screen4": "Screen 4",
}


def catalogue():
    c = {}
    # Mute turns sound off, Unmute turns it back on; the icon shows what a click does.
    icons = {"Mute": False, "Unmute": True}
    for key, label in BUTTON_LABELS.items():
        c["btn%sU" % key] = lambda label=label, key=key: ui.button(label, False, icons.get(key))
        c["btn%sH" % key] = lambda label=label, key=key: ui.button(label, True, icons.get(key))
        c["label-btn%sU" % key] = lambda label=label, key=key: ui.button(label, False, icons.get(key), label_only=True)
    for n in range(1, 7):
        c["btn%dU" % n] = lambda n=n: ui.level_button(n, False)
        c["btn%dH" % n] = lambda n=n: ui.level_button(n, True)
    c["btnLock"] = ui.lock_button
    c["btnMinusU"] = lambda: ui.step_button(False, False)
    c["btnMinusH"] = lambda: ui.step_button(False, True)
    c["btnPlusU"] = lambda: ui.step_button(True, False)
    c["btnPlusH"] = lambda: ui.step_button(True, True)
    for v in range(0, 101, 10):
        c["vol%d" % v] = lambda v=v: ui.value_plaque("%d%%" % v)
    c["lockBadge"] = ui.lock_badge
    c["button-pauseU"] = lambda: ui.pause_button(False)
    c["button-pauseH"] = lambda: ui.pause_button(True)
    c["LeafColoured"] = lambda: ui.leaf(True)
    c["LeafBG"] = lambda: ui.leaf(False)
    for n in (1, 2, 3):
        c["%dstar" % n] = lambda n=n: ui.star_rating(n)
    c["lvlStarBG"] = ui.star_panel
    c["cursor"] = ui.cursor
    c["loading"] = ui.loading
    for n in (1, 2, 3):
        c["cloud%d" % n] = lambda n=n: ui.cloud(n)
    c["wave1"] = lambda: ui.wave_banner("Wave 1/3")
    c["wave2"] = lambda: ui.wave_banner("Wave 2/3")
    c["wave3"] = lambda: ui.wave_banner("Boss Wave!")
    c["lvl1wave1"] = lambda: ui.wave_banner("Wave 1/2")
    c["lvl1wave2"] = lambda: ui.wave_banner("Wave 2/2")
    c["waveBlank"] = lambda: ui.wave_banner("")
    for n in (1, 2, 3):
        c["%d" % n] = lambda n=n: ui.countdown(str(n))
    c["s"] = lambda: ui.countdown("GO!")
    c["Layer 24"] = lambda: ui.health_frame(False)
    c["Layer 23"] = lambda: ui.health_frame(True)
    c.update(scenes.notes())
    for name in sprites.SHEETS:
        c[name] = lambda name=name: sprites.monster_sheet(name)
    c["ArcherT1"] = lambda: sprites.tower_sheet(1)
    c["ArcherT2"] = lambda: sprites.tower_sheet(2)
    c["crystal"] = sprites.crystal_image
    c["crystal32"] = lambda: sprites.crystal_image(scale=32.0 / 60.0)
    c.update(scenes.catalogue())
    c.update(hud.catalogue())
    c.update(pad.catalogue())
    return c


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: make_image.py <name> <out.svg>\n")
        return 2
    cat = catalogue()
    if argv[1] not in cat:
        sys.stderr.write("make_image.py: no image called '%s'\n" % argv[1])
        return 1
    svg = cat[argv[1]]().svg()
    tmp = argv[2] + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(svg)
    os.replace(tmp, argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
