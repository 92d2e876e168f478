# pad.py -- the gamepad's art: the focus rings around a button and the glyphs of the pads' buttons.
from .common import (Doc, INK, CREAM, GOLD, GOLD_DARK, SANS, rect, circle, path, poly, group, text, parchment_card,
                     dim_screen, ribbon)

# Glyph layouts, as the game names them: the face buttons' marks differ, their places do not.
LAYOUTS = ("Xbox", "PlayStation", "Nintendo")
# Buttons in the game-controller layer's order, and the two the hints add (the d-pad, the left stick).
GLYPHS = ("A", "B", "X", "Y", "Back", "Guide", "Start", "LS", "RS", "LB", "RB", "Dpad", "Stick")

FACE_COLOURS = {"A": "#4f9e3c", "B": "#c8362e", "X": "#2f6cc8", "Y": "#d9a82a"}
# The south, east, west and north buttons of a Nintendo pad carry these letters.
NINTENDO_LETTERS = {"A": "B", "B": "A", "X": "Y", "Y": "X"}
SHOULDER = {"Xbox": ("LB", "RB"), "PlayStation": ("L1", "R1"), "Nintendo": ("L", "R")}
START = {"Xbox": "Menu", "PlayStation": "Opt", "Nintendo": "+"}
BACK = {"Xbox": "View", "PlayStation": "Share", "Nintendo": "-"}


def focus_ring(w, h):
    """A gold rope around the focused button: w by h outside, the button fits inside with room."""
    d = Doc(w, h)
    r = min(w, h) * 0.3
    d.add(rect(3, 3, w - 6, h - 6, rx=r, fill="none", stroke=INK, stroke_width=6, opacity="0.7"))
    d.add(rect(3, 3, w - 6, h - 6, rx=r, fill="none", stroke=GOLD, stroke_width=3.6))
    d.add(rect(3, 3, w - 6, h - 6, rx=r, fill="none", stroke="#fffbe6", stroke_width=1.2,
               stroke_dasharray="6 6"))
    return d


def _face(d, layout, key):
    d.add(circle(20, 20, 17, fill="#2a2622", stroke=INK, stroke_width=2))
    if layout == "Xbox":
        d.add(circle(20, 20, 14, fill=FACE_COLOURS[key], opacity="0.9"))
        d.add(text(20, 27.5, key, 20, fill=CREAM, family=SANS, stroke_width=2.2))
    elif layout == "Nintendo":
        d.add(circle(20, 20, 14, fill="#5a534c"))
        d.add(text(20, 27.5, NINTENDO_LETTERS[key], 20, fill=CREAM, family=SANS, stroke_width=2.2))
    else:
        d.add(circle(20, 20, 14, fill="#4a4540"))
        if key == "A":    # cross
            d.add(path("M13 13 L27 27 M27 13 L13 27", fill="none", stroke="#8ab4f0", stroke_width=3.4,
                       stroke_linecap="round"))
        elif key == "B":  # circle
            d.add(circle(20, 20, 7.5, fill="none", stroke="#f07a7a", stroke_width=3.2))
        elif key == "X":  # square
            d.add(rect(13, 13, 14, 14, fill="none", stroke="#f0a0d8", stroke_width=3.2))
        else:             # triangle
            d.add(poly([(20, 11.5), (28.5, 26), (11.5, 26)], fill="none", stroke="#7ad8b0", stroke_width=3.2,
                       stroke_linejoin="round"))


def _pill(d, label):
    d.add(rect(2, 9, 36, 22, rx=10, fill="#2a2622", stroke=INK, stroke_width=2))
    size = 13 if len(label) <= 2 else (10 if len(label) <= 4 else 8.5)
    d.add(text(20, 20 + size * 0.36, label, size, fill=CREAM, family=SANS, stroke_width=1.6))


def glyph(layout, name):
    d = Doc(40, 40)
    if name in FACE_COLOURS:
        _face(d, layout, name)
    elif name in ("LB", "RB"):
        _pill(d, SHOULDER[layout][0 if name == "LB" else 1])
    elif name == "Start":
        _pill(d, START[layout])
    elif name == "Back":
        _pill(d, BACK[layout])
    elif name == "Guide":
        d.add(circle(20, 20, 16, fill="#2a2622", stroke=INK, stroke_width=2))
        d.add(circle(20, 20, 8, fill=GOLD))
    elif name in ("LS", "RS", "Stick"):
        d.add(circle(20, 20, 17, fill="#2a2622", stroke=INK, stroke_width=2))
        d.add(circle(20, 20, 11, fill="#4a4540", stroke=GOLD_DARK, stroke_width=1.5))
        label = {"LS": "L3", "RS": "R3", "Stick": "L"}[name]
        d.add(text(20, 24.5, label, 12 if name != "Stick" else 13, fill=CREAM, family=SANS, stroke_width=1.6))
    else:  # the d-pad
        arm = "M15 3 H25 V15 H37 V25 H25 V37 H15 V25 H3 V15 H15 Z"
        d.add(path(arm, fill="#2a2622", stroke=INK, stroke_width=2, stroke_linejoin="round"))
        d.add(circle(20, 20, 3.5, fill="#4a4540"))
        for pts in (((20, 6), (23, 11), (17, 11)), ((20, 34), (23, 29), (17, 29)),
                    ((6, 20), (11, 17), (11, 23)), ((34, 20), (29, 17), (29, 23))):
            d.add(poly(list(pts), fill=CREAM))
    return d


def controls_panel():
    """The controls panel: the options panel's card, wider, with room for two columns of rows."""
    d = Doc(800, 600)
    d.add(dim_screen(d, alpha=0.45))
    d.add(parchment_card(d, 40, 45, 720, 540))
    d.add(ribbon(d, 400, 50, 200, 40))
    d.add(text(400, 61, "Controls", 25, fill=CREAM, stroke_width=3.6))
    d.add(text(195, 93, "Keys", 15, fill="#5a2a10", family=SANS, stroke=None))
    d.add(text(565, 93, "Pad", 15, fill="#5a2a10", family=SANS, stroke=None))
    d.add(path("M415,100 V470", stroke="#a8741c", stroke_width=1.2, opacity="0.5"))
    return d


def catalogue():
    c = {"controlsBG": controls_panel,"focusRingWide": lambda: focus_ring(136, 76), "focusRingSquare": lambda: focus_ring(76, 76)}
    for layout in LAYOUTS:
        for name in GLYPHS:
            c["pad%s%s" % (layout, name)] = lambda layout=layout, name=name: glyph(layout, name)
    return c
