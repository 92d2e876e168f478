# scenes.py -- full-screen pictures: menu map, level grounds, overlay panels, pages, splash logos, credits roll.
import math
from .common import (Doc, Rand, INK, CREAM, GOLD, GOLD_DARK, SERIF, SANS, rect, circle, ellipse, path, poly, group,
                     text, fit_size, star, crystal, parchment_card, dim_screen, ribbon, tree, rock)
from . import ui, sprites

W, H = 800, 600
BROWN_TEXT = "#3d220e"


# ---------------------------------------------------------------- level grounds

def _ground_patches(d, rnd, colours, n, area=(0, 0, W, H), rmin=40, rmax=120, opacity=0.35):
    x0, y0, x1, y1 = area
    out = []
    for _ in range(n):
        out.append(ellipse(rnd.range(x0, x1), rnd.range(y0, y1), rnd.range(rmin, rmax), rnd.range(rmin, rmax) * 0.6,
                           fill=colours[int(rnd.f() * len(colours))], opacity="%.2f" % opacity))
    return group(out, filter=d.blur(18))


def _edge_points(rnd, n, margin_box=(95, 75, 715, 585)):
    """Scatter points that lie outside the board area, where scenery may stand."""
    pts = []
    bx0, by0, bx1, by1 = margin_box
    while len(pts) < n:
        x, y = rnd.range(-10, W + 10), rnd.range(-10, H + 10)
        # Nothing below the board either: scenery grows upwards from its foot and would cover the bottom row.
        if bx0 < x < bx1 and y > by0:
            continue
        pts.append((x, y))
    return sorted(pts, key=lambda p: p[1])


# Where the crystal's health bar stands (x 340..360, y -100..100 in the world): a dark well, so the
# bar's empty part shows as empty and its green fill, added onto it, reads the same on every level.
HEALTH_WELL = (736, 196, 28, 208)
HEALTH_WELL_COLOUR = "#120b06"


def _health_well(d):
    x, y, w, h = HEALTH_WELL
    return rect(x, y, w, h, fill=HEALTH_WELL_COLOUR)


def _vignette(d, strength=0.45):
    return rect(0, 0, W, H, fill=d.rad([(0, "#000", 0), (0.65, "#000", 0), (1, "#000", strength)], r=0.72))


def _busy_ok(rnd, x, y):
    """Small details thin out over the board so tiles, monsters and towers read on top."""
    if 110 < x < 700 and 80 < y < 580:
        return rnd.f() < 0.25
    return True


def _grass_tufts(d, rnd, n, colour, area=(0, 0, W, H)):
    out = []
    for _ in range(n):
        x, y = rnd.range(area[0], area[2]), rnd.range(area[1], area[3])
        if not _busy_ok(rnd, x, y):
            continue
        out.append(path("M%g,%g l-2,-6 M%g,%g l0,-8 M%g,%g l2,-6" % (x - 2, y, x, y, x + 2, y), stroke=colour,
                        stroke_width=1.3, stroke_linecap="round", fill="none"))
    return group(out, opacity="0.55")


def bg_meadow():
    d = Doc(W, H)
    rnd = Rand(11)
    d.add(rect(0, 0, W, H, fill=d.lin([(0, "#8cc45a"), (1, "#5f9f3e")])))
    d.add(_ground_patches(d, rnd, ["#a6d46a", "#5a9a3a", "#7ab54c", "#b8c46a"], 26))
    # Under the pale board the meadow turns a deeper green with clover, so its seams and the ground
    # seen through the tiles still read as grass.
    d.add(ellipse(405, 315, 330, 290, fill="#3f7f2a", opacity="0.75", filter=d.blur(30)))
    d.add(_ground_patches(d, rnd, ["#2f6a20", "#58a03a", "#6fb244"], 22, area=(110, 70, 700, 580), rmin=30, rmax=80,
                          opacity=0.6))
    # A dirt trail winds across the board to the crystal.
    trail = "M-20,160 C120,150 220,250 330,290 C420,320 520,250 620,300 C700,340 760,420 820,430"
    d.add(path(trail, fill="none", stroke="#5a3a1a", stroke_width=40, opacity="0.55", stroke_linecap="round",
               filter=d.blur(3)))
    d.add(path(trail, fill="none", stroke="#a8763a", stroke_width=30, opacity="0.9", stroke_linecap="round"))
    d.add(path(trail, fill="none", stroke="#c8985a", stroke_width=10, opacity="0.7", stroke_linecap="round",
               stroke_dasharray="3 14"))
    d.add(_grass_tufts(d, rnd, 160, "#3f7a2a"))
    flowers = []
    for _ in range(120):
        x, y = rnd.range(0, W), rnd.range(0, H)
        if not _busy_ok(rnd, x, y):
            continue
        # The line above the board where the level's hints appear stays free of yellow dots.
        if 230 < x < 570 and 28 < y < 66:
            continue
        c = ["#fff6f0", "#ffd84a", "#f08ac0", "#a8c8ff"][int(rnd.f() * 4)]
        flowers.append(circle(x, y, rnd.range(1.4, 2.6), fill=c, opacity="0.85"))
    d.add(group(flowers))
    beds = []
    for _ in range(26):
        x, y = rnd.range(130, 690), rnd.range(90, 570)
        c = ["#ffd84a", "#f06ab0", "#ffffff", "#8ab0ff"][int(rnd.f() * 4)]
        for _ in range(7):
            beds.append(circle(x + rnd.range(-12, 12), y + rnd.range(-7, 7), rnd.range(2.2, 3.6), fill=c,
                               stroke="#2b5a20", stroke_width=0.6))
    d.add(group(beds, opacity="0.9"))
    # A pond at the left edge, clear of the board.
    pond = _blob(20, 420, 70, 48, rnd, power=2.0, wobble=0.06)
    d.add(path(pond, fill="#3f7a2a", transform="translate(0,4)", opacity="0.6"))
    d.add(path(pond, fill=d.lin([(0, "#5fb8d8"), (1, "#2f88b0")]), stroke="#2b5a20", stroke_width=2))
    d.add(path("M-10,405 q12,-5 24,0 M10,430 q10,-4 20,0", fill="none", stroke="#e8fbff", stroke_width=1.6, opacity="0.8"))
    for (x, y) in ((60, 392), (74, 446)):
        d.add(ellipse(x, y, 7, 4, fill="#4f9e44", stroke=INK, stroke_width=0.8))
        d.add(circle(x + 1, y - 1, 1.8, fill="#f8c8e8"))
    for (x, y) in _edge_points(rnd, 26):
        if x < 100 and 360 < y < 480:
            continue
        if rnd.f() < 0.75:
            d.add(tree(d, x, y + 20, rnd.range(60, 95), kind="oak"))
        else:
            d.add(rock(d, x, y, rnd.range(14, 24)))
    d.add(_vignette(d))
    d.add(_health_well(d))
    return d


