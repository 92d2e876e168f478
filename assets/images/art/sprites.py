# sprites.py -- monster sheets, tower sheets and the crystal.
#
# Sheet rule of the drawer: frame k (0..9) of a cycle is sampled from cell (k mod cellsX, k mod cellsY).
# Monsters face left as stored; the game mirrors them while they walk right.
import math
from .common import Doc, INK, GOLD, GOLD_DARK, rect, circle, ellipse, path, poly, group, cell, crystal

TAU = 2 * math.pi


def _lcm(a, b):
    return a * b // math.gcd(a, b)


# Everything each figure draws over all its poses (shadow and glow included), as (x0, y0, x1, y1) in
# its 40-unit drawing space; a walk sheet and its attack sheet share one box so the figure keeps its
# size when it strikes. Measured by rendering every pose; the sheet tests catch a box gone stale.
FIGURE_BOXES = {
    "goblin": (-1.2, 3.2, 37.2, 39.4),
    "goblin_king": (-1.2, -1.6, 34.2, 39.8),
    "beach_goblin": (2.8, -0.2, 34.2, 39.4),
    "beach_goblin_king": (2.8, -2.2, 34.2, 39.8),
    "spider": (2.2, 11.2, 37.2, 38.6),
    "brood": (-2.2, 7.8, 41.4, 39.2),
    "yeti": (6.2, 1.4, 32.4, 40.4),
    "wraith": (0.4, -0.4, 38.0, 38.6),
    "tower": (4.0, -0.2, 36.0, 41.6),
}
# Clear rim kept round every figure's box, in cell units: the silhouette outline grows into it and
# at least a pixel of a 2x sheet stays clear.
RIM = 2.0
# Width of the ink silhouette round each figure, in cell units: a pixel and a half at 2x, so the
# outline survives the 0.9 vertical shrink of a 1920 by 1080 screen.
SILHOUETTE = 0.75


def silhouette(d):
    """A filter that lays a solid ink outline round the figure's solid parts (soft shadows and glows
    below half opacity get none)."""
    fid = d.uid("sil")
    d.defs.append(
        '<filter id="%s" x="-20%%" y="-20%%" width="140%%" height="140%%" filterUnits="objectBoundingBox">'
        '<feComponentTransfer in="SourceAlpha" result="solid"><feFuncA type="discrete" tableValues="0 1"/>'
        '</feComponentTransfer>'
        '<feMorphology in="solid" operator="dilate" radius="%g" result="grown"/>'
        '<feFlood flood-color="%s"/><feComposite in2="grown" operator="in" result="ink"/>'
        '<feMerge><feMergeNode in="ink"/><feMergeNode in="SourceGraphic"/></feMerge></filter>'
        % (fid, SILHOUETTE, INK))
    return "url(#%s)" % fid


def fit_transform(box):
    """Scales and centres a figure so its box fills the 40-unit cell up to the rim."""
    x0, y0, x1, y1 = box
    s = (40.0 - 2 * RIM) / max(x1 - x0, y1 - y0)
    return "translate(20,20) scale(%g) translate(%g,%g)" % (s, -(x0 + x1) / 2.0, -(y0 + y1) / 2.0)


def sheet(cols, rows, cell_units, draw, box, scale=2):
    """Lays a cycle out over a cols x rows sheet; draw(doc, phase) returns the markup of one cell
    in a 40-unit drawing space, whose poses all lie inside `box`. Cells the drawer never samples
    repeat a neighbouring pose."""
    d = Doc(cols * cell_units, rows * cell_units, scale)
    period = _lcm(cols, rows)
    outline = silhouette(d)
    for r in range(rows):
        for c in range(cols):
            k = next((k for k in range(10) if k % cols == c and k % rows == r), c)
            phase = (k % period) / float(period)
            inner = group(group(draw(d, phase), transform=fit_transform(box)), filter=outline)
            d.add(cell(c * cell_units, r * cell_units, cell_units, cell_units, 40, 40, inner))
    return d


