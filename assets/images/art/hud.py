# hud.py -- what the level draws over the board: speed and Start now buttons, range rings, drop marks,
# tier marks, the coming-wave card, monster names, digits, the boss bar and the crystal's number plate.
import math

from .common import (Doc, INK, CREAM, GOLD, GOLD_DARK, SANS, rect, circle, path, poly, group, cell, text,
                     fit_size, parchment_card)
from . import ui

# A tower sees a monster whose squared distance is below 30000.
RANGE = math.sqrt(30000.0)
RING_SIZE = 360

KIND_NAMES = {
    "Goblin": "Goblin", "GoblinKing": "Goblin King", "BeachGoblin": "Beach Goblin",
    "BeachGoblinKing": "Beach Goblin King", "Spiderling": "Spiderling", "SpiderBoss": "Spider Boss",
    "Yeti": "Yeti", "Wraith": "Wraith",
}

DIGITS = "0123456789x/"
DIGIT_W, DIGIT_H = 16, 24


def speed_button(n, hot):
    """Round plaque beside the pause button: n arrows over the speed it shows."""
    d = Doc(60, 60)
    ui.medallion(d, hot)
    fill = "#fffbe6" if hot else CREAM
    w = 7
    x0 = 30 - n * w / 2.0
    for i in range(n):
        x = x0 + i * w
        d.add(poly([(x, 16), (x + w + 1, 22), (x, 28)], fill=fill, stroke=INK, stroke_width=1.2,
                   stroke_linejoin="round"))
    d.add(text(30, 45, "%dx" % n, 15, fill=fill, stroke_width=2.6))
    return d


def start_now_button(hot):
    return ui.button("Start now", hot)


def range_ring(tier):
    """The range of a tower: a faint disc whose rim ends exactly at the range (authored 360 across)."""
    d = Doc(RING_SIZE, RING_SIZE)
    c = RING_SIZE / 2.0
    colour = "#fff2cc" if tier == 1 else "#ffd24a"
    d.add(circle(c, c, RANGE, fill=colour, opacity="0.12"))
    # Dark under-stroke first, so the rim reads over snow as well as over grass.
    d.add(circle(c, c, RANGE - 2.5, fill="none", stroke=INK, stroke_width=5, opacity="0.55"))
    d.add(circle(c, c, RANGE - 2.5, fill="none", stroke=colour, stroke_width=2.6,
                 stroke_dasharray="10 5" if tier == 1 else None))
    if tier == 2:
        d.add(circle(c, c, RANGE - 9, fill="none", stroke=colour, stroke_width=1.4, opacity="0.8"))
    return d


def drop_mark(kind):
    """Where a drop would land, told by shape as well as colour: ring and tick, two arrows, a cross."""
    d = Doc(48, 48)
    if kind == "valid":
        d.add(circle(24, 24, 19, fill="none", stroke=INK, stroke_width=6))
        d.add(circle(24, 24, 19, fill="none", stroke="#8fe05a", stroke_width=3))
        for sw, col in ((7, INK), (3.6, "#8fe05a")):
            d.add(path("M15,25 L21,31 L33,17", fill="none", stroke=col, stroke_width=sw, stroke_linecap="round",
                       stroke_linejoin="round"))
    elif kind == "merge":
        for sw, col in ((7, INK), (3.6, GOLD)):
            for y in (22, 34):
                d.add(path("M13,%g L24,%g L35,%g" % (y, y - 11, y), fill="none", stroke=col, stroke_width=sw,
                           stroke_linecap="round", stroke_linejoin="round"))
        d.add(poly([(24, 3), (27, 9), (24, 12), (21, 9)], fill=GOLD, stroke=INK, stroke_width=1))
    else:
        d.add(circle(24, 24, 19, fill="#000", opacity="0.25"))
        for sw, col in ((8, INK), (4.2, "#ff5a3a")):
            d.add(path("M14,14 L34,34 M34,14 L14,34", stroke=col, stroke_width=sw, stroke_linecap="round"))
    return d


def tier_pips(tier):
    """A small dark tab with one or two gold diamonds, drawn at a tower's foot."""
    d = Doc(24, 14)
    d.add(rect(1, 1, 22, 12, rx=4, fill="#2b1a10", opacity="0.85", stroke=GOLD_DARK, stroke_width=1))
    xs = (12,) if tier == 1 else (8, 16)
    for x in xs:
        d.add(poly([(x, 3), (x + 3.4, 7), (x, 11), (x - 3.4, 7)], fill=GOLD, stroke="#fff2cc", stroke_width=0.6))
    return d