def bg_beach():
    d = Doc(W, H)
    rnd = Rand(23)
    d.add(rect(0, 0, W, H, fill=d.lin([(0, "#e2c68a"), (1, "#cfae6e")])))
    d.add(_ground_patches(d, rnd, ["#ecd6a0", "#c4a464", "#dcc088"], 24))
    # Sea along the left and the top-left corner, foam where it meets the sand.
    # Wet sand: darker bands and ripple lines across the board, so the seams and what shows through
    # the tiles read as a beach at low tide.
    d.add(ellipse(420, 320, 340, 300, fill="#b8904e", opacity="0.55", filter=d.blur(30)))
    ripples = []
    for i in range(24):
        y = 60 + i * 22 + rnd.range(-4, 4)
        a, b = rnd.range(4, 12), rnd.range(4, 12)
        ripples.append(path("M-20,%g C140,%g 260,%g 400,%g C540,%g 660,%g 820,%g" % (
            y, y - a, y + a, y, y - b, y + b, y), fill="none", stroke="#8a6a34", stroke_width=rnd.range(2.4, 3.6)))
    d.add(group(ripples, opacity="0.6"))
    shore = "M0,0 L150,0 C120,14 98,34 84,70 C70,130 74,230 72,330 C70,420 60,500 0,560 Z"
    d.add(path(shore, fill=d.lin([(0, "#1f7fb8"), (1, "#3ab0d0")], x2=1, y2=1)))
    d.add(path("M150,0 C120,14 98,34 84,70 C70,130 74,230 72,330 C70,420 60,500 0,560", fill="none",
               stroke="#e8fbff", stroke_width=7, opacity="0.8"))
    d.add(path("M128,0 C100,14 80,34 68,70 C56,130 60,230 58,330 C56,420 46,496 -6,546", fill="none",
               stroke="#bff0ff", stroke_width=2.5, opacity="0.7", stroke_dasharray="18 10"))
    waves = []
    for _ in range(28):
        x, y = rnd.range(0, 60), rnd.range(0, 520)
        if x > 60 - y * 0.05:
            continue
        waves.append(path("M%g,%g q6,-4 12,0 q6,4 12,0" % (x, y), fill="none", stroke="#d8f6ff", stroke_width=1.5, opacity="0.6"))
    d.add(group(waves))
    specks = []
    for _ in range(140):
        specks.append(circle(rnd.range(0, W), rnd.range(0, H), rnd.range(0.6, 1.4), fill="#b89c60", opacity="0.5"))
    d.add(group(specks))
    for _ in range(14):
        x, y = rnd.range(120, 780), rnd.range(80, 590)
        d.add(group(path("M0,0 C-5,-1 -6,-7 0,-8 C6,-7 5,-1 0,0 Z M0,0 L0,-8 M0,0 L-3,-7 M0,0 L3,-7",
                         fill="#f8c8b8", stroke="#a86a58", stroke_width=0.6), transform="translate(%g,%g) rotate(%g)" % (x, y, rnd.range(-40, 40)),
                    opacity="0.8"))
    # A little pier out into the water and a sandcastle on the far side.
    for i in (1, 3, 5):
        d.add(rect(118 - i * 13, 50 - i * 8, 3, 12, fill="#6b4a24", stroke=INK, stroke_width=0.6))
    d.add(group([rect(112 - i * 13, 44 - i * 8, 15, 8, fill="#a67a48", stroke=INK, stroke_width=1,
                      transform="rotate(32 %g %g)" % (119 - i * 13, 48 - i * 8)) for i in range(7)]))
    cx, cy = 760, 330
    d.add(ellipse(cx, cy + 18, 30, 7, fill="#000", opacity="0.15"))
    d.add(path("M%g,%g h44 v-16 h-6 v-6 h-5 v6 h-6 v-14 h-6 v-6 h-5 v6 h-6 v14 h-5 v-6 h-5 v6 h-6 Z" % (cx - 22, cy + 18),
               fill="#e2c07a", stroke=INK, stroke_width=1.2, stroke_linejoin="round"))
    d.add(path("M%g,%g v-12 l8,-4 v16 Z" % (cx, cy - 10), fill="#d8463a", stroke=INK, stroke_width=0.8))
    for (x, y, a) in ((770, 470, 10), (60, 560, -20), (735, 120, 30)):
        d.add(group(poly([(p[0], p[1]) for p in _star5(0, 0, 9, 4)], fill="#f08a4a", stroke=INK, stroke_width=1),
                    transform="translate(%g,%g) rotate(%g)" % (x, y, a)))
    for (x, y) in _edge_points(rnd, 20):
        if x < 150 and y < 480:
            continue
        if 700 < x < 800 and 250 < y < 400:
            continue
        if rnd.f() < 0.6:
            d.add(tree(d, x, y + 25, rnd.range(70, 100), kind="palm"))
        else:
            d.add(rock(d, x, y, rnd.range(12, 22), colour="#a89c88"))
    d.add(_vignette(d, 0.35))
    d.add(_health_well(d))
    return d


def _lava(d, dd, width):
    """A glowing lava stream along path `dd`."""
    return (path(dd, fill="none", stroke="#ff5a10", stroke_width=width * 1.8, opacity="0.45", stroke_linecap="round",
                 filter=d.blur(width * 0.5))
            + path(dd, fill="none", stroke="#2a1410", stroke_width=width + 4, stroke_linecap="round")
            + path(dd, fill="none", stroke="#e8480c", stroke_width=width, stroke_linecap="round")
            + path(dd, fill="none", stroke="#ffb030", stroke_width=width * 0.45, stroke_linecap="round")
            + path(dd, fill="none", stroke="#fff0a0", stroke_width=width * 0.12, stroke_linecap="round",
                   stroke_dasharray="%g %g" % (width * 0.8, width * 1.4)))


