# common.py -- SVG document builder, palette and the shared shapes of the art set.
import math
from xml.sax.saxutils import escape

# One palette for everything: warm wood and parchment, dark ink outlines, teal crystal light.
INK = "#2b1a10"
CREAM = "#fff2cc"
GOLD = "#f2c75c"
GOLD_DARK = "#a8741c"
WOOD_LIGHT = "#b97c43"
WOOD_DARK = "#6b3f1d"
PARCH_LIGHT = "#f7e8c3"
PARCH_DARK = "#dfc28c"
CRYSTAL_LIGHT = "#b8fbff"
CRYSTAL_MID = "#3fc6e0"
CRYSTAL_DARK = "#1d5f9e"

SERIF = "DejaVu Serif"
SANS = "DejaVu Sans"


class Doc:
    """An SVG document authored in drawn units; `scale` multiplies the pixel size."""

    def __init__(self, w, h, scale=2):
        self.w, self.h, self.scale = w, h, scale
        self.defs = []
        self.body = []
        self._n = 0

    def uid(self, stem):
        self._n += 1
        return "%s%d" % (stem, self._n)

    def add(self, *parts):
        self.body.extend(parts)

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, units=None):
        gid = self.uid("lg")
        u = ' gradientUnits="%s"' % units if units else ""
        s = "".join('<stop offset="%g" stop-color="%s"%s/>' % (
            o, c, ' stop-opacity="%g"' % a if a is not None else "")
            for o, c, a in _stops(stops))
        self.defs.append('<linearGradient id="%s" x1="%g" y1="%g" x2="%g" y2="%g"%s>%s</linearGradient>'
                         % (gid, x1, y1, x2, y2, u, s))
        return "url(#%s)" % gid

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units=None):
        gid = self.uid("rg")
        u = ' gradientUnits="%s"' % units if units else ""
        f = ""
        if fx is not None:
            f = ' fx="%g" fy="%g"' % (fx, fy)
        s = "".join('<stop offset="%g" stop-color="%s"%s/>' % (
            o, c, ' stop-opacity="%g"' % a if a is not None else "")
            for o, c, a in _stops(stops))
        self.defs.append('<radialGradient id="%s" cx="%g" cy="%g" r="%g"%s%s>%s</radialGradient>'
                         % (gid, cx, cy, r, f, u, s))
        return "url(#%s)" % gid

    def blur(self, sd):
        fid = self.uid("bl")
        self.defs.append('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                         '<feGaussianBlur stdDeviation="%g"/></filter>' % (fid, sd))
        return "url(#%s)" % fid

    def clip(self, inner):
        cid = self.uid("cp")
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (cid, inner))
        return "url(#%s)" % cid

    def svg(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %g %g">'
                '<defs>%s</defs>%s</svg>\n' % (round(self.w * self.scale), round(self.h * self.scale), self.w, self.h,
                                                "".join(self.defs), "".join(self.body)))


def _stops(stops):
    out = []
    for s in stops:
        if len(s) == 2:
            out.append((s[0], s[1], None))
        else:
            out.append(s)
    return out


def attrs(**kw):
    return "".join(' %s="%s"' % (k.rstrip("_").replace("_", "-"), v) for k, v in kw.items() if v is not None)


def rect(x, y, w, h, **kw):
    return '<rect x="%g" y="%g" width="%g" height="%g"%s/>' % (x, y, w, h, attrs(**kw))


def circle(cx, cy, r, **kw):
    return '<circle cx="%g" cy="%g" r="%g"%s/>' % (cx, cy, r, attrs(**kw))


def ellipse(cx, cy, rx, ry, **kw):
    return '<ellipse cx="%g" cy="%g" rx="%g" ry="%g"%s/>' % (cx, cy, rx, ry, attrs(**kw))


def path(d, **kw):
    return '<path d="%s"%s/>' % (d, attrs(**kw))


def poly(pts, **kw):
    return '<polygon points="%s"%s/>' % (" ".join("%g,%g" % p for p in pts), attrs(**kw))


def line(x1, y1, x2, y2, **kw):
    return '<line x1="%g" y1="%g" x2="%g" y2="%g"%s/>' % (x1, y1, x2, y2, attrs(**kw))


def group(inner, **kw):
    return "<g%s>%s</g>" % (attrs(**kw), "".join(inner) if isinstance(inner, (list, tuple)) else inner)


def cell(x, y, w, h, vw, vh, inner):
    """A nested viewport: whatever is drawn inside never leaves the cell."""
    return '<svg x="%g" y="%g" width="%g" height="%g" viewBox="0 0 %g %g">%s</svg>' % (
        x, y, w, h, vw, vh, "".join(inner) if isinstance(inner, (list, tuple)) else inner)


