"""A small flat-shaded z-buffer rasteriser for pictures made from the game's own meshes: the
garage thumbnails, the mode cards' key art, the splash and loading pictures. Plain Python.

Coordinates are the game's (x right, y up, z forward). A Scene collects triangles with a colour
each (sRGB, lit in linear light by one sun and a sky/ground ambient); `render` draws them over
a sky gradient (or transparency) with fog by distance, shadows of the casters projected onto
the ground plane along the sun, and 2x2 supersampling."""
import math

from mesh import add, cross, dot, mul, norm, sub


def to_linear(c):
    return tuple(x / 12.92 if x <= 0.04045 else ((x + 0.055) / 1.055) ** 2.4 for x in c)


def to_srgb(c):
    return tuple(max(0.0, min(1.0, x * 12.92 if x <= 0.0031308 else 1.055 * x ** (1 / 2.4) - 0.055)) for x in c)


class Scene:
    def __init__(self):
        self.tris = []  # (a, b, c, linear colour, emissive, casts, receives)

    def add_mesh(self, mesh, materials, transform=None, casts=True, receives=False, tint=None):
        """Every triangle of a mesh.Mesh, coloured by `materials` (name -> dict(color=, emissive=))."""
        for mat, tris in mesh.tris.items():
            m = materials.get(mat, {"color": (0.8, 0.8, 0.8)})
            col = m["color"]
            if tint is not None and mat.startswith("paint"):
                col = tint
            lin = to_linear(col)
            emissive = "emissive" in m
            for t in tris:
                pts = tuple(transform(p) for p in t) if transform else t
                self.tris.append((pts[0], pts[1], pts[2], lin, emissive, casts, receives))

    def add_model(self, model, pos=(0, 0, 0), yaw=0.0, wheels=(), tint=None, casts=True):
        """A mesh.Model's nodes at `pos` turned by `yaw` degrees; the "Wheel" node is drawn at every
        (x, y, z) of `wheels` (turned to face out on the left side)."""
        from mesh import rot_y
        place = lambda p: add(rot_y(p, yaw), pos)  # noqa: E731
        for name, mesh, tr in model.nodes:
            if name == "Wheel":
                for w in wheels:
                    flip = -1.0 if w[0] < 0 else 1.0
                    self.add_mesh(mesh, model.materials,
                                  lambda p, w=w, flip=flip: place(add((p[0] * flip, p[1], p[2] * flip), w)),
                                  casts=casts, tint=tint)
            elif not name.endswith(" LOD"):
                self.add_mesh(mesh, model.materials, lambda p, tr=tr: place(add(p, tr)), casts=casts, tint=tint)

    def quad(self, colour, a, b, c, d, receives=True, casts=False):
        lin = to_linear(colour)
        self.tris.append((a, b, c, lin, False, casts, receives))
        self.tris.append((a, c, d, lin, False, casts, receives))

    def ground(self, colour, x0, z0, x1, z1, y=0.0, receives=True):
        self.quad(colour, (x0, y, z0), (x1, y, z0), (x1, y, z1), (x0, y, z1), receives)


class Look:
    """Light, sky and fog of one picture."""

    def __init__(self, sun=(-0.5, 0.8, -0.4), sun_colour=(1.0, 0.96, 0.88), sun_power=2.6,
                 sky_top=(0.36, 0.56, 0.82), sky_horizon=(0.78, 0.86, 0.92), ambient=0.55,
                 fog=0.0, fog_colour=None, shadow=0.55, sky=True, sun_disc=None):
        self.sun = norm(sun)
        self.sun_colour = to_linear(sun_colour)
        self.sun_power = sun_power
        self.sky_top, self.sky_horizon = sky_top, sky_horizon
        self.ambient = ambient
        self.fog = fog
        self.fog_colour = to_linear(fog_colour or sky_horizon)
        self.shadow = shadow
        self.sky = sky
        self.sun_disc = sun_disc  # (u, v, radius) in picture fractions, or None


def _clip_near(cam_pts, near):
    """Sutherland-Hodgman against z = near; cam_pts are camera-space points."""
    out = []
    n = len(cam_pts)
    for k in range(n):
        a, b = cam_pts[k], cam_pts[(k + 1) % n]
        ain, bin_ = a[2] >= near, b[2] >= near
        if ain:
            out.append(a)
        if ain != bin_:
            t = (near - a[2]) / (b[2] - a[2])
            out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, near))
    return out


def _fill(W, H, pts, depth, colour, cbuf, zbuf, flag, fbuf):
    """Scanline fill of a convex screen polygon (x, y, 1/z) with a depth test on 1/z."""
    n = len(pts)
    # The plane of 1/z over the screen.
    (x0, y0, w0), (x1, y1, w1), (x2, y2, w2) = pts[0], pts[1], pts[2]
    det = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0)
    if abs(det) < 1e-9:
        return
    A = ((w1 - w0) * (y2 - y0) - (w2 - w0) * (y1 - y0)) / det
    B = ((x1 - x0) * (w2 - w0) - (x2 - x0) * (w1 - w0)) / det
    C = w0 - A * x0 - B * y0
    ys = [p[1] for p in pts]
    ya = max(0, int(math.ceil(min(ys) - 0.5)))
    yb = min(H - 1, int(math.floor(max(ys) - 0.5)))
    for y in range(ya, yb + 1):
        cy = y + 0.5
        lo, hi = 1e9, -1e9
        for k in range(n):
            ax, ay, _ = pts[k]
            bx, by, _ = pts[(k + 1) % n]
            if (ay <= cy < by) or (by <= cy < ay):
                x = ax + (cy - ay) * (bx - ax) / (by - ay)
                lo, hi = min(lo, x), max(hi, x)
        if hi < lo:
            continue
        xa = max(0, int(math.ceil(lo - 0.5)))
        xb = min(W - 1, int(math.floor(hi - 0.5)))
        row = y * W
        wrow = B * cy + C
        for x in range(xa, xb + 1):
            w = A * (x + 0.5) + wrow
            i = row + x
            if w > zbuf[i]:
                zbuf[i] = w
                if cbuf is not None:
                    cbuf[i] = colour
                if fbuf is not None:
                    fbuf[i] = flag