def bg_volcanic():
    d = Doc(W, H)
    rnd = Rand(37)
    d.add(rect(0, 0, W, H, fill=d.lin([(0, "#4a3c38"), (1, "#2f2624")])))
    d.add(_ground_patches(d, rnd, ["#5a4a44", "#3a2e2a", "#6a4a3a"], 26))
    # A volcano glowers over the top edge; lava runs only along the borders, never under the board.
    d.add(ellipse(620, 20, 170, 70, fill="#ff6a1a", opacity="0.35", filter=d.blur(22)))
    d.add(ellipse(630, -30, 60, 40, fill="#6a5a58", opacity="0.6", filter=d.blur(10)))
    d.add(path("M470,80 L570,-10 L680,-10 L790,80 Z", fill=d.lin([(0, "#3a2a26"), (1, "#241a18")]), stroke=INK, stroke_width=2))
    d.add(path("M575,-6 L600,30 L615,10 L640,45 L660,5 L676,-6 Z", fill="#ff8a24", opacity="0.9"))
    d.add(_lava(d, "M40,-10 C70,80 20,160 50,250 C80,340 30,420 60,520 C70,560 50,590 40,620", 16))
    d.add(_lava(d, "M820,300 C780,330 770,380 775,430 C780,490 740,540 700,620", 12))
    d.add(path("M705,610 C720,570 760,545 800,540 L800,610 Z", fill="#e8480c", stroke="#2a1410", stroke_width=3))
    d.add(ellipse(760, 585, 40, 16, fill="#ffb030", opacity="0.8", filter=d.blur(4)))
    # Fine glowing cracks branch off the streams.
    cracks = []
    for (x, y, dx) in ((55, 110, 1), (45, 300, 1), (60, 470, 1), (772, 400, -1), (740, 540, -1)):
        for _ in range(2):
            pts = [(x, y)]
            cx, cy = x, y
            for _ in range(3):
                cx, cy = cx + dx * rnd.range(8, 18), cy + rnd.range(-14, 14)
                pts.append((cx, cy))
            cracks.append(path("M" + " L".join("%g,%g" % q for q in pts), fill="none", stroke="#ff7a1a",
                               stroke_width=rnd.range(1.5, 2.5), stroke_linecap="round", stroke_linejoin="round"))
    d.add(group(cracks, opacity="0.5", filter=d.blur(2)))
    d.add(group(cracks, opacity="0.9"))
    # Glowing seams run under the board: they show between the tiles and warm the tiles above them.
    # Warm scorched rock under the board, so the tiles over it read as hot ground, not a grey grid.
    d.add(ellipse(405, 320, 330, 290, fill="#6a2e1a", opacity="0.8", filter=d.blur(30)))
    seams = []
    for _ in range(16):
        x, y = rnd.range(110, 700), rnd.range(80, 570)
        pts = [(x, y)]
        for _ in range(5):
            x, y = x + rnd.range(-45, 45), y + rnd.range(-35, 35)
            pts.append((x, y))
        seams.append(path("M" + " L".join("%g,%g" % q for q in pts), fill="none", stroke="#ff6a14",
                          stroke_width=rnd.range(4, 7), stroke_linecap="round", stroke_linejoin="round"))
    d.add(group(seams, opacity="0.55", filter=d.blur(5)))
    d.add(group(seams, opacity="0.95"))
    faint = []
    for _ in range(30):
        x, y = rnd.range(120, 690), rnd.range(100, 560)
        faint.append(path("M%g,%g l%g,%g l%g,%g" % (x, y, rnd.range(-14, 14), rnd.range(-14, 14), rnd.range(-14, 14), rnd.range(-14, 14)),
                          fill="none", stroke="#1c1412", stroke_width=1.4))
    d.add(group(faint, opacity="0.6"))
    for (x, y) in _edge_points(rnd, 18):
        if rnd.f() < 0.5:
            d.add(rock(d, x, y, rnd.range(14, 30), colour="#4e423e"))
        else:
            d.add(tree(d, x, y + 15, rnd.range(45, 70), kind="dead"))
    embers = []
    for _ in range(60):
        x, y = _edge_points(rnd, 1)[0]
        embers.append(circle(x, y, rnd.range(0.8, 2), fill="#ffb040"))
    d.add(group(embers, opacity="0.8"))
    d.add(_vignette(d, 0.55))
    d.add(_health_well(d))
    return d


def bg_snow(storm=False):
    d = Doc(W, H)
    rnd = Rand(53 if not storm else 71)
    top, bottom = ("#eef6fc", "#cddfee") if not storm else ("#b8c8d8", "#93a8bf")
    d.add(rect(0, 0, W, H, fill=d.lin([(0, top), (1, bottom)])))
    d.add(_ground_patches(d, rnd, ["#ffffff", "#c4d8ea", "#dce8f4"], 26))
    # The board lies on a frozen lake: light tiles need a darker ground than snow to read.
    lake = d.lin([(0, "#5f88b4"), (1, "#3a5f8a")]) if not storm else d.lin([(0, "#40608a"), (1, "#253c5e")])
    shore = _blob(400, 328, 352, 292, rnd, power=4.0)
    d.add(path(shore, fill=lake, filter=d.blur(8)))
    d.add(path(shore, fill="none", stroke="#ffffff", stroke_width=9, opacity="0.55", filter=d.blur(5)))
    cracks = []
    for _ in range(26):
        x, y = rnd.range(120, 680), rnd.range(90, 570)
        cracks.append(path("M%g,%g l%g,%g l%g,%g" % (x, y, rnd.range(-30, 30), rnd.range(-20, 20), rnd.range(-30, 30), rnd.range(-20, 20)),
                           fill="none", stroke="#e8f6ff", stroke_width=2.6))
    d.add(group(cracks, opacity="0.75"))
    ice = []
    for _ in range(10):
        x, y = rnd.range(120, 680), rnd.range(100, 560)
        ice.append(ellipse(x, y, rnd.range(30, 70), rnd.range(8, 16), fill="#cfe8f8", opacity="0.18",
                           transform="rotate(-12 %g %g)" % (x, y)))
    d.add(group(ice))
    drifts = []
    for _ in range(40):
        x, y = rnd.range(0, W), rnd.range(0, H)
        drifts.append(path("M%g,%g q10,-5 20,0" % (x, y), fill="none", stroke="#9fb8d0", stroke_width=1.2))
    d.add(group(drifts, opacity="0.55"))
    for (x, y) in _edge_points(rnd, 26):
        if rnd.f() < 0.75:
            d.add(tree(d, x, y + 22, rnd.range(60, 95), kind="pine", snow=True))
        else:
            d.add(rock(d, x, y, rnd.range(14, 24), colour="#9aa6b4"))
    if storm:
        # Storm light: a dark sky band, slanting snow and one bolt in a corner, all kept off the board's middle.
        d.add(rect(0, 0, W, H, fill=d.lin([(0, "#1a2438", 0.75), (0.18, "#1a2438", 0.25), (0.5, "#1a2438", 0.1),
                                           (1, "#1a2438", 0.35)])))
        d.add(path("M110,0 L92,38 L108,40 L84,92 L120,36 L104,34 L122,0 Z", fill="#fffbd0", opacity="0.95"))
        d.add(path("M110,0 L92,38 L108,40 L84,92", fill="none", stroke="#fffbd0", stroke_width=8, opacity="0.35",
                   filter=d.blur(4)))
        flakes = []
        for _ in range(200):
            x, y = rnd.range(-40, W), rnd.range(-20, H)
            l = rnd.range(3, 8)
            flakes.append(line_(x, y, x + l, y + l * 0.45, rnd.range(1.2, 2.4)))
        for _ in range(160):
            flakes.append(circle(rnd.range(0, W), rnd.range(0, H), rnd.range(0.9, 2.0), fill="#ffffff"))
        d.add(group(flakes, opacity="0.8"))
        # Wind-driven snow veils sweep across the corners.
        for (x, y) in ((90, 120), (700, 90), (80, 520), (720, 540)):
            d.add(ellipse(x, y, 150, 40, fill="#ffffff", opacity="0.22", transform="rotate(24 %g %g)" % (x, y), filter=d.blur(12)))
    else:
        flakes = [circle(rnd.range(0, W), rnd.range(0, H), rnd.range(0.8, 1.8), fill="#ffffff") for _ in range(80)]
        d.add(group(flakes, opacity="0.8"))
    d.add(_vignette(d, 0.4 if not storm else 0.6))
    d.add(_health_well(d))
    return d