def text(x, y, s, size, fill=CREAM, family=SERIF, weight="bold", anchor="middle",
         stroke=INK, stroke_width=None, style=None, **kw):
    sw = stroke_width if stroke_width is not None else max(1.0, size * 0.14)
    st = ' stroke="%s" stroke-width="%g" stroke-linejoin="round" paint-order="stroke"' % (stroke, sw) if stroke else ""
    return ('<text x="%g" y="%g" font-family="%s" font-weight="%s" font-size="%g" text-anchor="%s" fill="%s"%s%s%s>%s</text>'
            % (x, y, family, weight, size, anchor, fill, st,
               ' font-style="%s"' % style if style else "", attrs(**kw), escape(s)))


def fit_size(s, width, size, per_char=0.64):
    """Largest size not above `size` at which `s` fits `width` (DejaVu bold average advance)."""
    return min(size, width / max(1, per_char * len(s)))


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(doc, cx, cy, r, earned=True):
    """The rating star: gold when earned, a hollow grey stone when missing."""
    pts = star_points(cx, cy, r, r * 0.45)
    if earned:
        fill = doc.lin([(0, "#fff3a6"), (0.5, GOLD), (1, "#d08a1a")])
        glow = doc.blur(r * 0.18)
        return (poly(star_points(cx, cy, r * 1.12, r * 0.52), fill="#ffd75e", opacity="0.7", filter=glow)
                + poly(pts, fill=fill, stroke=INK, stroke_width=r * 0.09, stroke_linejoin="round")
                + poly(star_points(cx - r * 0.08, cy - r * 0.1, r * 0.45, r * 0.2), fill="#fffbe0", opacity="0.55"))
    fill = doc.lin([(0, "#9a948a"), (1, "#5e5850")])
    return (poly(pts, fill=fill, stroke=INK, stroke_width=r * 0.09, stroke_linejoin="round", opacity="0.85")
            + poly(star_points(cx, cy, r * 0.55, r * 0.25), fill="#3e3a35", opacity="0.5"))


def crystal(doc, cx, cy, s, glow=True):
    """The guarded crystal, a faceted teal gem about `s` units tall, centred on (cx, cy)."""
    k = s / 52.0
    P = lambda x, y: (cx + x * k, cy + y * k)
    out = []
    if glow:
        g = doc.rad([(0, CRYSTAL_LIGHT, 0.85), (0.5, CRYSTAL_MID, 0.35), (1, CRYSTAL_MID, 0)])
        out.append(circle(cx, cy, 30 * k, fill=g))
    top, tl, tr, ml, mr, bot = P(0, -26), P(-13, -12), P(13, -12), P(-11, 12), P(11, 12), P(0, 26)
    cen = P(0, -4)
    out.append(poly([top, tr, mr, bot, ml, tl], fill=CRYSTAL_DARK, stroke=INK, stroke_width=2.2 * k, stroke_linejoin="round"))
    out.append(poly([top, tl, cen], fill="#e6feff"))
    out.append(poly([top, tr, cen], fill="#8ff0ff"))
    out.append(poly([tl, ml, cen], fill="#5fd8ee"))
    out.append(poly([tr, mr, cen], fill="#2a9fd0"))
    out.append(poly([ml, bot, cen], fill="#3bb6e0"))
    out.append(poly([mr, bot, cen], fill="#1f72b8"))
    out.append(poly([top, tr, mr, bot, ml, tl], fill="none", stroke=INK, stroke_width=2.2 * k, stroke_linejoin="round"))
    out.append(path("M%g,%g L%g,%g" % (P(-6, -16) + P(-9, -6)), stroke="#ffffff", stroke_width=2 * k,
                    stroke_linecap="round", opacity="0.9"))
    return "".join(out)


def wood_plank(doc, x, y, w, h, r, hot=False, stroke_w=2.2):
    """The shared button body: a rounded plank with a gold inlay; `hot` is the highlighted look."""
    out = []
    if hot:
        out.append(rect(x - 3, y - 3, w + 6, h + 6, rx=r + 3, fill="#ffe27a", opacity="0.9", filter=doc.blur(2.2)))
        body = doc.lin([(0, "#f0b86a"), (0.55, "#c98339"), (1, "#8c5324")])
        trim = "#fff3b0"
    else:
        body = doc.lin([(0, "#b67a42"), (0.55, "#8f5a2c"), (1, "#5f3718")])
        trim = "#d9ad5a"
    out.append(rect(x + 1, y + 2.5, w, h, rx=r, fill="#000", opacity="0.35"))
    out.append(rect(x, y, w, h, rx=r, fill=body, stroke=INK, stroke_width=stroke_w))
    # Grain lines give the plank its wood without noise that would shimmer under nearest filtering.
    for i, fy in enumerate((0.32, 0.55, 0.76)):
        yy = y + h * fy
        out.append(path("M%g,%g C%g,%g %g,%g %g,%g" % (x + r * 0.8, yy, x + w * 0.35, yy - 2 + i,
                                                        x + w * 0.65, yy + 2 - i, x + w - r * 0.8, yy),
                        fill="none", stroke=INK, stroke_width=0.7, opacity="0.22"))
    out.append(rect(x + 3, y + 3, w - 6, h - 6, rx=max(1, r - 3), fill="none", stroke=trim, stroke_width=1.4))
    out.append(rect(x + 4, y + 4, w - 8, (h - 8) * 0.42, rx=max(1, r - 4), fill="#ffffff", opacity="0.16" if not hot else "0.24"))
    return "".join(out)