def _shadow(cx, cy, rx):
    return ellipse(cx, cy, rx, rx * 0.28, fill="#000", opacity="0.28")


def biped(d, phase, skin, skin_dark, tunic, tunic_dark, extra_back="", extra_front="", hat="", attack=False,
          weapon="club", big=False):
    """A goblin-like walker in a 40-unit cell, facing left."""
    s = math.sin(phase * TAU)
    bob = abs(math.sin(phase * TAU)) * 1.2
    out = [_shadow(20, 36.5, 10 if not big else 11.5)]
    out.append(extra_back)
    # Legs swing opposite to each other.
    for sign, shade in ((1, tunic_dark), (-1, "#3a2616")):
        fx = 20 + sign * s * 4.2
        out.append(path("M%g,%g L%g,%g" % (20 + sign * 1.5, 28 - bob, fx, 35.5), stroke=INK, stroke_width=4.4,
                        stroke_linecap="round", fill="none"))
        out.append(path("M%g,%g L%g,%g" % (20 + sign * 1.5, 28 - bob, fx, 35.5), stroke=skin_dark, stroke_width=2.6,
                        stroke_linecap="round", fill="none"))
        out.append(ellipse(fx - 1.2, 35.8, 2.8, 1.5, fill=shade, stroke=INK, stroke_width=0.8))
    y0 = -bob
    # Back arm.
    out.append(path("M%g,%g L%g,%g" % (23, 21 + y0, 26 - s * 2, 27 + y0), stroke=INK, stroke_width=3.6, stroke_linecap="round"))
    out.append(path("M%g,%g L%g,%g" % (23, 21 + y0, 26 - s * 2, 27 + y0), stroke=skin_dark, stroke_width=2, stroke_linecap="round"))
    # Body.
    out.append(path("M13,%g C13,%g 27,%g 27,%g C28,%g 25,%g 20,%g C15,%g 12,%g 13,%g Z" % (
        22 + y0, 17 + y0, 17 + y0, 22 + y0, 27 + y0, 30 + y0, 30 + y0, 30 + y0, 27 + y0, 22 + y0),
        fill=d.lin([(0, tunic), (1, tunic_dark)]), stroke=INK, stroke_width=1.3))
    out.append(path("M14,%g L26,%g" % (26 + y0, 26 + y0), stroke="#3a2616", stroke_width=1.6))
    # Head: big round head with long ears, the face to the left.
    hy = 12.5 + y0
    out.append(poly([(24, hy - 1), (33.5, hy - 5.5), (26, hy + 3)], fill=skin, stroke=INK, stroke_width=1.1,
                    stroke_linejoin="round"))
    out.append(poly([(14, hy - 1), (3.5, hy - 4.5), (12.5, hy + 3.5)], fill=skin, stroke=INK, stroke_width=1.1,
                    stroke_linejoin="round"))
    out.append(poly([(13.5, hy - 0.2), (6.5, hy - 3), (12.5, hy + 2)], fill=skin_dark, opacity="0.6"))
    out.append(ellipse(19, hy, 7.2, 6.6, fill=d.rad([(0, skin), (1, skin_dark)], fx=0.35, fy=0.3), stroke=INK, stroke_width=1.3))
    out.append(ellipse(15.2, hy - 0.8, 2.1, 2.3, fill="#fff7d0", stroke=INK, stroke_width=0.6))
    out.append(circle(14.6, hy - 0.6, 1.05, fill="#c81e1e" if big else INK))
    out.append(path("M16,%g L13.5,%g" % (hy - 3.8, hy - 2.6), stroke=INK, stroke_width=0.9, stroke_linecap="round"))
    out.append(path("M13,%g Q15.5,%g 18,%g" % (hy + 3.6, hy + 4.8, hy + 3.4), stroke=INK, stroke_width=0.9, fill="none"))
    out.append(poly([(14.2, hy + 3.9), (15, hy + 5.4), (15.6, hy + 4.1)], fill="#fffbe6"))
    out.append(ellipse(11.8, hy + 1.2, 1.6, 1.2, fill=skin_dark, stroke=INK, stroke_width=0.6))
    out.append(hat.replace("HY", "%g" % hy) if hat else "")
    # Front arm with the weapon.
    # The weapon rests on the shoulder while walking and chops forward and down while attacking.
    if attack:
        sw = math.sin(phase * TAU)
        ang = 100 - 90 * (0.5 + 0.5 * sw)
    else:
        ang = (50 if weapon == "club" else 72) + s * 6
    hx, hyh = 14, 22 + y0
    a = math.radians(ang + 180)
    ex, ey = hx + math.cos(a) * 5, hyh + math.sin(a) * 5
    w = []
    if weapon == "club":
        L = 11 if not attack else 9
        wx, wy = ex + math.cos(a) * L, ey + math.sin(a) * L
        w.append(path("M%g,%g L%g,%g" % (ex, ey, wx, wy), stroke=INK, stroke_width=3.6, stroke_linecap="round"))
        w.append(path("M%g,%g L%g,%g" % (ex, ey, wx, wy), stroke="#8a5a2e", stroke_width=2.2, stroke_linecap="round"))
        w.append(circle(wx, wy, 3.2, fill="#7a4c24", stroke=INK, stroke_width=1))
        w.append(circle(wx - 0.8, wy - 0.8, 0.8, fill="#c7c2b8"))
    else:  # trident
        L = 11
        wx, wy = ex + math.cos(a) * L, ey + math.sin(a) * L
        bx, by = ex - math.cos(a) * 4, ey - math.sin(a) * 4
        w.append(path("M%g,%g L%g,%g" % (bx, by, wx, wy), stroke=INK, stroke_width=2.8, stroke_linecap="round"))
        w.append(path("M%g,%g L%g,%g" % (bx, by, wx, wy), stroke="#d9c08a", stroke_width=1.4, stroke_linecap="round"))
        px, py = -math.sin(a), math.cos(a)
        for t in (-2.6, 0, 2.6):
            tx, ty = wx + px * t, wy + py * t
            w.append(path("M%g,%g L%g,%g" % (wx + px * t * 0.6, wy + py * t * 0.6, tx + math.cos(a) * 3.5, ty + math.sin(a) * 3.5),
                          stroke="#e8eef2", stroke_width=1.3, stroke_linecap="round"))
    out.append("".join(w))
    out.append(path("M%g,%g L%g,%g" % (18, 21 + y0, ex, ey), stroke=INK, stroke_width=3.8, stroke_linecap="round"))
    out.append(path("M%g,%g L%g,%g" % (18, 21 + y0, ex, ey), stroke=skin, stroke_width=2.2, stroke_linecap="round"))
    out.append(circle(ex, ey, 1.8, fill=skin, stroke=INK, stroke_width=0.8))
    out.append(extra_front)
    return "".join(out)