def tier_label(tier):
    d = Doc(80, 24)
    d.add(rect(2, 2, 76, 20, rx=7, fill="#2b1a10", opacity="0.85", stroke=GOLD, stroke_width=1.2))
    d.add(text(40, 17, "Tier " + ("I" if tier == 1 else "II"), 13, fill=CREAM, stroke=None))
    return d


def wave_card():
    """Narrow card of the coming wave, for the strip beside the widest board; the game writes the icon,
    the count and the name onto it and sets Start now at its foot."""
    d = Doc(90, 164)
    d.add(parchment_card(d, 3, 3, 84, 158, r=10, frame=4))
    d.add(text(45, 22, "Coming", 14, fill="#4a2a12", stroke=None))
    d.add(text(45, 37, "next", 14, fill="#4a2a12", stroke=None))
    d.add(path("M18,44 L72,44", stroke=GOLD_DARK, stroke_width=1.2, opacity="0.7"))
    return d


def kind_name(key):
    label = KIND_NAMES[key]
    d = Doc(160, 24)
    # Centred: the narrow wave card and the boss bar both centre it under what it names.
    d.add(text(80, 18, label, fit_size(label, 154, 16, per_char=0.62), fill=CREAM, stroke_width=2.8))
    return d


def boss_tag():
    d = Doc(60, 24)
    d.add(rect(2, 2, 56, 20, rx=6, fill="#b2322a", stroke=INK, stroke_width=1.6))
    d.add(text(30, 17, "Boss", 14, fill=CREAM, stroke_width=2.2))
    return d


def digits():
    """Twelve cells: 0 to 9, a times sign and a slash, cream on a dark edge."""
    d = Doc(DIGIT_W * len(DIGITS), DIGIT_H)
    for i, ch in enumerate(DIGITS):
        label = "\u00d7" if ch == "x" else ch
        d.add(cell(i * DIGIT_W, 0, DIGIT_W, DIGIT_H, DIGIT_W, DIGIT_H,
                   text(DIGIT_W / 2.0, 19, label, 18, fill=CREAM, stroke_width=3.2)))
    return d


def boss_bar():
    """Frame of the boss's health at the top of the board. Its window (x 12..288, y 22..34 of this image)
    is a dark track: what the boss has lost reads as empty, whatever ground lies beneath, and the game
    draws the health left over it from the left."""
    d = Doc(300, 40)
    d.add(rect(3, 4, 296, 34, rx=9, fill="#000", opacity="0.3"))
    frame = d.lin([(0, "#9a6234"), (0.5, "#6b3f1d"), (1, "#4a2a12")])
    d.add(path("M2,2 H298 V38 H2 Z M12,22 V34 H288 V22 Z", fill=frame, stroke=INK, stroke_width=1.8,
               fill_rule="evenodd"))
    d.add(rect(12, 22, 276, 12, fill="#1b120c"))
    d.add(rect(11, 21, 278, 14, fill="none", stroke=GOLD, stroke_width=1.2))
    for x in (6, 294):
        d.add(circle(x, 20, 2.2, fill=GOLD, stroke=INK, stroke_width=0.7))
    return d


def number_plate():
    d = Doc(64, 26)
    d.add(rect(1, 1, 62, 24, rx=8, fill="#2b1a10", opacity="0.85", stroke=GOLD, stroke_width=1.2))
    return d


def catalogue():
    c = {}
    for n in (1, 2, 3):
        c["btnSpeed%dU" % n] = lambda n=n: speed_button(n, False)
        c["btnSpeed%dH" % n] = lambda n=n: speed_button(n, True)
    c["btnStartNowU"] = lambda: start_now_button(False)
    c["btnStartNowH"] = lambda: start_now_button(True)
    c["hudRange1"] = lambda: range_ring(1)
    c["hudRange2"] = lambda: range_ring(2)
    for kind in ("valid", "merge", "refused"):
        c["hudMark" + kind.capitalize()] = lambda kind=kind: drop_mark(kind)
    c["hudTier1"] = lambda: tier_pips(1)
    c["hudTier2"] = lambda: tier_pips(2)
    c["hudTierLabel1"] = lambda: tier_label(1)
    c["hudTierLabel2"] = lambda: tier_label(2)
    c["hudWaveCard"] = wave_card
    for key in KIND_NAMES:
        c["hudName" + key] = lambda key=key: kind_name(key)
    c["hudBossTag"] = boss_tag
    c["hudDigits"] = digits
    c["hudBossBar"] = boss_bar
    c["hudPlate"] = number_plate
    return c
