# ui.py -- buttons, star leaves and ratings, cursor, loading strip, clouds, banners, countdown, notes, health bar.
from .common import (Doc, INK, CREAM, GOLD, GOLD_DARK, SANS, rect, circle, ellipse, path, poly, group,
                     cell, text, fit_size, star, crystal, wood_plank, ribbon, parchment_card)


def speaker(on, fill):
    """Sound icon for the mute toggles: waves when the button turns sound on, a cross when it turns it off."""
    out = [path("M16,26 H21 L28,20 V40 L21,34 H16 Z", fill=fill, stroke=INK, stroke_width=1.6, stroke_linejoin="round")]
    if on:
        for r in (4, 7.5):
            out.append(path("M%g,%g A%g,%g 0 0 1 %g,%g" % (30, 30 - r, r, r, 30, 30 + r), fill="none", stroke=INK,
                            stroke_width=3.2, stroke_linecap="round"))
            out.append(path("M%g,%g A%g,%g 0 0 1 %g,%g" % (30, 30 - r, r, r, 30, 30 + r), fill="none", stroke=fill,
                            stroke_width=1.5, stroke_linecap="round"))
    else:
        for dd in ("M31,26 L38,34", "M38,26 L31,34"):
            out.append(path(dd, stroke=INK, stroke_width=4, stroke_linecap="round"))
            out.append(path(dd, stroke="#ff8a6a", stroke_width=2, stroke_linecap="round"))
    return "".join(out)


# Rough advances of DejaVu Serif Bold in ems, a little generous so a label never outgrows its estimate;
# the label tests measure the rendered text.
_NARROW, _WIDE = set("iljI.:'!,"), set("mwMW")
_SLIM, _CAPS = set("frt "), set("ABCDEFGHJKLNOPQRSTUVXYZ")


def label_em(label):
    """Estimated width of `label` in ems."""
    em = 0.0
    for ch in label:
        em += (0.40 if ch in _NARROW else 1.10 if ch in _WIDE else 0.56 if ch in _SLIM else
               0.86 if ch in _CAPS else 0.72)
    return em


# Span (x from, x to) that a button's label may use: the plank's inlay less a margin; with an icon,
# what is left right of the speaker.
LABEL_BOX = (17, 103)
ICON_LABEL_BOX = (41, 103)


def button(label, hot, icon=None, label_only=False):
    """A wide button; `label_only` draws nothing but its label, for measuring where the label lands."""
    d = Doc(120, 60)
    if not label_only:
        d.add(wood_plank(d, 7, 8, 106, 44, 13, hot))
    fill = "#fffbe6" if hot else CREAM
    cx, width = (LABEL_BOX[0] + LABEL_BOX[1]) / 2.0, LABEL_BOX[1] - LABEL_BOX[0]
    if icon is not None:
        if not label_only:
            # A little smaller than drawn, so the longer label beside it keeps its margin.
            d.add(group(speaker(icon, fill), transform="translate(16,30) scale(0.85) translate(-16,-30)"))
        cx, width = (ICON_LABEL_BOX[0] + ICON_LABEL_BOX[1]) / 2.0, ICON_LABEL_BOX[1] - ICON_LABEL_BOX[0]
    if not label:
        return d  # a bare plank, for text the game writes on it
    size = min(19.0, width / label_em(label))
    d.add(text(cx, 30 + size * 0.36, label, size, fill=fill, stroke_width=size * 0.17))
    return d


def step_button(plus, hot):
    """The small - and + of the volume rows (60 by 60, drawn at 50 by 50)."""
    d = Doc(60, 60)
    medallion(d, hot)
    fill = "#fffbe6" if hot else CREAM
    bars = ["M19,30 H41"] + (["M30,19 V41"] if plus else [])
    for bar in bars:
        d.add(path(bar, stroke=INK, stroke_width=8.5, stroke_linecap="round"))
        d.add(path(bar, stroke=fill, stroke_width=4.5, stroke_linecap="round"))
    return d