def _crown_markup(colour, gem):
    # HY is replaced by the head's y; offsets are written out so the crown sits on the head.
    return ('<g transform="translate(0,HY)">'
            '<polygon points="12.5,-4.8 13.2,-11 16.2,-7 19,-12.5 21.8,-7 24.8,-11 25.5,-4.8" fill="%s" stroke="%s"'
            ' stroke-width="0.9" stroke-linejoin="round"/>'
            '<rect x="12.5" y="-5.6" width="13" height="2" fill="%s" stroke="%s" stroke-width="0.6"/>'
            '<circle cx="19" cy="-7.2" r="1.1" fill="%s"/></g>' % (colour, INK, GOLD_DARK, INK, gem))


def cape(colour, dark):
    return ('<path d="M17,17 C26,16 31,24 32,34 L23,33 C22,27 21,22 17,17 Z" fill="%s" stroke="%s" stroke-width="1.1"/>'
            '<path d="M20,19 C26,20 29,26 30,32" fill="none" stroke="%s" stroke-width="0.8" opacity="0.7"/>'
            % (colour, INK, dark))


def straw_hat():
    return ('<g transform="translate(0,HY)">'
            '<ellipse cx="19" cy="-5" rx="11" ry="2.6" fill="#e8c56a" stroke="%s" stroke-width="0.9"/>'
            '<path d="M13.5,-5.5 Q14,-11 19,-11 Q24,-11 24.5,-5.5 Z" fill="#f2d47e" stroke="%s" stroke-width="0.9"/>'
            '<path d="M13.8,-6.5 H24.2" stroke="#c0392b" stroke-width="1.4"/></g>' % (INK, INK))


