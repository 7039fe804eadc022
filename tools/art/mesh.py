"""Triangle meshes for the art generator, built in the game's coordinates (x right, y up, z
forward, left-handed). Every face is flat-shaded and wound so that cross(b - a, c - a) points out
of the surface; gltf.py mirrors x on the way out, so glTF viewers see the same shapes.

A Mesh keeps one triangle list per material name; a Model is a list of named nodes (each a Mesh
and a translation) plus the materials they use."""
import math


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def norm(a):
    n = math.sqrt(dot(a, a))
    return (a[0] / n, a[1] / n, a[2] / n) if n > 1e-12 else (0.0, 1.0, 0.0)


def centroid(pts):
    n = float(len(pts))
    return (sum(p[0] for p in pts) / n, sum(p[1] for p in pts) / n, sum(p[2] for p in pts) / n)


def rot_y(p, deg):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return (p[0] * c + p[2] * s, p[1], -p[0] * s + p[2] * c)


def rot_x(p, deg):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return (p[0], p[1] * c - p[2] * s, p[1] * s + p[2] * c)


def rot_z(p, deg):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return (p[0] * c - p[1] * s, p[0] * s + p[1] * c, p[2])


class Mesh:
    def __init__(self):
        self.tris = {}  # material -> [(a, b, c)]

    def tri(self, mat, a, b, c, outward=None):
        """One triangle; with `outward` it is turned to face that way."""
        if outward is not None and dot(cross(sub(b, a), sub(c, a)), outward) < 0:
            b, c = c, b
        self.tris.setdefault(mat, []).append((a, b, c))

    def poly(self, mat, pts, outward=None):
        """A convex planar polygon as a fan."""
        for k in range(1, len(pts) - 1):
            self.tri(mat, pts[0], pts[k], pts[k + 1], outward)

    def convex(self, mat, faces):
        """A closed convex solid given as faces (point lists): each faces away from the centre."""
        c = centroid([p for f in faces for p in f])
        for f in faces:
            self.poly(mat, f, sub(centroid(f), c))

    def merge(self, other, transform=None):
        for mat, tris in other.tris.items():
            for t in tris:
                self.tris.setdefault(mat, []).append(tuple(transform(p) for p in t) if transform else t)
        return self

    def transformed(self, fn):
        return Mesh().merge(self, fn)

    def count(self):
        return sum(len(t) for t in self.tris.values())

    # ---- solids ----

    def box(self, mat, center, size, yaw=0.0, taper=0.0, bottom=True):
        """A box; `taper` narrows the top face in x and z by that many metres each side. Without
        `bottom` the face underneath is left out (a box standing on the ground never shows it)."""
        cx, cy, cz = center
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        tx, tz = max(0.0, hx - taper), max(0.0, hz - taper)
        bot = [(-hx, -hy, -hz), (hx, -hy, -hz), (hx, -hy, hz), (-hx, -hy, hz)]
        top = [(-tx, hy, -tz), (tx, hy, -tz), (tx, hy, tz), (-tx, hy, tz)]
        place = lambda p: add(rot_y(p, yaw), (cx, cy, cz))  # noqa: E731
        bot, top = [place(p) for p in bot], [place(p) for p in top]
        faces = ([bot] if bottom else []) + [top] + [[bot[k], bot[(k + 1) % 4], top[(k + 1) % 4], top[k]]
                                                     for k in range(4)]
        self.convex(mat, faces)
        return self

    def prism(self, mat, profile, x0, x1, inset_top=0.0, y_split=None):
        """A profile in the (z, y) plane extruded from x0 to x1. The profile is a convex polygon;
        with `inset_top` points above `y_split` move inwards by that much on both sides (a
        cabin whose sides lean in)."""
        def side(x, sign):
            pts = []
            for z, y in profile:
                dx = inset_top if (y_split is not None and y > y_split + 1e-6) else 0.0
                pts.append((x - sign * dx, y, z))
            return pts
        left, right = side(x0, -1), side(x1, 1)
        faces = [left, right]
        n = len(profile)
        for k in range(n):
            j = (k + 1) % n
            faces.append([left[k], left[j], right[j], right[k]])
        self.convex(mat, faces)
        return left, right

    def extrude(self, mat, profile, x0, x1):
        """Any simple profile (z, y) - arches cut in, say - extruded from x0 to x1."""
        area = 0.0
        n = len(profile)
        for k in range(n):
            z0, y0 = profile[k]
            z1, y1 = profile[(k + 1) % n]
            area += z0 * y1 - z1 * y0
        ccw = area > 0
        for tri in ear_clip(profile):
            a, b, c = [profile[i] for i in tri]
            self.tri(mat, (x1, a[1], a[0]), (x1, b[1], b[0]), (x1, c[1], c[0]), (1, 0, 0))
            self.tri(mat, (x0, a[1], a[0]), (x0, b[1], b[0]), (x0, c[1], c[0]), (-1, 0, 0))
        for k in range(n):
            z0, y0 = profile[k]
            z1, y1 = profile[(k + 1) % n]
            # Outward normal of the edge in the (z, y) plane.
            ez, ey = z1 - z0, y1 - y0
            out = (0.0, -ez, ey) if ccw else (0.0, ez, -ey)
            quad = [(x0, y0, z0), (x1, y0, z0), (x1, y1, z1), (x0, y1, z1)]
            self.poly(mat, quad, out)

    def cylinder(self, mat, center, radius, length, axis="y", segments=12, radius2=None, caps=True):
        """A cylinder (or a cone frustum with radius2) around an axis through `center`. `caps` is
        True (both ends), False, "start" (the end towards -axis) or "end" (the end towards +axis)."""
        r2 = radius if radius2 is None else radius2
        ring0, ring1 = [], []
        for k in range(segments):
            a = 2 * math.pi * (k + 0.5) / segments
            ring0.append((math.cos(a) * radius, -length / 2, math.sin(a) * radius))
            ring1.append((math.cos(a) * r2, length / 2, math.sin(a) * r2))

        def place(p):
            if axis == "x":
                p = (p[1], p[0], p[2])
            elif axis == "z":
                p = (p[0], p[2], p[1])
            return add(p, center)
        ring0, ring1 = [place(p) for p in ring0], [place(p) for p in ring1]
        c0, c1 = centroid(ring0), centroid(ring1)
        axis_v = norm(sub(c1, c0))
        for k in range(segments):
            j = (k + 1) % segments
            quad = [ring0[k], ring0[j], ring1[j], ring1[k]]
            mid = centroid(quad)
            along = dot(sub(mid, c0), axis_v)
            out = sub(mid, add(c0, mul(axis_v, along)))
            if r2 < 1e-6:
                self.tri(mat, ring0[k], ring0[j], c1, out)
            else:
                self.poly(mat, quad, out)
        if caps is True or caps == "start":
            self.poly(mat, ring0, mul(axis_v, -1))
        if (caps is True or caps == "end") and r2 > 1e-6:
            self.poly(mat, ring1, axis_v)
        return self

    def blob(self, mat, center, radii, seed=0, rings=4, segments=7, jitter=0.12):
        """A lumpy low-poly ellipsoid (rocks, bushes, tree crowns)."""
        rnd = Rand(seed)
        pts = [[None] * segments for _ in range(rings + 1)]
        for i in range(rings + 1):
            phi = math.pi * i / rings
            for k in range(segments):
                th = 2 * math.pi * (k + 0.5 * (i % 2)) / segments
                j = 1 + (rnd.next() - 0.5) * 2 * jitter if 0 < i < rings else 1
                pts[i][k] = (center[0] + radii[0] * math.sin(phi) * math.cos(th) * j,
                             center[1] + radii[1] * math.cos(phi) * j,
                             center[2] + radii[2] * math.sin(phi) * math.sin(th) * j)
        for i in range(rings):
            for k in range(segments):
                j = (k + 1) % segments
                a, b, c, d = pts[i][k], pts[i][j], pts[i + 1][j], pts[i + 1][k]
                for tri in ((a, b, c), (a, c, d)):
                    if len({tri[0], tri[1], tri[2]}) < 3:
                        continue
                    self.tri(mat, *tri, outward=sub(centroid(tri), center))
        return self