def parchment_card(doc, x, y, w, h, r=16, frame=7):
    """The overlay card: parchment inside a dark wooden frame with gold corner studs."""
    out = []
    off = min(7.0, h * 0.05)
    out.append(rect(x + off * 0.6, y + off, w, h, rx=r, fill="#000", opacity="0.45", filter=doc.blur(min(5.0, h * 0.03))))
    out.append(rect(x, y, w, h, rx=r, fill=doc.lin([(0, "#8a5630"), (1, "#4f2d14")]), stroke=INK, stroke_width=2.5))
    ix, iy, iw, ih = x + frame, y + frame, w - 2 * frame, h - 2 * frame
    out.append(rect(ix, iy, iw, ih, rx=max(2, r - frame), fill=doc.rad([(0, "#fff6dc"), (0.7, PARCH_LIGHT), (1, PARCH_DARK)], r=0.75),
                    stroke=GOLD_DARK, stroke_width=1.6))
    out.append(rect(ix + 5, iy + 5, iw - 10, ih - 10, rx=max(2, r - frame - 4), fill="none", stroke="#b9965a",
                    stroke_width=1, stroke_dasharray="6 3", opacity="0.8"))
    for (sx, sy) in ((x + frame * 0.5 + 3, y + frame * 0.5 + 3), (x + w - frame * 0.5 - 3, y + frame * 0.5 + 3),
                     (x + frame * 0.5 + 3, y + h - frame * 0.5 - 3), (x + w - frame * 0.5 - 3, y + h - frame * 0.5 - 3)):
        out.append(circle(sx, sy, 4.5, fill=doc.rad([(0, "#fff2a0"), (1, GOLD_DARK)], fx=0.35, fy=0.35), stroke=INK, stroke_width=1))
    return "".join(out)


def dim_screen(doc, w=800, h=600, alpha=0.5):
    """Darkens the running game behind an overlay, more at the edges."""
    g = doc.rad([(0, "#000", alpha * 0.7), (1, "#000", min(1.0, alpha * 1.5))], r=0.75)
    return rect(0, 0, w, h, fill=g)


def ribbon(doc, cx, cy, w, h, colour="#b2322a", dark="#6e1912"):
    """A title ribbon with folded tails; the tails reach 0.8 h beyond each end."""
    x0, x1 = cx - w / 2, cx + w / 2
    t = h * 0.5
    out = [poly([(x0 - t * 1.6, cy - h * 0.3), (x0 + 4, cy - h * 0.3), (x0 + 4, cy + h * 0.7), (x0 - t * 1.6, cy + h * 0.7),
                 (x0 - t * 0.9, cy + h * 0.2)], fill=dark, stroke=INK, stroke_width=1.6, stroke_linejoin="round"),
           poly([(x1 + t * 1.6, cy - h * 0.3), (x1 - 4, cy - h * 0.3), (x1 - 4, cy + h * 0.7), (x1 + t * 1.6, cy + h * 0.7),
                 (x1 + t * 0.9, cy + h * 0.2)], fill=dark, stroke=INK, stroke_width=1.6, stroke_linejoin="round"),
           rect(x0, cy - h / 2, w, h, rx=3, fill=doc.lin([(0, colour), (1, dark)]), stroke=INK, stroke_width=1.8),
           rect(x0 + 3, cy - h / 2 + 3, w - 6, h - 6, rx=2, fill="none", stroke=GOLD, stroke_width=1, opacity="0.8")]
    return "".join(out)