def shell_crown():
    return ('<g transform="translate(0,HY)">'
            '<path d="M12.5,-5 L13,-10 L16,-7 L19,-12.5 L22,-7 L25,-10 L25.5,-5 Z" fill="#f6c1b0" stroke="%s" stroke-width="0.9"/>'
            '<path d="M19,-12 L19,-6 M16,-7.5 L17,-5.5 M22,-7.5 L21,-5.5" stroke="#c77a62" stroke-width="0.6"/>'
            '<rect x="12.5" y="-5.6" width="13" height="2" fill="#3fb6c8" stroke="%s" stroke-width="0.6"/>'
            '<circle cx="19" cy="-4.6" r="0.9" fill="#fffbe6"/></g>' % (INK, INK))


def goblin(attack=False):
    # Attacking, it steps back a little so the swing stays inside its cell.
    return lambda d, p: group(biped(d, p, "#79b84a", "#4c7f2a", "#8a5a30", "#5c3a1c", attack=attack),
                              transform="translate(%g,0)" % (3 if attack else 0))


def goblin_king(d, p):
    return group(biped(d, p, "#6aa83e", "#3f6d22", "#7a2a8a", "#4a1656", extra_back=cape("#b0282e", "#6e1218"),
                       hat=_crown_markup(GOLD, "#d02040"), big=True))


def beach_goblin(d, p):
    return biped(d, p, "#9cc25a", "#5f8a34", "#2a8fb0", "#1b5f78", hat=straw_hat(), weapon="trident")


def beach_goblin_king(d, p):
    return group(biped(d, p, "#8fb84e", "#567f2c", "#e07a2a", "#9a4a14", extra_back=cape("#1f7fa0", "#0f4a60"),
                       hat=shell_crown(), weapon="trident", big=True))