def ear_clip(poly):
    """Triangles (index triples) of a simple polygon in 2D."""
    n = len(poly)
    area = sum(poly[k][0] * poly[(k + 1) % n][1] - poly[(k + 1) % n][0] * poly[k][1] for k in range(n))
    idx = list(range(n)) if area > 0 else list(reversed(range(n)))

    def cross2(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    def inside(p, a, b, c):
        return cross2(a, b, p) >= 0 and cross2(b, c, p) >= 0 and cross2(c, a, p) >= 0

    out = []
    guard = 0
    while len(idx) > 3 and guard < 10000:
        guard += 1
        for k in range(len(idx)):
            i0, i1, i2 = idx[k - 1], idx[k], idx[(k + 1) % len(idx)]
            a, b, c = poly[i0], poly[i1], poly[i2]
            if cross2(a, b, c) <= 1e-12:
                continue
            if any(inside(poly[j], a, b, c) for j in idx if j not in (i0, i1, i2)):
                continue
            out.append((i0, i1, i2))
            idx.pop(k)
            break
        else:
            break
    if len(idx) == 3:
        out.append(tuple(idx))
    return out


class Rand:
    """A small deterministic generator (the same numbers on every machine and Python)."""

    def __init__(self, seed):
        self.s = (seed * 2654435761 + 12345) & 0xFFFFFFFF or 1

    def next(self):
        # xorshift32
        s = self.s
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.s = s
        return s / 4294967296.0

    def range(self, a, b):
        return a + (b - a) * self.next()


class Model:
    def __init__(self, materials):
        self.materials = materials  # name -> dict(color=(r,g,b) sRGB, rough=, metal=, emissive=)
        self.nodes = []  # (name, Mesh, translation)

    def node(self, name, mesh, translation=(0.0, 0.0, 0.0)):
        self.nodes.append((name, mesh, translation))
        return mesh

    def count(self):
        return sum(m.count() for _, m, _ in self.nodes)