def _blob(cx, cy, rx, ry, rnd, power=2.0, wobble=0.04, n=72):
    """A closed, gently wobbling superellipse: a shore line that is not a ruled shape."""
    phases = [rnd.range(0, 6.283) for _ in range(3)]
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        c, s = math.cos(a), math.sin(a)
        k = 1 + wobble * (math.sin(3 * a + phases[0]) + 0.6 * math.sin(5 * a + phases[1]) + 0.4 * math.sin(9 * a + phases[2]))
        x = cx + k * rx * math.copysign(abs(c) ** (2.0 / power), c)
        y = cy + k * ry * math.copysign(abs(s) ** (2.0 / power), s)
        pts.append((x, y))
    return "M" + " L".join("%.1f,%.1f" % p for p in pts) + " Z"


def _star5(cx, cy, r_out, r_in):
    pts = []
    for i in range(10):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(-90 + i * 36)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def line_(x1, y1, x2, y2, w):
    return '<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="#ffffff" stroke-width="%g" stroke-linecap="round"/>' % (x1, y1, x2, y2, w)


# ---------------------------------------------------------------- menu map

LEVEL_SPOTS = [(50, 250), (125, 375), (350, 525), (400, 200), (475, 90), (730, 220)]  # image coordinates


def menu_bg():
    d = Doc(W, H)
    rnd = Rand(5)
    d.add(rect(0, 0, W, H, fill=d.lin([(0, "#7fbf56"), (1, "#5f9f3e")])))
    d.add(_ground_patches(d, rnd, ["#9ad064", "#5a9a3a", "#b0c868"], 18, area=(0, 200, 300, 600)))
    # Snowfields to the north-east, ash round the volcano, sand and sea to the south.
    snow = _blob(690, 110, 300, 210, rnd, power=2.2, wobble=0.06)
    d.add(path(snow, fill="#dfe9f2", filter=d.blur(3)))
    d.add(path(snow, fill="#f4f9fd", transform="translate(8,-6) scale(0.985)", filter=d.blur(2)))
    d.add(path(snow, fill="none", stroke="#b8cce0", stroke_width=3, opacity="0.8"))
    ash = _blob(365, 165, 105, 95, rnd, power=2.0, wobble=0.08)
    d.add(path(ash, fill="#7a6a58", opacity="0.75", filter=d.blur(4)))
    d.add(path(ash, fill="none", stroke="#5a4a3c", stroke_width=2, opacity="0.5"))
    d.add(path("M140,600 C180,520 280,470 400,470 C520,470 600,520 640,600 Z", fill="#e8cf92", filter=d.blur(3)))
    d.add(path("M140,600 C180,520 280,470 400,470 C520,470 600,520 640,600", fill="none", stroke="#c9aa6a", stroke_width=2.5, opacity="0.7"))
    d.add(path("M100,600 C150,560 250,575 300,590 C360,605 420,570 520,580 C580,585 620,600 640,600 Z", fill="#2f8fc0",
               opacity="0.0"))
    d.add(path("M0,600 L0,470 C60,500 110,560 170,600 Z", fill="#3aa0cc", filter=d.blur(3)))
    d.add(path("M0,470 C60,500 110,560 170,600", fill="none", stroke="#e8fbff", stroke_width=4, opacity="0.8"))
    # Volcano.
    d.add(ellipse(360, 85, 60, 30, fill="#ff6a1a", opacity="0.45", filter=d.blur(12)))
    d.add(path("M280,175 L340,85 L380,85 L445,175 Z", fill=d.lin([(0, "#5a4640"), (1, "#3a2a26")]), stroke=INK, stroke_width=2))
    d.add(path("M340,85 L352,110 L362,95 L370,118 L380,85 Z", fill="#ff8a24"))
    d.add(ellipse(360, 70, 26, 12, fill="#8a8080", opacity="0.6", filter=d.blur(5)))
    # Snowy peaks behind the north-east.
    for (x, w, h) in ((560, 90, 70), (640, 110, 95), (730, 100, 80), (800, 90, 70)):
        d.add(poly([(x - w / 2, 75), (x, 75 - h), (x + w / 2, 75)], fill=d.lin([(0, "#8a96a8"), (1, "#5a6678")]),
                   stroke=INK, stroke_width=1.6, stroke_linejoin="round"))
        k = 0.36
        d.add(poly([(x - w / 2 * k, 75 - h * (1 - k)), (x, 75 - h), (x + w / 2 * k, 75 - h * (1 - k)),
                    (x + w * 0.06, 75 - h * (1 - k) + 6), (x - w * 0.03, 75 - h * (1 - k) + 2), (x - w * 0.1, 75 - h * (1 - k) + 7)],
                   fill="#f4f9fd", stroke=INK, stroke_width=1, stroke_linejoin="round"))
    d.add(path(_blob(680, 80, 160, 26, rnd, power=2.0), fill="#f4f9fd", opacity="0.9", filter=d.blur(4)))
    # A village by the first levels.
    for (x, y, roof) in ((205, 232, "#b2322a"), (240, 250, "#3a6db0"), (222, 268, "#b2322a"), (262, 226, "#7a4c24")):
        d.add(ellipse(x, y + 2, 14, 4, fill="#000", opacity="0.25"))
        d.add(rect(x - 9, y - 12, 18, 13, fill="#efe0c0", stroke=INK, stroke_width=1.2))
        d.add(poly([(x - 12, y - 11), (x, y - 22), (x + 12, y - 11)], fill=roof, stroke=INK, stroke_width=1.2, stroke_linejoin="round"))
        d.add(rect(x - 2.5, y - 7, 5, 8, fill="#6b4426"))
    # Scenery, kept off the level spots, the menu column, the star panel and the village.
    def free(x, y, r=40):
        if 180 < x < 285 and 195 < y < 290:
            return False
        for (lx, ly) in LEVEL_SPOTS:
            if abs(x - lx) < r and abs(y - ly) < r:
                return False
        if 620 < x < 780 and 290 < y < 580:
            return False
        if 170 < x < 460 and 300 < y < 445:
            return False
        if x < 330 and y < 150:
            return False
        return True
    placed = 0
    while placed < 34:
        x, y = rnd.range(0, W), rnd.range(120, H)
        if not free(x, y):
            continue
        placed += 1
        if y < 330 and x > 500:
            d.add(tree(d, x, y, rnd.range(34, 48), kind="pine", snow=True))
        elif y > 480 and 160 < x < 640:
            d.add(tree(d, x, y, rnd.range(36, 50), kind="palm"))
        elif 260 < x < 460 and y < 300:
            d.add(rock(d, x, y, rnd.range(8, 14), colour="#4e423e"))
        else:
            d.add(tree(d, x, y, rnd.range(34, 50), kind="oak"))
    # The road from level to level.
    pts = LEVEL_SPOTS
    road = "M%g,%g" % pts[0]
    for (a, b) in zip(pts, pts[1:]):
        mx, my = (a[0] + b[0]) / 2.0, (a[1] + b[1]) / 2.0
        road += " Q%g,%g %g,%g" % (mx + (b[1] - a[1]) * 0.25, my - (b[0] - a[0]) * 0.25, b[0], b[1])
    d.add(path(road, fill="none", stroke="#5a3a1e", stroke_width=9, opacity="0.45", stroke_linecap="round"))
    d.add(path(road, fill="none", stroke="#f2dfae", stroke_width=4, stroke_dasharray="9 7", stroke_linecap="round"))
    for (x, y) in pts:
        d.add(ellipse(x + 2, y + 24, 26, 8, fill="#000", opacity="0.3"))
    # Sign post behind the menu buttons.
    d.add(rect(694, 285, 12, 315, fill=d.lin([(0, "#8a5a2e"), (1, "#5a3a1e")], x2=1, y2=0), stroke=INK, stroke_width=2))
    d.add(ellipse(700, 598, 30, 8, fill="#000", opacity="0.3"))
    # Title.
    d.add(text(222, 84, "Quillmoor", 56, fill="#000", stroke=None, opacity="0.35", transform="translate(3,4)"))
    d.add(text(222, 84, "Quillmoor", 56, fill=d.lin([(0, "#fff6c0"), (0.55, GOLD), (1, "#c47a12")]), stroke=INK, stroke_width=5.5))
    d.add(text(222, 112, "Defend the crystal", 17, fill=CREAM, family=SERIF, style="italic", stroke_width=3))
    d.add(group(crystal(d, 0, 0, 38), transform="translate(30,66)"))
    d.add(_vignette(d, 0.35))
    return d