def spider(d, phase, boss=False, attack=False):
    """Side view, head to the left; legs alternate between the two poses."""
    s = math.cos(phase * TAU)
    body = "#3b2a4f" if not boss else "#2a1a2a"
    mark = "#8a5ad0" if not boss else "#e0521c"
    k = 0.72 if not boss else 0.9
    out = [_shadow(20, 35, 13 * k + 3)]
    g = []
    # Eight legs: four pairs, near ones darker outline, far ones behind the body.
    # Legs arch high over the body, front pairs reaching forward and back pairs backward.
    for i, base in enumerate((15, 18, 21, 24)):
        for far in (True, False):
            sign = 1 if (i % 2 == 0) != far else -1
            lift = sign * s * 2.2
            spread = (i - 1.5) * (1.0 if not far else 0.8)
            kx = base + spread * 6
            ky = 10 - lift * 0.6 - (1.5 if far else 0)
            fx = base + spread * 11 + lift * 0.8
            fy = 34 - max(0, lift) * 0.9
            col = "#1a1020" if far else body
            leg = "M%g,22 L%g,%g L%g,%g" % (base, kx, ky, fx, fy)
            g.append(path(leg, fill="none", stroke=INK, stroke_width=2.8 if not far else 2.2, stroke_linecap="round",
                          stroke_linejoin="round"))
            g.append(path(leg, fill="none", stroke=col, stroke_width=1.5 if not far else 1.0, stroke_linecap="round",
                          stroke_linejoin="round"))
    # Abdomen behind, head in front.
    g.append(ellipse(27, 22, 9.5, 8, fill=d.rad([(0, "#6a4a8a" if not boss else "#5a2a2a"), (1, body)], fx=0.35, fy=0.3),
                     stroke=INK, stroke_width=1.3))
    if boss:
        g.append(poly([(24, 16.5), (30, 16.5), (27, 21.5)], fill=mark, stroke=INK, stroke_width=0.5))
        g.append(poly([(24, 26.5), (30, 26.5), (27, 21.5)], fill=mark, stroke=INK, stroke_width=0.5))
        for x in (22, 27, 32):
            g.append(poly([(x - 1.5, 15), (x, 10.5), (x + 1.5, 15)], fill="#c9b9a0", stroke=INK, stroke_width=0.6))
    else:
        g.append(ellipse(28, 20, 3, 2.2, fill=mark, opacity="0.8"))
    g.append(ellipse(14, 23, 6.5, 5.5, fill=d.rad([(0, "#5a3f78" if not boss else "#4a2020"), (1, body)], fx=0.35, fy=0.3),
                     stroke=INK, stroke_width=1.2))
    for (x, y, r) in ((10.5, 21.5, 1.3), (13, 20.5, 1.1), (11.5, 24, 0.8)):
        g.append(circle(x, y, r, fill="#ff3030" if not boss else "#ffb020"))
    fang = 3.5 if attack and phase < 0.5 else 1.8
    g.append(path("M9,26 L8,%g M11,26.5 L11,%g" % (26 + fang, 26.5 + fang), stroke="#f0ead8", stroke_width=1.1,
                  stroke_linecap="round"))
    if attack and phase < 0.5:
        g.append(path("M8,21 Q3,17 5,12 M9,24 Q3,24 2,20", fill="none", stroke=INK, stroke_width=2.2, stroke_linecap="round"))
        g.append(path("M8,21 Q3,17 5,12 M9,24 Q3,24 2,20", fill="none", stroke=body, stroke_width=1.2, stroke_linecap="round"))
    out.append(group(g, transform="translate(%g,%g) scale(%g)" % (20 * (1 - k), 23 * (1 - k) + 2 * (1 - k), k)))
    return "".join(out)