def value_plaque(label):
    """A sunken parchment plaque showing a value, such as a volume (120 by 60, drawn at 100 by 50)."""
    d = Doc(120, 60)
    d.add(rect(9, 11, 102, 40, rx=9, fill="#000", opacity="0.25"))
    d.add(rect(8, 9, 104, 40, rx=9, fill=d.lin([(0, "#e9d29d"), (1, "#f8ecc8")]), stroke=INK, stroke_width=2.2))
    d.add(rect(12, 13, 96, 32, rx=6, fill="none", stroke="#a8741c", stroke_width=1.2, opacity="0.7"))
    size = fit_size(label, 80, 22)
    d.add(text(60, 29 + size * 0.36, label, size, fill="#5a2a10", stroke=None))
    return d


def medallion(d, hot, locked=False):
    """Round plaque shared by the level numbers, the lock and the pause button (60 by 60)."""
    if hot:
        d.add(circle(30, 30, 27, fill="#ffe27a", opacity="0.95", filter=d.blur(2.2)))
    d.add(circle(31, 32.5, 24, fill="#000", opacity="0.35"))
    if locked:
        rim = d.lin([(0, "#a19d96"), (1, "#55524d")])
        face = d.rad([(0, "#8d8983"), (1, "#5d5a55")], fx=0.4, fy=0.35)
    else:
        rim = d.lin([(0, "#fff0a0" if hot else "#f0cf72"), (1, "#a8741c" if hot else "#8a5b14")])
        face = d.rad([(0, "#e9a45a" if hot else "#b27840"), (0.8, "#a5652c" if hot else "#7c4a22"), (1, "#6b3f1d")],
                     fx=0.4, fy=0.35)
    d.add(circle(30, 30, 24, fill=rim, stroke=INK, stroke_width=2.2))
    d.add(circle(30, 30, 19, fill=face, stroke=INK, stroke_width=1.4))
    d.add(path("M14,24 A17,17 0 0 1 46,24", fill="none", stroke="#ffffff", stroke_width=2.5, opacity="0.25",
               stroke_linecap="round"))


def level_button(n, hot):
    d = Doc(60, 60)
    medallion(d, hot)
    d.add(text(30, 39, str(n), 27, fill="#fffbe6" if hot else CREAM, stroke_width=3.6))
    return d


def lock_button():
    d = Doc(60, 60)
    medallion(d, False, locked=True)
    d.add(path("M23,28 V23 A7,7 0 0 1 37,23 V28", fill="none", stroke=INK, stroke_width=5, stroke_linecap="round"))
    d.add(path("M23,28 V23 A7,7 0 0 1 37,23 V28", fill="none", stroke="#d8d4cc", stroke_width=2.6, stroke_linecap="round"))
    d.add(rect(19, 27, 22, 17, rx=3, fill=d.lin([(0, "#f2c75c"), (1, "#a8741c")]), stroke=INK, stroke_width=1.8))
    d.add(circle(30, 34, 2.6, fill=INK))
    d.add(rect(29, 35, 2, 5, fill=INK))
    return d


def lock_badge():
    """The small padlock drawn over a locked level's button (24 by 24)."""
    d = Doc(24, 24)
    d.add(circle(12, 12, 10.5, fill=d.lin([(0, "#5a5650"), (1, "#2e2b28")]), stroke=INK, stroke_width=1.6))
    d.add(path("M8.2,11.5 V8.8 A3.8,3.8 0 0 1 15.8,8.8 V11.5", fill="none", stroke=INK, stroke_width=3.2,
               stroke_linecap="round"))
    d.add(path("M8.2,11.5 V8.8 A3.8,3.8 0 0 1 15.8,8.8 V11.5", fill="none", stroke="#e4e0d8", stroke_width=1.5,
               stroke_linecap="round"))
    d.add(rect(6.5, 10.5, 11, 8.5, rx=1.6, fill=d.lin([(0, "#ffe08a"), (1, "#b8801e")]), stroke=INK, stroke_width=1.2))
    d.add(circle(12, 14, 1.4, fill=INK))
    d.add(rect(11.4, 14.5, 1.2, 2.6, fill=INK))
    return d


def pause_button(hot):
    d = Doc(60, 60)
    medallion(d, hot)
    for x in (21, 33):
        d.add(rect(x, 18, 7, 24, rx=2, fill="#fffbe6" if hot else CREAM, stroke=INK, stroke_width=1.8))
    return d