# ---------------------------------------------------------------- overlay panels (800 by 600, drawn over the game)

def _title(d, cx, y, s, size=34):
    return text(cx, y, s, fit_size(s, 340, size), fill=d.lin([(0, "#fff6c0"), (0.6, GOLD), (1, "#c47a12")]),
                stroke=INK, stroke_width=size * 0.13)


def panel_pause():
    d = Doc(W, H)
    d.add(dim_screen(d, alpha=0.45))
    d.add(parchment_card(d, 255, 150, 290, 310))
    d.add(ribbon(d, 400, 150, 200, 44))
    d.add(text(400, 162, "Paused", 28, fill=CREAM, stroke_width=4))
    d.add(text(400, 230, "The monsters wait.", 14, fill=BROWN_TEXT, family=SERIF, style="italic", stroke=None))
    return d


def panel_confirm():
    d = Doc(W, H)
    # Opened over the pause panel too, which it covers whole (card x 255..545, y 150..460, its ribbon
    # up to y 128); it asks more than one question, so it carries no title of its own.
    d.add(dim_screen(d, alpha=0.3))
    d.add(parchment_card(d, 200, 112, 400, 372))
    d.add(text(400, 250, "Are you sure?", 32, fill="#5a2a10", stroke=None))
    return d


# Rows of the options panel: label and the world y of its controls (the game places them there).
OPTION_ROWS = [("Music", 175), ("Effects", 115), ("Display", 55), ("Picture", -95),
               ("Pause on focus loss", -155), ("Keep replays", -215)]


def panel_options():
    d = Doc(W, H)
    d.add(dim_screen(d, alpha=0.4))
    d.add(parchment_card(d, 110, 50, 580, 530))
    d.add(ribbon(d, 400, 55, 180, 40))
    d.add(text(400, 66, "Options", 25, fill=CREAM, stroke_width=3.6))
    for label, y in OPTION_ROWS:
        d.add(text(140, 300 - y + 7, label, 19, fill="#5a2a10", anchor="start", stroke=None))
    # The sound switch and the way back sit in the middle row, between the screen and the game rows.
    d.add(path("M140,283 H660", stroke="#a8741c", stroke_width=1.2, opacity="0.5"))
    d.add(path("M140,370 H660", stroke="#a8741c", stroke_width=1.2, opacity="0.5"))
    return d


def panel_modes():
    d = Doc(W, H)
    # Over the level select: its rows (a button, a name and a line each) are the game's to draw.
    d.add(dim_screen(d, alpha=0.4))
    d.add(parchment_card(d, 60, 40, 680, 535))
    d.add(ribbon(d, 400, 45, 230, 42))
    d.add(text(400, 56, "Ways to Play", 25, fill=CREAM, stroke_width=3.6))
    return d