def render(scene, look, eye, target, width, height, fov=50.0, transparent=False, ss=2):
    """The picture as rows of RGBA bytes (top row first)."""
    W, H = width * ss, height * ss
    fwd = norm(sub(target, eye))
    right = norm(cross((0.0, 1.0, 0.0), fwd))
    up = cross(fwd, right)
    f = (H / 2.0) / math.tan(math.radians(fov) / 2)
    near = 0.05

    def cam(p):
        d = sub(p, eye)
        return (dot(d, right), dot(d, up), dot(d, fwd))

    def screen(c):
        return (W / 2.0 + c[0] / c[2] * f, H / 2.0 - c[1] / c[2] * f, 1.0 / c[2])

    zbuf = [0.0] * (W * H)
    cbuf = [None] * (W * H)
    fbuf = [False] * (W * H)  # receives shadows
    L = look.sun
    for a, b, c, col, emissive, casts, receives in scene.tris:
        n = cross(sub(b, a), sub(c, a))
        if dot(n, n) < 1e-16:
            continue
        n = norm(n)
        if dot(n, sub(eye, a)) < 0:
            n = mul(n, -1.0)  # light the side that faces the camera
        if emissive:
            shade = tuple(min(1.0, x * 1.6 + 0.1) for x in col)
        else:
            diff = max(0.0, dot(n, L)) * look.sun_power
            amb = look.ambient * (0.75 + 0.25 * n[1])
            shade = tuple(col[k] * (amb + diff * look.sun_colour[k]) * 0.55 for k in range(3))
        poly = _clip_near([cam(a), cam(b), cam(c)], near)
        if len(poly) < 3:
            continue
        _fill(W, H, [screen(p) for p in poly], None, shade, cbuf, zbuf, receives, fbuf)

    # Shadows: each caster projected onto y = 0 along the sun, marked where it lands on a receiver.
    mask = [False] * (W * H)
    if look.shadow > 0:
        sz = [0.0] * (W * H)
        for a, b, c, col, emissive, casts, receives in scene.tris:
            if not casts:
                continue
            proj = []
            for p in (a, b, c):
                t = p[1] / max(L[1], 1e-3)
                proj.append((p[0] - L[0] * t, 0.0, p[2] - L[2] * t))
            poly = _clip_near([cam(p) for p in proj], near)
            if len(poly) < 3:
                continue
            _fill(W, H, [screen(p) for p in poly], None, None, None, sz, None, None)
        for i in range(W * H):
            if sz[i] > 0 and fbuf[i] and abs(sz[i] - zbuf[i]) < 0.02 * zbuf[i] + 1e-4:
                mask[i] = True

    top, hor = to_linear(look.sky_top), to_linear(look.sky_horizon)
    horizon_y = H / 2.0 - math.tan(math.asin(max(-0.99, min(0.99, -fwd[1])))) * f if look.sky else H / 2.0
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            acc = [0.0, 0.0, 0.0]
            alpha = 0.0
            for sy in range(ss):
                for sx in range(ss):
                    X, Y = x * ss + sx, y * ss + sy
                    i = Y * W + X
                    col = cbuf[i]
                    if col is None:
                        if transparent:
                            continue
                        t = max(0.0, min(1.0, (horizon_y - Y) / (H * 0.7)))
                        col = tuple(hor[k] + (top[k] - hor[k]) * t ** 0.8 for k in range(3))
                        if look.sun_disc:
                            su, sv, sr = look.sun_disc
                            d = math.hypot(X / W - su, (Y / H - sv) * H / W)
                            glow = max(0.0, 1.0 - d / (sr * 4)) ** 2 * 0.6
                            if d < sr:
                                glow = 1.0
                            col = tuple(col[k] + (look.sun_colour[k] * 1.2 - col[k]) * min(1.0, glow) for k in range(3))
                    else:
                        if mask[i]:
                            col = tuple(v * (1.0 - look.shadow) for v in col)
                        if look.fog > 0:
                            dist = 1.0 / zbuf[i]
                            fo = 1.0 - math.exp(-dist * look.fog)
                            col = tuple(col[k] + (look.fog_colour[k] - col[k]) * fo for k in range(3))
                    acc[0] += col[0]
                    acc[1] += col[1]
                    acc[2] += col[2]
                    alpha += 1.0
            if alpha > 0:
                srgb = to_srgb(tuple(v / alpha for v in acc))
            else:
                srgb = (0.0, 0.0, 0.0)
            a = alpha / (ss * ss)
            row += bytes([int(round(srgb[0] * 255)), int(round(srgb[1] * 255)), int(round(srgb[2] * 255)),
                          int(round(a * 255))])
        rows.append(row)
    return rows