def leaf_shape(d, earned):
    body = "M30,5 C47,12 55,30 44,46 C38,54 22,54 16,46 C5,30 13,12 30,5 Z"
    if earned:
        d.add(path(body, fill="#9be05a", opacity="0.7", filter=d.blur(2.5)))
        d.add(path(body, fill=d.lin([(0, "#8fd35a"), (1, "#3c8a2e")]), stroke=INK, stroke_width=2.2))
    else:
        d.add(path(body, fill=d.lin([(0, "#8a7f66"), (1, "#5a5040")]), stroke=INK, stroke_width=2.2, opacity="0.9"))
    d.add(path("M30,50 L30,12", stroke=INK, stroke_width=1.2, opacity="0.35", fill="none"))
    d.add(path("M30,52 L30,57", stroke="#5a3820", stroke_width=3, stroke_linecap="round", fill="none"))


def leaf(earned):
    d = Doc(60, 60)
    leaf_shape(d, earned)
    d.add(star(d, 30, 30, 13, earned))
    return d


def star_rating(n):
    d = Doc(260, 120)
    d.add(ellipse(130, 88, 110, 16, fill="#000", opacity="0.18"))
    for i, (x, y, r) in enumerate(((58, 66, 36), (130, 52, 44), (202, 66, 36))):
        d.add(star(d, x, y, r, i < n))
    return d


def star_panel():
    d = Doc(270, 130)
    d.add(parchment_card(d, 4, 4, 262, 122, r=14, frame=6))
    d.add(text(135, 32, "Best rating", 16, fill="#4a2a12", stroke=None))
    d.add(path("M70,40 L200,40", stroke=GOLD_DARK, stroke_width=1.2, opacity="0.7"))
    # Slots under the three leaves that the menu draws at x = -140, -70, 0 (panel centre is at -85).
    for x in (80, 150, 220):
        d.add(ellipse(x, 108, 24, 6, fill="#000", opacity="0.15"))
    return d


def cursor():
    d = Doc(20, 40)
    # The cursor image is centred on the pointer, so the tip sits in the middle of the image.
    tip = (10, 20)
    pts = [tip, (10, 36), (13.4, 32.4), (16, 38.5), (18.2, 37.5), (15.8, 31.5), (20, 31)]
    d.add(poly([(x + 0.8, y + 0.8) for x, y in pts], fill="#000", opacity="0.35"))
    d.add(poly(pts, fill=d.lin([(0, "#fff6c8"), (1, GOLD)]), stroke=INK, stroke_width=1.1, stroke_linejoin="round"))
    d.add(path("M11,23 L11,32", stroke="#ffffff", stroke_width=0.8, opacity="0.7"))
    return d


def loading():
    d = Doc(2000, 60)
    for k in range(10):
        inner = []
        inner.append(text(78, 39, "Loading", 24, fill=CREAM, stroke_width=3.6))
        # Any subset of cells must read as a spinner: the gem turns and the dots count in threes.
        ang = k * 36
        inner.append(group(crystal(d, 0, 0, 26, glow=False), transform="translate(178,30) rotate(%g)" % ang))
        inner.append(circle(178, 30, 18, fill="none", stroke=GOLD, stroke_width=1.6, stroke_dasharray="4 5",
                            transform="rotate(%g 178 30)" % (-ang), opacity="0.8"))
        for i in range(3):
            on = i <= k % 3
            inner.append(circle(140 + i * 8, 36, 2.6 if on else 1.8,
                                fill=GOLD if on else "#7a6040", stroke=INK, stroke_width=0.8))
        d.add(cell(k * 200, 0, 200, 60, 200, 60, inner))
    return d


CLOUDS = {
    1: [(60, 62, 34), (95, 48, 38), (135, 58, 32), (40, 72, 20), (160, 70, 22)],
    2: [(55, 66, 26), (90, 54, 32), (125, 50, 28), (155, 64, 24)],
    3: [(70, 60, 30), (110, 52, 36), (145, 66, 22), (45, 70, 18)],
}


def cloud(n):
    d = Doc(200, 100)
    puffs = CLOUDS[n]
    shade = "".join(circle(x + 3, y + 6, r, fill="#8fa6c8") for x, y, r in puffs)
    body = "".join(circle(x, y, r, fill="#ffffff") for x, y, r in puffs)
    hi = "".join(circle(x - r * 0.25, y - r * 0.3, r * 0.55, fill="#ffffff") for x, y, r in puffs)
    # Thin enough that the menu's title reads through wherever a cloud drifts over it.
    d.add(group(shade, opacity="0.12"))
    d.add(group(body, opacity="0.32"))
    d.add(group(hi, opacity="0.15"))
    return d