def yeti(d, phase, attack=False):
    s = math.sin(phase * TAU)
    bob = abs(s) * 1.0
    out = [_shadow(20, 37, 12)]
    fur = d.rad([(0, "#ffffff"), (0.7, "#e4eef6"), (1, "#b9c9d8")], fx=0.35, fy=0.3)
    y0 = -bob
    for sign in (1, -1):
        fx = 20 + sign * s * 3.5
        out.append(path("M%g,%g L%g,%g" % (20 + sign * 3, 29 + y0, fx, 35.5), stroke=INK, stroke_width=6.5, stroke_linecap="round"))
        out.append(path("M%g,%g L%g,%g" % (20 + sign * 3, 29 + y0, fx, 35.5), stroke="#dfe9f2", stroke_width=4.6, stroke_linecap="round"))
        out.append(ellipse(fx - 1.5, 36.3, 3.6, 1.6, fill="#7a8fa8", stroke=INK, stroke_width=0.8))
    # Back arm.
    ba = 150 if attack and phase < 0.5 else -10 + s * 10
    out.append(group(path("M0,0 L0,10", stroke=INK, stroke_width=5.6, stroke_linecap="round")
                     + path("M0,0 L0,10", stroke="#cfdbe8", stroke_width=3.8, stroke_linecap="round"),
                     transform="translate(26,%g) rotate(%g)" % (17 + y0, ba)))
    out.append(path("M10,%g C9,%g 14,%g 21,%g C28,%g 31,%g 30,%g C30,%g 26,%g 20,%g C14,%g 10,%g 10,%g Z" % (
        22 + y0, 14 + y0, 8 + y0, 8 + y0, 8 + y0, 14 + y0, 22 + y0, 28 + y0, 31 + y0, 31 + y0, 31 + y0, 28 + y0, 22 + y0),
        fill=fur, stroke=INK, stroke_width=1.4))
    for (x, y) in ((14, 26), (19, 28), (24, 27), (27, 20), (12, 20)):
        out.append(path("M%g,%g l1.5,2 l1.5,-2" % (x, y + y0), fill="none", stroke="#a9bccf", stroke_width=0.8))
    out.append(path("M18,%g l2,-3 l1.5,2.5 l2,-3 l1.5,3 l2,-2.5 l1,3.5" % (9 + y0), fill="#ffffff", stroke=INK,
                    stroke_width=0.9, stroke_linejoin="round"))
    # Face toward the left.
    out.append(ellipse(15, 15 + y0, 5.2, 4.6, fill="#7fa8d0", stroke=INK, stroke_width=1.1))
    out.append(poly([(17, 9 + y0), (15.5, 4 + y0), (20, 8.5 + y0)], fill="#e8d9b0", stroke=INK, stroke_width=0.8))
    out.append(poly([(23, 9 + y0), (25, 4 + y0), (26, 10 + y0)], fill="#e8d9b0", stroke=INK, stroke_width=0.8))
    out.append(circle(13.2, 13.8 + y0, 1.2, fill="#fff"))
    out.append(circle(12.9, 13.9 + y0, 0.6, fill=INK))
    out.append(path("M16.5,%g l-2.2,0.8" % (12 + y0), stroke=INK, stroke_width=0.8))
    mouth = 2.6 if attack and phase < 0.5 else 1.2
    out.append(ellipse(12.5, 17.5 + y0, 2.2, mouth * 0.6 + 0.4, fill="#3a1a20", stroke=INK, stroke_width=0.6))
    out.append(poly([(11.4, 16.9 + y0), (12, 18.2 + y0), (12.6, 16.9 + y0)], fill="#fff"))
    # Front arm: swings while walking, smashes down while attacking.
    fa = (170 - 110 * (phase * 2)) if attack and phase < 0.5 else (20 - s * 14 if not attack else 55)
    out.append(group(path("M0,0 L0,9", stroke=INK, stroke_width=7.4, stroke_linecap="round")
                     + path("M0,0 L0,9", stroke="#eef4fa", stroke_width=5.6, stroke_linecap="round")
                     + path("M-2.4,3 l-1.2,1 M-2.4,6 l-1.2,1", stroke="#a9bccf", stroke_width=0.7)
                     + ellipse(0, 10.5, 3.2, 2.6, fill="#7fa8d0", stroke=INK, stroke_width=0.8),
                     transform="translate(19,%g) rotate(%g)" % (22.5 + y0, fa)))
    return "".join(out)


