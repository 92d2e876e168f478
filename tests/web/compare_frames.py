#!/usr/bin/env python3
# compare_frames.py -- the same menu and level-1 frame (seed 7) from the desktop build (fullscreen
# on an 800x600 virtual screen, Mesa's software GL) and from the page (headless chromium, SwiftShader
# WebGL), compared pixel by pixel: how many pixels differ by more than the tolerance, and where
# (a 4x3 grid of the picture). Pictures and difference maps land in build/e2e-artifacts/web-compare/.
#   scripts/test-env.sh /usr/bin/python3 tests/web/compare_frames.py   (after scripts/build-web.sh)
import os
import subprocess
import time

import weblib as W

E = W.E
TOLERANCE = 8  # of 255, per channel


def kept(g, name):
    """A shot in a file of its own (the next shot reuses the first one's)."""
    s = g.shot()
    s.path = os.path.join(g.artifacts, name + ".ppm")
    with open(s.path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (s.w, s.h) + s.pixels)
    return s


def frames(g):
    """The menu with the cursor parked, then level 1 once its three towers stand."""
    g.require(E.skip_to_menu(g), "the menu")
    g.move(*E.PARK)
    time.sleep(1.0)
    menu = kept(g, "menu")
    g.require(E.enter_level(g, 1), "level 1")
    E.wait_towers(g, 1, 3, ignore=(5,))
    return menu, kept(g, "level")


def compare(a, b, name, out):
    diff = 0
    cells = [[0] * 4 for _ in range(3)]
    worst = 0
    for y in range(a.h):
        for x in range(a.w):
            i = 3 * (y * a.w + x)
            d = max(abs(a.pixels[i + k] - b.pixels[i + k]) for k in range(3))
            worst = max(worst, d)
            if d > TOLERANCE:
                diff += 1
                cells[y * 3 // a.h][x * 4 // a.w] += 1
    subprocess.run(["compare", "-fuzz", "%.1f%%" % (100.0 * TOLERANCE / 255), a.path, b.path,
                    os.path.join(out, name + "-difference.png")], capture_output=True)
    total = a.w * a.h
    print("%s: %d of %d pixels (%.2f %%) differ by more than %d/255; the largest difference %d" %
          (name, diff, total, 100.0 * diff / total, TOLERANCE, worst))
    for row in cells:
        print("   " + "  ".join("%6.2f%%" % (100.0 * c / (total / 12)) for c in row))


def main():
    E.SCREEN_W, E.SCREEN_H = 800, 600
    desktop = E.Game("web-compare-desktop", seed=7)
    try:
        desktop.launch()
        d_menu, d_level = frames(desktop)
    finally:
        desktop.stop()
    page = W.Page("compare")
    try:
        page.open("?seed=7")
        time.sleep(1.0)
        p_menu, p_level = frames(page)
        out = page.artifacts
        for name, s in (("desktop-menu", d_menu), ("desktop-level", d_level), ("web-menu", p_menu),
                        ("web-level", p_level)):
            subprocess.run(["convert", s.path, os.path.join(out, name + ".png")], check=True)
        compare(d_menu, p_menu, "menu", out)
        compare(d_level, p_level, "level", out)
        return page.failures
    finally:
        page.close()


if __name__ == "__main__":
    E.run(main)