def panel_win():
    d = Doc(W, H)
    d.add(dim_screen(d, alpha=0.35))
    d.add(circle(400, 330, 230, fill=d.rad([(0, "#fff2a0", 0.45), (1, "#fff2a0", 0)])))
    d.add(parchment_card(d, 215, 120, 370, 400))
    d.add(ribbon(d, 400, 128, 240, 52, colour="#2f8a3a", dark="#17501e"))
    d.add(text(400, 142, "Victory!", 34, fill=CREAM, stroke_width=4.5))
    d.add(text(400, 205, "The crystal stands.", 18, fill="#5a2a10", style="italic", stroke=None))
    # The rating image lands at x 280..540, y 290..410.
    d.add(ellipse(410, 350, 140, 70, fill="#fff6c0", opacity="0.55"))
    d.add(text(400, 255, "Your rating", 14, fill=BROWN_TEXT, family=SANS, stroke=None))
    return d


def panel_lose():
    d = Doc(W, H)
    d.add(dim_screen(d, alpha=0.55))
    d.add(parchment_card(d, 215, 140, 370, 250))
    d.add(ribbon(d, 400, 146, 220, 48, colour="#5a5a66", dark="#2a2a34"))
    d.add(text(400, 160, "Defeat", 32, fill=CREAM, stroke_width=4.2))
    d.add(text(400, 218, "The crystal has shattered.", 17, fill="#5a2a10", style="italic", stroke=None))
    # The crystal lies broken in two halves with splinters.
    half = d.clip(rect(-40, -40, 40, 80))
    other = d.clip(rect(0, -40, 40, 80))
    d.add(ellipse(400, 270, 60, 9, fill="#000", opacity="0.18"))
    d.add(group(group(crystal(d, 0, 0, 44, glow=False), clip_path=half), transform="translate(388,248) rotate(-24)", opacity="0.85"))
    d.add(group(group(crystal(d, 0, 0, 44, glow=False), clip_path=other), transform="translate(414,252) rotate(28)", opacity="0.85"))
    for (x, y, a) in ((355, 266, -40), (446, 264, 50), (372, 274, 10), (430, 273, -15)):
        d.add(group(crystal(d, 0, 0, 9, glow=False), transform="translate(%g,%g) rotate(%g)" % (x, y, a)))
    return d


# ---------------------------------------------------------------- pages

HELP_ITEMS = [
    ("Move", "Drag a tower with the mouse and drop it on a free tile.", "move"),
    ("Merge", "Drop a tower on another first-tier tower: they become one tower that shoots three times as fast.", "merge"),
    ("Crystal", "Monsters walk to the crystal and strike it. If its health runs out, the level is lost.", "crystal"),
    ("Waves", "Level 1 has two waves; every later level has three, the last a boss. A new tower appears at every wave.", "waves"),
    ("Stars", "Win with the crystal's health high for up to three stars. A star opens the next level.", "stars"),
    ("Keys", "1, 2, 3 or F: game speed. N or Start now: call the next wave. Right button: cancel a drag. Esc: pause.",
     "keys"),
]


def _wrap(s, width, size, per_char=0.55):
    words, lines, cur = s.split(), [], ""
    limit = width / (size * per_char)
    for w in words:
        t = (cur + " " + w).strip()
        if len(t) > limit and cur:
            lines.append(cur)
            cur = w
        else:
            cur = t
    if cur:
        lines.append(cur)
    return lines


def _help_icon(d, kind, x, y):
    if kind == "move":
        return (group(sprites.tower(d, 1), transform="translate(%g,%g) scale(0.9)" % (x - 18, y - 20))
                + path("M%g,%g q14,-12 28,0" % (x + 10, y - 8), fill="none", stroke=INK, stroke_width=2, stroke_dasharray="3 3")
                + poly([(x + 38, y - 8), (x + 32, y - 12), (x + 33, y - 4)], fill=INK))
    if kind == "merge":
        return (group(sprites.tower(d, 1), transform="translate(%g,%g) scale(0.7)" % (x - 24, y - 14))
                + text(x + 6, y + 6, "+", 16, fill=BROWN_TEXT, stroke=None)
                + group(sprites.tower(d, 2), transform="translate(%g,%g) scale(0.9)" % (x + 14, y - 20)))
    if kind == "crystal":
        return crystal(d, x + 10, y, 34)
    if kind == "waves":
        return group(sprites.goblin()(d, 0.2), transform="translate(%g,%g) scale(1.05)" % (x - 10, y - 22))
    if kind == "keys":
        return (rect(x - 8, y - 14, 30, 26, rx=5, fill=CREAM, stroke=INK, stroke_width=1.6)
                + text(x + 7, y + 5, "3x", 12, fill=BROWN_TEXT, stroke=None))
    return star(d, x + 8, y, 17, True)


def help_page(w, h, title_y, items_top, line_size, row_h, x0, text_w):
    d = Doc(w, h)
    out = []
    y = items_top
    for (head, body, icon) in HELP_ITEMS:
        out.append(_help_icon(d, icon, x0, y + 8))
        out.append(text(x0 + 52, y, head, line_size + 3, fill="#5a2a10", anchor="start", stroke=None))
        for i, ln in enumerate(_wrap(body, text_w, line_size)):
            out.append(text(x0 + 52, y + (i + 1) * (line_size + 4), ln, line_size, fill=BROWN_TEXT, family=SANS,
                            weight="normal", anchor="start", stroke=None))
        y += row_h
    return d, out


def howtoplay():
    # Rows end above the Back button, which the screen draws at x 520..640, y 470..530.
    d, items = help_page(W, H, 0, 126, 16, 58, 110, 520)
    body = []
    body.append(rect(0, 0, W, H, fill=d.lin([(0, "#2b3d5a"), (1, "#16202f")])))
    body.append(circle(400, 300, 420, fill=d.rad([(0, "#4a6a8a", 0.5), (1, "#4a6a8a", 0)])))
    body.append(parchment_card(d, 60, 40, 680, 520))
    body.append(ribbon(d, 400, 62, 300, 50))
    body.append(text(400, 76, "How to Play", 32, fill=CREAM, stroke_width=4.2))
    d.add(*body)
    d.add(*items)
    return d


def howtoplay_pause():
    # The Help button stays visible while this panel is open, so the card keeps clear of x > 580, y 90..170.
    d, items = help_page(700, 500, 0, 92, 13, 63, 60, 440)
    d.add(parchment_card(d, 8, 8, 560, 484))
    d.add(ribbon(d, 288, 30, 250, 42))
    d.add(text(288, 42, "How to Play", 26, fill=CREAM, stroke_width=3.6))
    d.add(*items)
    d.add(text(288, 476, "Press Help again or Esc to close", 11, fill=BROWN_TEXT, family=SANS, stroke=None,
               style="italic", weight="normal"))
    return d