def tree(doc, x, y, s, kind="oak", snow=False):
    """A tree standing with its foot at (x, y), about `s` units tall."""
    out = [ellipse(x, y, s * 0.32, s * 0.07, fill="#000", opacity="0.22")]
    if kind == "pine":
        out.append(rect(x - s * 0.05, y - s * 0.2, s * 0.1, s * 0.2, fill="#5a3820", stroke=INK, stroke_width=s * 0.02))
        shades = ("#2f6b3a", "#3c8046", "#4d9653") if not snow else ("#2e5a48", "#3a6d57", "#4a8066")
        for i, c in enumerate(shades):
            top = y - s * (0.55 + 0.2 * i)
            base = y - s * (0.15 + 0.22 * i)
            half = s * (0.34 - 0.07 * i)
            out.append(poly([(x, top - s * 0.12), (x + half, base), (x - half, base)], fill=c, stroke=INK,
                            stroke_width=s * 0.025, stroke_linejoin="round"))
            if snow:
                out.append(path("M%g,%g L%g,%g Q%g,%g %g,%g Z" % (x, top - s * 0.12, x + half * 0.55, top + s * 0.12,
                                                               x, top + s * 0.02, x - half * 0.55, top + s * 0.12),
                                fill="#f4fbff", opacity="0.95"))
    elif kind == "palm":
        out.append(path("M%g,%g Q%g,%g %g,%g" % (x, y, x + s * 0.12, y - s * 0.45, x + s * 0.04, y - s * 0.85),
                        fill="none", stroke="#7a5530", stroke_width=s * 0.07, stroke_linecap="round"))
        out.append(path("M%g,%g Q%g,%g %g,%g" % (x, y, x + s * 0.12, y - s * 0.45, x + s * 0.04, y - s * 0.85),
                        fill="none", stroke="#a57a48", stroke_width=s * 0.03, stroke_linecap="round", stroke_dasharray="%g %g" % (s * 0.03, s * 0.04)))
        tx, ty = x + s * 0.04, y - s * 0.85
        for ang in (-160, -120, -60, -20, 20, 200):
            a = math.radians(ang)
            ex, ey = tx + math.cos(a) * s * 0.42, ty + math.sin(a) * s * 0.3 + s * 0.12
            mx, my = tx + math.cos(a) * s * 0.22, ty + math.sin(a) * s * 0.22 - s * 0.06
            out.append(path("M%g,%g Q%g,%g %g,%g Q%g,%g %g,%g Z" % (tx, ty, mx, my - s * 0.05, ex, ey, mx, my + s * 0.05, tx, ty),
                            fill="#3f9a45", stroke=INK, stroke_width=s * 0.02))
        out.append(circle(tx - s * 0.03, ty + s * 0.04, s * 0.04, fill="#6b4a24"))
        out.append(circle(tx + s * 0.04, ty + s * 0.05, s * 0.04, fill="#6b4a24"))
    elif kind == "dead":
        out.append(path("M%g,%g L%g,%g M%g,%g L%g,%g M%g,%g L%g,%g" % (
            x, y, x, y - s * 0.7, x, y - s * 0.45, x - s * 0.22, y - s * 0.7, x, y - s * 0.55, x + s * 0.2, y - s * 0.85),
            stroke="#2b2220", stroke_width=s * 0.06, stroke_linecap="round", fill="none"))
    else:
        out.append(path("M%g,%g L%g,%g L%g,%g L%g,%g Z" % (x - s * 0.06, y, x - s * 0.04, y - s * 0.4, x + s * 0.04, y - s * 0.4, x + s * 0.06, y),
                        fill="#6b4426", stroke=INK, stroke_width=s * 0.02))
        for (dx, dy, r, c) in ((-0.16, -0.5, 0.2, "#3f8a3a"), (0.16, -0.52, 0.2, "#3f8a3a"), (0, -0.68, 0.24, "#4f9e44"),
                               (-0.05, -0.58, 0.14, "#62b350")):
            out.append(circle(x + dx * s, y + dy * s, r * s, fill=c, stroke=INK if c != "#62b350" else "none", stroke_width=s * 0.02))
    return "".join(out)


def rock(doc, x, y, s, colour="#8d8a84"):
    return (ellipse(x, y + s * 0.25, s * 0.55, s * 0.15, fill="#000", opacity="0.2")
            + path("M%g,%g L%g,%g L%g,%g L%g,%g L%g,%g Z" % (x - s * 0.5, y + s * 0.25, x - s * 0.35, y - s * 0.2, x + s * 0.05, y - s * 0.35,
                                                          x + s * 0.45, y - s * 0.1, x + s * 0.5, y + s * 0.25),
                   fill=colour, stroke=INK, stroke_width=s * 0.06, stroke_linejoin="round")
            + path("M%g,%g L%g,%g L%g,%g" % (x - s * 0.3, y - s * 0.12, x + s * 0.02, y - s * 0.26, x + s * 0.32, y - s * 0.06),
                   fill="none", stroke="#ffffff", stroke_width=s * 0.05, opacity="0.35"))


class Rand:
    """A tiny fixed-seed generator so every build draws the same scenery."""

    def __init__(self, seed):
        self.s = seed & 0xFFFFFFFF

    def f(self):
        self.s = (self.s * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.s / 4294967296.0

    def range(self, a, b):
        return a + (b - a) * self.f()