def wraith(d, phase):
    s = math.sin(phase * TAU)
    y0 = s * 1.5
    out = [ellipse(20, 37, 8, 1.6, fill="#000", opacity="0.2")]
    glow = d.rad([(0, "#b890ff", 0.55), (1, "#6a3ad0", 0)])
    out.append(circle(20, 19 + y0, 18, fill=glow))
    # Ragged tail flows to the right, behind it.
    t = s * 2
    out.append(path("M12,%g C10,%g 14,%g 18,%g C22,%g 26,%g 30,%g C32,%g 35,%g 37,%g C33,%g 31,%g 29,%g C27,%g 25,%g 22,%g "
                    "C20,%g 15,%g 12,%g Z" % (
                        10 + y0, 20 + y0, 28 + y0, 33 + y0 + t, 35 + y0, 34 + y0 - t, 36 + y0, 34 + y0, 33 + y0 + t, 34 + y0,
                        29 + y0, 27 + y0, 24 + y0, 20 + y0, 14 + y0, 10 + y0, 7 + y0, 7 + y0, 10 + y0),
                    fill=d.lin([(0, "#4a3a7a"), (0.6, "#2a1f4a"), (1, "#1a1030", 0.6)]), stroke=INK, stroke_width=1.1))
    out.append(path("M17,%g C20,%g 25,%g 31,%g" % (20 + y0, 26 + y0, 30 + y0, 32 + y0 - t), fill="none", stroke="#8a70d0",
                    stroke_width=0.8, opacity="0.7"))
    # Hood with a dark face and two cyan eyes looking left.
    out.append(path("M8,%g C8,%g 13,%g 19,%g C24,%g 25,%g 24,%g C22,%g 17,%g 12,%g C10,%g 8,%g 8,%g Z" % (
        14 + y0, 8 + y0, 4 + y0, 5 + y0, 6 + y0, 11 + y0, 17 + y0, 21 + y0, 21 + y0, 20 + y0, 19 + y0, 17 + y0, 14 + y0),
        fill="#3a2d66", stroke=INK, stroke_width=1.2))
    out.append(ellipse(13.5, 13 + y0, 4.2, 4.8, fill="#0c0818"))
    out.append(ellipse(11.8, 12.5 + y0, 1.3, 0.9, fill="#7ff8ff"))
    out.append(ellipse(15, 12.5 + y0, 1.3, 0.9, fill="#7ff8ff"))
    out.append(circle(13.4, 12.6 + y0, 3.5, fill="#7ff8ff", opacity="0.25"))
    # Bony hand reaching forward with a lantern of cold fire.
    hx, hy = 6 + s * 0.8, 21 + y0
    out.append(path("M15,%g Q10,%g %g,%g" % (18 + y0, 22 + y0, hx, hy), fill="none", stroke="#3a2d66", stroke_width=3.4,
                    stroke_linecap="round"))
    out.append(path("M%g,%g l-1.5,1.5 M%g,%g l-2,0 M%g,%g l-1.5,-1.5" % (hx, hy, hx, hy, hx, hy), stroke="#d8d0e8",
                    stroke_width=0.8, stroke_linecap="round"))
    out.append(path("M%g,%g L%g,%g" % (hx - 1, hy + 1, hx - 1, hy + 4), stroke="#a090c0", stroke_width=0.6))
    out.append(circle(hx - 1, hy + 6, 2.4 + 0.3 * s, fill="#7ff8ff", opacity="0.9"))
    out.append(circle(hx - 1, hy + 6, 3.8, fill="#7ff8ff", opacity="0.3"))
    return "".join(out)