def wave_banner(label):
    d = Doc(200, 60)
    d.add(ribbon(d, 100, 28, 128, 40))
    d.add(text(100, 28 + 8, label, fit_size(label, 122, 24), fill=CREAM, stroke_width=3.4))
    return d


def countdown(label):
    d = Doc(200, 300)
    size = 230 if len(label) == 1 else fit_size(label, 184, 130, per_char=0.92)
    y = 150 + size * 0.36
    d.add(text(104, y + 6, label, size, fill="#000", stroke=None, opacity="0.35"))
    d.add(text(100, y, label, size, fill=d.lin([(0, "#fff6c0"), (0.5, GOLD), (1, "#c47a12")]), stroke=INK,
               stroke_width=size * 0.06))
    d.add(text(100, y, label, size, fill="none", stroke="#fffbe6", stroke_width=size * 0.012, opacity="0.8"))
    return d


def note(lines, icon=None):
    """A parchment note of 280 by 80; the left 10 units fall off the screen, so text starts further in."""
    d = Doc(280, 80)
    d.add(parchment_card(d, 14, 4, 262, 72, r=10, frame=5))
    x0 = 30
    if icon:
        d.add(icon(d))
        x0 = 78
    n = len(lines)
    size = min(fit_size(s, 276 - x0 - 14, 14, per_char=0.64) for s in lines)
    for i, s in enumerate(lines):
        y = 40 + (i - (n - 1) / 2.0) * 18 + size * 0.36
        d.add(text(x0, y, s, size, fill="#3d220e", family=SANS, anchor="start", stroke=None))
    return d


def health_frame(flash):
    """Frame round the green health bar. The bar fills x 28..48 and y 30..230 of this image; x past 88 is off
    screen. The frame is opaque: the only opening is the bar's own span, where the level picture below keeps
    a dark well (see scenes.HEALTH_WELL), so nothing of the scenery reads as part of the fill."""
    d = Doc(96, 260)
    if flash:
        d.add(rect(13, 13, 50, 234, rx=10, fill="none", stroke="#ff5a3a", stroke_width=7, filter=d.blur(2.5)))
        d.add(path("M14,16 H62 V244 H14 Z M28,30 V230 H48 V30 Z", fill="#ff6a3a", opacity="0.55", fill_rule="evenodd"))
        d.add(rect(26, 28, 24, 204, fill="none", stroke="#fff0d0", stroke_width=2.5))
        d.add(circle(38, 14, 15, fill="#ffe0a0", opacity="0.9", filter=d.blur(3)))
        return d
    frame = d.lin([(0, "#a66a38"), (0.5, "#74451f"), (1, "#4e2c12")], x2=1, y2=0)
    d.add(path("M14,16 H62 V244 H14 Z M28,30 V230 H48 V30 Z", fill=frame, fill_rule="evenodd"))
    d.add(path("M14,16 H62 V244 H14 Z", fill="none", stroke=INK, stroke_width=2.4, stroke_linejoin="round"))
    # A bevel round the opening so the fill sits in a socket.
    d.add(path("M26.5,28.5 V231.5 H49.5 V28.5 Z", fill="none", stroke="#1a0e06", stroke_width=3))
    d.add(path("M24.2,26.2 V233.8 H51.8 V26.2 Z", fill="none", stroke=GOLD, stroke_width=1.2))
    for y in (80, 130, 180):
        d.add(path("M50.5,%d H58" % y, stroke=GOLD, stroke_width=1.8))
        d.add(path("M17.5,%d H25.5" % y, stroke=GOLD, stroke_width=1.8))
    for y in (21, 239):
        for x in (19, 57):
            d.add(circle(x, y, 2.6, fill=GOLD, stroke=INK, stroke_width=0.9))
    d.add(circle(38, 14, 13, fill=d.lin([(0, "#f0cf72"), (1, "#8a5b14")]), stroke=INK, stroke_width=1.8))
    d.add(crystal(d, 38, 14, 18, glow=False))
    d.add(path("M30,248 L38,256 L46,248 Z", fill=GOLD, stroke=INK, stroke_width=1.2))
    return d