def next_screen():
    d = Doc(W, H)
    d.add(rect(0, 0, W, H, fill=d.lin([(0, "#1f2f4a"), (1, "#0c121e")])))
    d.add(circle(400, 300, 260, fill=d.rad([(0, "#3fc6e0", 0.45), (1, "#3fc6e0", 0)])))
    rnd = Rand(9)
    d.add(group([circle(rnd.range(0, W), rnd.range(0, H), rnd.range(0.6, 1.6), fill="#ffffff", opacity="%.2f" % rnd.range(0.3, 0.9))
                 for _ in range(120)]))
    d.add(crystal(d, 400, 300, 160))
    d.add(text(400, 140, "Get Ready!", 54, fill=d.lin([(0, "#fff6c0"), (0.6, GOLD), (1, "#c47a12")]), stroke=INK, stroke_width=6))
    d.add(text(400, 470, "Defend the crystal", 26, fill=CREAM, style="italic", stroke_width=3.6))
    d.add(text(400, 505, "Drag towers to move them, drop one on another to merge.", 15, fill="#cfe6f0", family=SANS,
               weight="normal", stroke=None))
    return d


# ---------------------------------------------------------------- splash logos (drawn without blending: black stays black)

def logo_marrowlyn():
    d = Doc(W, H)
    d.add(rect(0, 0, W, H, fill="#000000"))
    red = "#d8262e"
    d.add(circle(400, 250, 110, fill=red))
    d.add(circle(400, 250, 96, fill="#000000"))
    d.add(circle(400, 250, 88, fill=red))
    # Monogram: a bone-like M.
    d.add(path("M345,300 L345,205 L400,262 L455,205 L455,300", fill="none", stroke="#ffffff", stroke_width=20,
               stroke_linejoin="round", stroke_linecap="round"))
    for (x, y) in ((345, 205), (455, 205), (345, 300), (455, 300)):
        d.add(circle(x - 7, y, 9, fill="#ffffff"))
        d.add(circle(x + 7, y, 9, fill="#ffffff"))
    d.add(text(400, 430, "MARROWLYN", 64, fill=red, family=SANS, stroke=None, letter_spacing="6"))
    d.add(text(400, 468, "games", 22, fill="#f0f0f0", family=SANS, weight="normal", stroke=None, letter_spacing="10"))
    return d


def logo_crowfen():
    d = Doc(W, H)
    d.add(rect(0, 0, W, H, fill="#000000"))
    teal = "#4fc3a8"
    d.add(ellipse(400, 250, 150, 110, fill=d.rad([(0, "#7fe0c8"), (1, teal)])))
    for i, x in enumerate(range(300, 510, 18)):
        h = 60 + (i * 37) % 50
        d.add(path("M%g,330 Q%g,%g %g,%g" % (x, x + 4, 330 - h * 0.5, x + 8 - (i % 3) * 4, 330 - h), fill="none", stroke="#0f3a32",
                   stroke_width=4, stroke_linecap="round"))
    d.add(path("M320,330 H480", stroke="#0f3a32", stroke_width=5, stroke_linecap="round"))
    # Crow in flight.
    d.add(path("M300,220 C340,180 370,190 395,215 C420,190 455,170 505,190 C470,195 445,215 430,235 C420,250 405,255 395,252 "
               "C380,250 365,240 350,232 C335,225 320,222 300,220 Z", fill="#0a0a0a"))
    d.add(path("M395,215 C400,205 410,200 418,203 L428,198 L420,210 C415,214 405,216 395,215 Z", fill="#0a0a0a"))
    d.add(circle(414, 206, 2.5, fill="#f4f4f4"))
    d.add(text(400, 430, "CROWFEN", 64, fill=teal, family=SERIF, stroke=None, letter_spacing="8"))
    d.add(text(400, 468, "studio", 22, fill="#f0f0f0", family=SERIF, weight="normal", style="italic", stroke=None, letter_spacing="6"))
    return d


# ---------------------------------------------------------------- credits roll (800 by 8000; rows 300..7700 scroll past)

CREDITS = [
    ("h", "Made by"),
    ("t", "The Quillmoor team"),
    ("s", "Game design, programming, art, music and sound"),
    ("gap", 60),
    ("h", "Engine"),
    ("t", "Zorvik, our own 2D engine"),
    ("s", "by the Quillmoor team"),
    ("art", "monsters"),
    ("h", "Built with"),
    ("lib", "SDL2", "zlib licence"),
    ("lib", "SDL2_mixer", "zlib licence"),
    ("lib", "GLEW", "Modified BSD licence and MIT licence"),
    ("lib", "libpng", "libpng licence"),
    ("lib", "FreeType", "FreeType Licence (FTL)"),
    ("lib", "Fontconfig", "MIT-style licence"),
    ("lib", "Mesa", "MIT licence"),
    ("lib", "libvorbis and libogg", "BSD 3-clause licence"),
    ("art", "towers"),
    ("h", "Tested with"),
    ("lib", "GoogleTest", "BSD 3-clause licence"),
    ("lib", "Google Benchmark", "Apache License 2.0"),
    ("art", "bosses"),
    ("h", "Fonts"),
    ("lib", "DejaVu fonts", "Bitstream Vera licence, DejaVu changes in the public domain"),
    ("h", "Music"),
    ("lib", "TimGM6mb soundfont", "GNU GPL version 2"),
    ("lib", "FluidSynth", "GNU LGPL 2.1 or later"),
    ("art", "crystal"),
    ("h", "Art and sound tools"),
    ("lib", "librsvg", "GNU LGPL 2 or later"),
    ("lib", "ImageMagick", "ImageMagick licence"),
    ("lib", "SoX", "GNU GPL 2 or later and LGPL 2.1 or later"),
    ("lib", "vorbis-tools", "GNU GPL version 2 (libvorbis: BSD 3-clause)"),
    ("lib", "Python", "Python Software Foundation licence"),
    ("art", "yeti"),
    ("h", "Presented by"),
    ("t", "Marrowlyn"),
    ("t", "Crowfen"),
    ("gap", 40),
    ("t", "Thank you for playing!"),
]


# The roll's text keeps to a column left of the Back button, which the credits screen draws at
# x 520..640 of this roll (world x 120..240) while the roll scrolls up under it.
CREDITS_CX = 270
CREDITS_WIDTH = 380