def tower(d, tier):
    """Tower in a 40-unit cell; the game shows the top-left cell only."""
    out = [_shadow(20, 37, 16)]
    if tier == 1:
        out.append(path("M6,38.5 L8.5,30 L31.5,30 L34,38.5 Z", fill=d.lin([(0, "#aaa396"), (1, "#6f6a62")]), stroke=INK, stroke_width=1.3))
        out.append(path("M9,33 H31 M8,35.8 H32 M14,30 V33 M26,30 V33 M20,33 V35.8 M12,35.8 V38.5 M28,35.8 V38.5",
                        stroke=INK, stroke_width=0.6, opacity="0.55"))
        out.append(path("M10,30 L12.5,14 L27.5,14 L30,30 Z", fill=d.lin([(0, "#d49a5c"), (1, "#7a4c24")], x2=1, y2=0),
                        stroke=INK, stroke_width=1.3))
        out.append(path("M12,18 L28,30 M28,18 L12,30", stroke="#5a3418", stroke_width=1.1, opacity="0.8"))
        out.append(rect(6.5, 11, 27, 4, rx=1, fill="#8a5a2e", stroke=INK, stroke_width=1.1))
        for x in (7.5, 13.5, 19.5, 25.5, 30):
            out.append(rect(x, 8, 2.6, 3.5, fill="#b07a44", stroke=INK, stroke_width=0.7))
        out.append(poly([(5, 8.5), (20, 0.5), (35, 8.5)], fill=d.lin([(0, "#e8503e"), (1, "#9a2418")]), stroke=INK,
                        stroke_width=1.3, stroke_linejoin="round"))
        out.append(path("M9,7.2 L20,1.8", stroke="#ffb0a0", stroke_width=1, opacity="0.7"))
        # A drawn bow with its arrow makes it an archer tower even at 40 units.
        out.append(path("M15.5,16.5 Q23.5,22 15.5,27.5", fill="none", stroke=INK, stroke_width=2.6, stroke_linecap="round"))
        out.append(path("M15.5,16.5 Q23.5,22 15.5,27.5", fill="none", stroke="#f2d48a", stroke_width=1.3, stroke_linecap="round"))
        out.append(path("M15.5,16.5 L15.5,27.5", stroke="#fff8e0", stroke_width=0.6))
        out.append(path("M13,22 H26.5", stroke=INK, stroke_width=1.8, stroke_linecap="round"))
        out.append(path("M13,22 H26.5", stroke="#fff8e0", stroke_width=0.8))
        out.append(poly([(27.8, 22), (25, 20.3), (25, 23.7)], fill="#dfe6ea", stroke=INK, stroke_width=0.5))
    else:
        stone = d.lin([(0, "#e4ded2"), (0.5, "#b3ac9e"), (1, "#807868")], x2=1, y2=0)
        out.append(path("M5,38.5 L7.5,29.5 L32.5,29.5 L35,38.5 Z", fill=stone, stroke=INK, stroke_width=1.3))
        out.append(path("M9,29.5 L11,10.5 L29,10.5 L31,29.5 Z", fill=stone, stroke=INK, stroke_width=1.3))
        out.append(path("M10.5,15 H29.5 M10,20 H30 M9.5,25 H30.5 M15,10.5 V15 M25,10.5 V15 M13,25 V29.5 M27,25 V29.5 "
                        "M7,34 H33 M14,29.5 V34 M26,29.5 V34 M20,34 V38.5", stroke=INK, stroke_width=0.55, opacity="0.5"))
        out.append(rect(6.5, 7, 27, 4, rx=1, fill=d.lin([(0, "#fff0a0"), (1, GOLD_DARK)]), stroke=INK, stroke_width=1.1))
        for x in (6.5, 12, 17.5, 23, 28.5):
            out.append(rect(x, 2.5, 5, 4.5, fill="#cfc8ba", stroke=INK, stroke_width=0.8))
        out.append(poly([(11, 10.5), (7, 14.5), (11, 18.5)], fill="#2a8fb0", stroke=INK, stroke_width=0.7))
        out.append(poly([(29, 10.5), (33, 14.5), (29, 18.5)], fill="#2a8fb0", stroke=INK, stroke_width=0.7))
        out.append(circle(20, 20, 7.5, fill="#16202f", stroke=GOLD, stroke_width=1.3))
        out.append(crystal(d, 20, 20, 13, glow=True))
        out.append(path("M17.5,38.5 V33 A2.5,2.5 0 0 1 22.5,33 V38.5 Z", fill="#2a1a10", stroke=GOLD, stroke_width=0.7))
    return "".join(out)


def tower_sheet(tier):
    return sheet(4, 2, 40, lambda d, p: tower(d, tier), FIGURE_BOXES["tower"])


def crystal_image(scale=2):
    d = Doc(60, 60, scale)
    d.add(crystal(d, 30, 30, 52))
    return d


SHEETS = {
    "GoblinWalking": (5, 2, 40, goblin(), "goblin"),
    "GoblinAttack": (5, 2, 40, goblin(attack=True), "goblin"),
    "GoblinBossWalk": (5, 2, 60, goblin_king, "goblin_king"),
    "BeachGoblinWalking": (5, 2, 40, beach_goblin, "beach_goblin"),
    "BeachGoblinBossWalk": (5, 2, 60, beach_goblin_king, "beach_goblin_king"),
    "SpiderWalk": (2, 2, 60, lambda d, p: spider(d, p), "spider"),
    "SpiderAttack": (2, 2, 60, lambda d, p: spider(d, p, attack=True), "spider"),
    "BroodWalk": (2, 2, 60, lambda d, p: spider(d, p, boss=True), "brood"),
    "YetiWalk": (4, 2, 60, lambda d, p: yeti(d, p), "yeti"),
    "YetiAttack": (4, 2, 60, lambda d, p: yeti(d, p, attack=True), "yeti"),
    "WraithWalk": (4, 2, 100, wraith, "wraith"),
}


def monster_sheet(name):
    cols, rows, units, draw, box = SHEETS[name]
    return sheet(cols, rows, units, draw, FIGURE_BOXES[box])
