"""Flat vector shapes for the interface sprites, drawn by signed distance: every shape is a
function (u, v) -> distance in shape units (negative inside), so one evaluation per pixel gives
an antialiased edge (coverage from the distance to the edge over one pixel). Coordinates run
-1..1 across the sprite, y down.

Layers are painted in order onto an RGBA canvas; `paint(canvas, shape, colour)` blends one
shape in a flat colour, `paint_fn` with a colour that varies over the sprite."""
import math

from png import write_png


# ---- distances ----
def circle(cx, cy, r):
    return lambda u, v: math.hypot(u - cx, v - cy) - r


def ring(cx, cy, r, w):
    return lambda u, v: abs(math.hypot(u - cx, v - cy) - r) - w / 2


def box(cx, cy, hw, hh, r=0.0):
    """A rectangle of half sizes hw, hh with corners rounded by r."""
    def d(u, v):
        qx = abs(u - cx) - hw + r
        qy = abs(v - cy) - hh + r
        out = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return out + min(max(qx, qy), 0.0) - r
    return d


def segment(ax, ay, bx, by, w):
    """A stroke of width w from a to b with round ends."""
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy or 1e-12

    def d(u, v):
        t = max(0.0, min(1.0, ((u - ax) * dx + (v - ay) * dy) / ll))
        return math.hypot(u - ax - dx * t, v - ay - dy * t) - w / 2
    return d


def polyline(pts, w):
    return union(*[segment(*pts[k], *pts[k + 1], w) for k in range(len(pts) - 1)])


def polygon(pts):
    """Any simple polygon (a list of (u, v))."""
    n = len(pts)

    def d(u, v):
        best = 1e9
        inside = False
        for k in range(n):
            ax, ay = pts[k]
            bx, by = pts[(k + 1) % n]
            ex, ey = bx - ax, by - ay
            ll = ex * ex + ey * ey or 1e-12
            t = max(0.0, min(1.0, ((u - ax) * ex + (v - ay) * ey) / ll))
            best = min(best, math.hypot(u - ax - ex * t, v - ay - ey * t))
            if (ay > v) != (by > v) and u < ax + (v - ay) * ex / (ey or 1e-12):
                inside = not inside
        return -best if inside else best
    return d


def star(cx, cy, r_out, r_in, points=5, turn=-90.0):
    pts = []
    for k in range(points * 2):
        a = math.radians(turn + 180.0 * k / points)
        r = r_out if k % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


def regular(cx, cy, r, sides, turn=-90.0):
    return polygon([(cx + r * math.cos(math.radians(turn + 360.0 * k / sides)),
                     cy + r * math.sin(math.radians(turn + 360.0 * k / sides))) for k in range(sides)])


def union(*fs):
    return lambda u, v: min(f(u, v) for f in fs)


def cut(a, *holes):
    """`a` with `holes` taken out."""
    return lambda u, v: max(a(u, v), -min(h(u, v) for h in holes))


def intersect(a, b):
    return lambda u, v: max(a(u, v), b(u, v))


def grow(f, w):
    """The shape made w thicker all round (an outline when cut from its grown self)."""
    return lambda u, v: f(u, v) - w


def outline(f, w):
    return lambda u, v: abs(f(u, v) + w / 2) - w / 2


def moved(f, dx, dy, s=1.0, angle=0.0):
    """The shape turned by `angle` degrees, scaled by s and moved by (dx, dy)."""
    c, sn = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def d(u, v):
        x, y = (u - dx) / s, (v - dy) / s
        return f(x * c + y * sn, -x * sn + y * c) * s
    return d


# ---- canvas ----
class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(fill) for _ in range(w * h)]  # float RGBA 0..1, straight alpha

    def uv(self, x, y):
        """Shape coordinates of a pixel centre: -1..1 across the shorter side, centred."""
        s = 2.0 / min(self.w, self.h)
        return ((x + 0.5 - self.w / 2) * s, (y + 0.5 - self.h / 2) * s)

    def blend(self, i, rgb, a):
        if a <= 0:
            return
        p = self.px[i]
        out_a = a + p[3] * (1 - a)
        if out_a <= 0:
            return
        for k in range(3):
            p[k] = (rgb[k] * a + p[k] * p[3] * (1 - a)) / out_a
        p[3] = out_a

    def save(self, path):
        rows = []
        for y in range(self.h):
            row = bytearray()
            for x in range(self.w):
                p = self.px[y * self.w + x]
                row += bytes(max(0, min(255, int(round(c * 255)))) for c in p)
            rows.append(row)
        write_png(path, self.w, self.h, rows, channels=4)


def paint(canvas, shape, colour, alpha=1.0, box=None):
    paint_fn(canvas, shape, lambda u, v: colour, alpha, box)


def paint_fn(canvas, shape, colour_at, alpha=1.0, box=None):
    """Blends `shape` in the colour `colour_at(u, v)` gives; `box` (u0, v0, u1, v1) limits the
    pixels visited to where the shape can be."""
    px = 2.0 / min(canvas.w, canvas.h)  # one pixel in shape units
    x0, y0, x1, y1 = _pixels(canvas, box)
    for y in range(y0, y1):
        for x in range(x0, x1):
            u, v = canvas.uv(x, y)
            d = shape(u, v)
            cov = 0.5 - d / px
            if cov <= 0:
                continue
            c = colour_at(u, v)
            canvas.blend(y * canvas.w + x, c[:3], min(1.0, cov) * alpha * (c[3] if len(c) > 3 else 1.0))


def _pixels(canvas, box):
    """The pixel range (x0, y0, x1, y1) a box (u0, v0, u1, v1) in shape units covers."""
    if box is None:
        return 0, 0, canvas.w, canvas.h
    px = 2.0 / min(canvas.w, canvas.h)
    s = min(canvas.w, canvas.h) / 2.0
    return (max(0, int((box[0] - px) * s + canvas.w / 2)), max(0, int((box[1] - px) * s + canvas.h / 2)),
            min(canvas.w, int((box[2] + px) * s + canvas.w / 2) + 2),
            min(canvas.h, int((box[3] + px) * s + canvas.h / 2) + 2))


def shadow(canvas, shape, dy=0.05, soft=0.06, alpha=0.35, box=None):
    """A soft drop shadow under a shape."""
    px = 2.0 / min(canvas.w, canvas.h)
    x0, y0, x1, y1 = _pixels(canvas, box)
    for y in range(y0, y1):
        for x in range(x0, x1):
            u, v = canvas.uv(x, y)
            d = shape(u, v - dy)
            if d < soft:
                t = max(0.0, min(1.0, 0.5 - d / max(soft, px)))
                canvas.blend(y * canvas.w + x, (0, 0, 0), t * alpha)


def hex_colour(s):
    s = s.lstrip("#")
    return tuple(int(s[k:k + 2], 16) / 255.0 for k in (0, 2, 4))


def mix(a, b, t):
    return tuple(a[k] + (b[k] - a[k]) * t for k in range(len(a)))