def _credits_line(d, y, s, size, **kw):
    """One centred entry, shrunk or wrapped to the column; returns the markup and the lines used."""
    family = kw.get("family", SERIF)
    if family == SANS:
        lines = _wrap(s, CREDITS_WIDTH, size, per_char=0.6)
    else:
        lines = [s]
        size = fit_size(s, CREDITS_WIDTH, size, per_char=0.7)
    out = [text(CREDITS_CX, y + i * size * 1.25, ln, size, **kw) for i, ln in enumerate(lines)]
    return "".join(out), len(lines)


def credits_roll():
    d = Doc(800, 8000, 1)
    d.add(rect(0, 0, 800, 8000, fill=d.lin([(0, "#142033"), (0.5, "#1d2b3f"), (1, "#0d1422")])))
    rnd = Rand(3)
    d.add(group([circle(rnd.range(0, 800), rnd.range(0, 8000), rnd.range(0.6, 1.8), fill="#ffffff",
                        opacity="%.2f" % rnd.range(0.2, 0.8)) for _ in range(900)]))
    # Side borders run the whole roll.
    for x in (40, 760):
        d.add(rect(x - 3, 0, 6, 8000, fill=GOLD_DARK, opacity="0.5"))
    cx = CREDITS_CX
    # The roll starts showing at row 300: the title sits in the first screen.
    d.add(crystal(d, cx, 430, 110))
    d.add(_credits_line(d, 600, "Quillmoor", 80, fill=d.lin([(0, "#fff6c0"), (0.6, GOLD), (1, "#c47a12")]), stroke=INK,
                        stroke_width=7)[0])
    d.add(_credits_line(d, 650, "A tower defence tale", 24, fill=CREAM, style="italic", stroke_width=3)[0])
    y = 1000
    # Spread the entries over the roll so the last line passes near its end.
    total = 0
    for e in CREDITS:
        total += {"h": 110, "t": 70, "s": 50, "lib": 90, "gap": e[1] if e[0] == "gap" else 0, "art": 330}[e[0]]
    stretch = (7150 - y) / float(total)
    for e in CREDITS:
        kind = e[0]
        if kind == "h":
            d.add(ribbon(d, cx, y + 20, 300, 44))
            d.add(_credits_line(d, y + 32, e[1], 26, fill=CREAM, stroke_width=3.6)[0])
            y += 110 * stretch
        elif kind == "t":
            d.add(_credits_line(d, y + 30, e[1], 34, fill=GOLD, stroke_width=4)[0])
            y += 70 * stretch
        elif kind == "s":
            d.add(_credits_line(d, y + 20, e[1], 18, fill="#cfe6f0", family=SANS, weight="normal", stroke=None)[0])
            y += 50 * stretch
        elif kind == "lib":
            d.add(_credits_line(d, y + 28, e[1], 30, fill=CREAM, stroke_width=3.4)[0])
            d.add(_credits_line(d, y + 58, e[2], 18, fill="#a9d6e8", family=SANS, weight="normal", stroke=None)[0])
            y += 90 * stretch
        elif kind == "gap":
            y += e[1] * stretch
        elif kind == "art":
            d.add(_credits_art(d, e[1], y + 165 * stretch))
            y += 330 * stretch
    d.add(crystal(d, cx, 7450, 60))
    return d


def _credits_art(d, which, cy):
    # Laid out for a centre of 400, then moved and narrowed into the roll's column.
    k = CREDITS_WIDTH / 440.0

    def put(draw_cell, x, size, phase=0.25, flip=False):
        inner = draw_cell(d, phase)
        x = CREDITS_CX + (x - 400) * k
        size *= k
        tr = "translate(%g,%g) scale(%g)" % (x - size / 2.0, cy - size / 2.0, size / 40.0)
        if flip:
            tr = "translate(%g,%g) scale(%g,%g)" % (x + size / 2.0, cy - size / 2.0, -size / 40.0, size / 40.0)
        return group(inner, transform=tr)
    if which == "monsters":
        return "".join([put(sprites.goblin(), 230, 110), put(sprites.beach_goblin, 330, 110, 0.5),
                        put(lambda dd, p: sprites.spider(dd, p), 450, 130), put(sprites.goblin(True), 570, 110, 0.1)])
    if which == "towers":
        return "".join([put(lambda dd, p: sprites.tower(dd, 1), 320, 140), put(lambda dd, p: sprites.tower(dd, 2), 480, 160)])
    if which == "bosses":
        return "".join([put(sprites.goblin_king, 230, 150), put(sprites.beach_goblin_king, 370, 150, 0.6),
                        put(lambda dd, p: sprites.spider(dd, p, boss=True), 520, 160)])
    if which == "yeti":
        return "".join([put(lambda dd, p: sprites.yeti(dd, p), 300, 170), put(sprites.wraith, 500, 200)])
    return crystal(d, CREDITS_CX, cy, 140)


# ---------------------------------------------------------------- tutorial pages and help notes

def _tower_icon(d):
    return group(sprites.tower(d, 1), transform="translate(24,8) scale(1.5)")


def _merge_icon(d):
    return group(sprites.tower(d, 2), transform="translate(24,8) scale(1.5)")


def _crystal_icon(d):
    return crystal(d, 50, 40, 44)


def _star_icon(d):
    return star(d, 50, 40, 22, True)


def notes():
    return {
        "tutorial1": lambda: ui.note(["Drag a tower with the mouse", "and drop it on a free tile."], _tower_icon),
        "tutorial2": lambda: ui.note(["Now drop a tower on another", "tower to merge the two."], _merge_icon),
        "tutorial3": lambda: ui.note(["Well done! Merged towers", "shoot three times as fast."], _star_icon),
        "t1help": lambda: ui.note(["Guard the crystal: monsters", "that reach it strike it."], _crystal_icon),
        "t2help": lambda: ui.note(["Towers shoot faster the more", "monsters stand in range."], _tower_icon),
    }


def catalogue():
    return {
        "MenuBG": menu_bg,
        "BG": bg_meadow,
        "BG3": bg_beach,
        "BG4": bg_volcanic,
        "BG5": lambda: bg_snow(False),
        "BG6": lambda: bg_snow(True),
        "pauseM": panel_pause,
        "cfmBG": panel_confirm,
        "optionBG": panel_options,
        "modeBG": panel_modes,
        "WinScreen": panel_win,
        "LoseScreen": panel_lose,
        "howtoplay": howtoplay,
        "howtoplayPause": howtoplay_pause,
        "NextScreen": next_screen,
        "Marrowlyn_Logo_CMYK-RED": logo_marrowlyn,
        "CrowfenLogo": logo_crowfen,
        "Credit": credits_roll,
    }
