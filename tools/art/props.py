"""Prop models for the levels (content/models/props/<name>.glb) and each mode's scenery: the
trees, bushes, rocks, buildings and lamp posts around a level, merged into a few nodes so a
whole backdrop costs a handful of draw calls."""
import math
import os

import terrain
from mesh import Mesh, Model, Rand, add, rot_y

MATS = {
    "orange": dict(color=(1.0, 0.42, 0.05), rough=0.5),
    "white": dict(color=(0.95, 0.95, 0.93), rough=0.5),
    "red": dict(color=(0.85, 0.12, 0.08), rough=0.5),
    "black": dict(color=(0.08, 0.08, 0.09), rough=0.9),
    "concrete": dict(color=(0.66, 0.65, 0.62), rough=0.9),
    "concrete_dark": dict(color=(0.48, 0.47, 0.45), rough=0.9),
    "wood": dict(color=(0.56, 0.4, 0.24), rough=0.9),
    "wood_dark": dict(color=(0.38, 0.26, 0.15), rough=0.9),
    "bark": dict(color=(0.33, 0.23, 0.15), rough=1.0),
    "log_end": dict(color=(0.78, 0.62, 0.4), rough=0.9),
    "rock": dict(color=(0.5, 0.48, 0.45), rough=0.95),
    "rock_dark": dict(color=(0.38, 0.36, 0.34), rough=0.95),
    "leaf": dict(color=(0.24, 0.45, 0.17), rough=0.9),
    "leaf_dark": dict(color=(0.15, 0.33, 0.14), rough=0.9),
    "leaf_light": dict(color=(0.42, 0.56, 0.2), rough=0.9),
    "pine": dict(color=(0.12, 0.3, 0.18), rough=0.9),
    "metal": dict(color=(0.55, 0.57, 0.6), rough=0.4, metal=0.8),
    "metal_dark": dict(color=(0.25, 0.26, 0.28), rough=0.5, metal=0.6),
    "lamp": dict(color=(1.0, 0.95, 0.8), rough=0.3, emissive=(0.9, 0.85, 0.65)),
    "wall": dict(color=(0.78, 0.74, 0.66), rough=0.9),
    "wall_b": dict(color=(0.62, 0.66, 0.72), rough=0.9),
    "wall_c": dict(color=(0.72, 0.52, 0.42), rough=0.9),
    "window": dict(color=(0.16, 0.22, 0.3), rough=0.1),
    "roof": dict(color=(0.3, 0.3, 0.32), rough=0.9),
    "hill": dict(color=(0.3, 0.42, 0.22), rough=1.0),
    "hill_far": dict(color=(0.42, 0.5, 0.46), rough=1.0),
    "grass_tuft": dict(color=(0.36, 0.52, 0.2), rough=1.0),
    "paint": dict(color=(0.9, 0.9, 0.9), rough=0.5),
    "lens_red": dict(color=(0.9, 0.1, 0.08), rough=0.2, emissive=(0.35, 0.02, 0.02)),
    "lens_blue": dict(color=(0.1, 0.25, 0.95), rough=0.2, emissive=(0.02, 0.06, 0.35)),
    "lens_amber": dict(color=(1.0, 0.62, 0.1), rough=0.2, emissive=(0.6, 0.32, 0.03)),
    "sign_red": dict(color=(0.85, 0.08, 0.06), rough=0.5, emissive=(0.5, 0.05, 0.04)),
    "sign_white": dict(color=(0.97, 0.97, 0.95), rough=0.5, emissive=(0.7, 0.7, 0.68)),
    # The race's grandstands: seats, the crowd's shirts and faces, the stands' banners.
    "seat_blue": dict(color=(0.16, 0.34, 0.7), rough=0.6),
    "seat_red": dict(color=(0.72, 0.16, 0.14), rough=0.6),
    "shirt_red": dict(color=(0.85, 0.2, 0.18), rough=0.9),
    "shirt_blue": dict(color=(0.2, 0.4, 0.82), rough=0.9),
    "shirt_yellow": dict(color=(0.95, 0.78, 0.2), rough=0.9),
    "shirt_white": dict(color=(0.92, 0.92, 0.9), rough=0.9),
    "shirt_green": dict(color=(0.22, 0.6, 0.32), rough=0.9),
    "skin_light": dict(color=(0.93, 0.76, 0.6), rough=0.8),
    "skin_mid": dict(color=(0.76, 0.55, 0.38), rough=0.8),
    "skin_dark": dict(color=(0.45, 0.3, 0.2), rough=0.8),
}


def cone():
    m = Mesh()
    m.box("black", (0, 0.02, 0), (0.5, 0.04, 0.5))
    m.cylinder("orange", (0, 0.2, 0), 0.19, 0.32, segments=12, radius2=0.13, caps=False)
    m.cylinder("white", (0, 0.44, 0), 0.13, 0.16, segments=12, radius2=0.09, caps=False)
    m.cylinder("orange", (0, 0.66, 0), 0.09, 0.28, segments=12, radius2=0.02)
    return m


def barrier(length=2.0):
    """A plastic road barrier, striped red and white, 1 m tall, centred."""
    m = Mesh()
    n = max(2, int(round(length / 0.5)))
    seg = length / n
    for k in range(n):
        x = -length / 2 + seg * (k + 0.5)
        m.box("red" if k % 2 == 0 else "white", (x, 0, 0), (seg, 1.0, 0.35), taper=0.08)
    m.box("black", (0, -0.47, 0), (length, 0.06, 0.4))
    return m


def crate():
    m = Mesh()
    m.box("wood", (0, 0, 0), (1.0, 1.0, 1.0))
    for s in (-1, 1):
        for axis in range(3):
            for t in (-0.44, 0.44):
                c = [0.0, 0.0, 0.0]
                size = [1.02, 1.02, 1.02]
                c[axis] = s * 0.5
                size[axis] = 0.03
                other = (axis + 1) % 3
                c[other] = t
                size[other] = 0.12
                m.box("wood_dark", tuple(c), tuple(size))
    return m


def log(length=6.5, radius=0.16):
    """A log lying along x, centred."""
    m = Mesh()
    m.cylinder("bark", (0, 0, 0), radius, length, axis="x", segments=9, caps=False)
    m.cylinder("log_end", (-length / 2, 0, 0), radius * 0.92, 0.02, axis="x", segments=9)
    m.cylinder("log_end", (length / 2, 0, 0), radius * 0.92, 0.02, axis="x", segments=9)
    return m


def rock(seed, size=(1.6, 1.4, 2.0)):
    m = Mesh()
    m.blob("rock", (0, 0, 0), (size[0] * 0.55, size[1] * 0.55, size[2] * 0.55), seed=seed, rings=4, segments=7,
           jitter=0.18)
    m.blob("rock_dark", (size[0] * 0.2, -size[1] * 0.25, size[2] * 0.15), (size[0] * 0.35, size[1] * 0.3, size[2] * 0.35),
           seed=seed + 7, rings=3, segments=6)
    return m


def pine(seed, h=7.0):
    r = Rand(seed)
    m = Mesh()
    # The trunk's ends are in the ground and in the lowest cone; the upper cones' bases are
    # inside the cones below them.
    m.cylinder("bark", (0, h * 0.12, 0), 0.16, h * 0.24, segments=6, caps=False)
    for k in range(3):
        y = h * (0.2 + 0.25 * k)
        rad = h * (0.27 - 0.06 * k) * r.range(0.9, 1.1)
        m.cylinder("pine", (0, y + h * 0.17, 0), rad, h * 0.36, segments=7, radius2=0.0, caps=k == 0)
    return m


def broadleaf(seed, h=6.0):
    r = Rand(seed)
    m = Mesh()
    m.cylinder("bark", (0, h * 0.25, 0), 0.18, h * 0.5, segments=6, caps=False)  # ends hidden
    mats = ["leaf", "leaf_dark", "leaf_light"]
    for k in range(3):
        c = (r.range(-0.6, 0.6), h * r.range(0.6, 0.8), r.range(-0.6, 0.6))
        rad = h * r.range(0.22, 0.3)
        m.blob(mats[k % 3], c, (rad, rad * 0.85, rad), seed=seed * 3 + k, rings=4, segments=7, jitter=0.15)
    return m


def bush(seed, s=1.0):
    r = Rand(seed)
    m = Mesh()
    for k in range(2):
        c = (r.range(-0.4, 0.4) * s, 0.35 * s, r.range(-0.4, 0.4) * s)
        m.blob("leaf" if k == 0 else "leaf_dark", c, (0.7 * s, 0.55 * s, 0.7 * s), seed=seed * 5 + k, rings=3,
               segments=6, jitter=0.2)
    return m


def fence(length=4.0, far_post=True):
    """Without `far_post` the post at +x is left out: in a row the neighbouring fence's post
    stands there."""
    m = Mesh()
    for x in (-length / 2, length / 2) if far_post else (-length / 2,):
        m.box("wood_dark", (x, 0.55, 0), (0.12, 1.1, 0.12), bottom=False)
    for y in (0.45, 0.85):
        m.box("wood", (0, y, 0), (length, 0.1, 0.05))
    return m


def lamp_post(h=6.0):
    m = Mesh()
    m.box("concrete_dark", (0, 0.15, 0), (0.45, 0.3, 0.45), bottom=False)
    m.cylinder("metal_dark", (0, h / 2, 0), 0.08, h, segments=8, caps="end")  # its foot is in the base
    m.box("metal_dark", (0, h - 0.05, 0.55), (0.1, 0.08, 1.1))
    m.box("metal_dark", (0, h - 0.12, 1.05), (0.3, 0.12, 0.5))
    m.box("lamp", (0, h - 0.19, 1.05), (0.24, 0.03, 0.42))
    return m


def building(w, h, d, wall, seed, facing=0):
    """A block with a grid of windows on the side that faces the street (-x when facing is -1,
    +x when 1, both when 0) and a roof edge; base at y = 0."""
    m = Mesh()
    m.box(wall, (0, h / 2, 0), (w, h, d), bottom=False)
    m.box("roof", (0, h + 0.15, 0), (w + 0.3, 0.3, d + 0.3))
    floors = max(1, int(h / 3.2))
    sides = [s for s in (-1, 1) if facing == 0 or s == facing]
    for side in sides:
        x = side * (w / 2 + 0.02)
        cols = max(1, int(d / 3.0))
        for f in range(floors):
            y = 1.8 + f * 3.2
            if y + 1.0 > h:
                break
            for c in range(cols):
                z = -d / 2 + (c + 0.5) * d / cols
                quad = [(x, y - 0.8, z - 0.75), (x, y - 0.8, z + 0.75), (x, y + 0.8, z + 0.75), (x, y + 0.8, z - 0.75)]
                m.poly("window", quad, (side, 0, 0))
    return m


def placed(mesh, pos, yaw=0.0, scale=1.0):
    return mesh.transformed(lambda p: add(rot_y((p[0] * scale, p[1] * scale, p[2] * scale), yaw), pos))


def offroad_scenery():
    """Woods along both sides of a track that runs from z = -30 to about z = 330 within
    |x| < 21, standing on the hills of the off-road ground (terrain.py) where they are on it,
    and hills behind them."""
    r = Rand(11)
    trees, bushes, rocks, hills = Mesh(), Mesh(), Mesh(), Mesh()
    # A little into the slope, so no root shows on the downhill side.
    def ground(x, z):
        return terrain.outer(x, z) - 0.15
    for k in range(150):
        side = -1 if k % 2 else 1
        x = side * r.range(24, 95)
        z = r.range(-60, 360)
        h = r.range(5.5, 10)
        t = pine(k, h) if r.next() < 0.55 else broadleaf(k, h * 0.8)
        trees.merge(placed(t, (x, ground(x, z), z), r.range(0, 360)))
    for k in range(260):
        side = -1 if k % 2 else 1
        x = side * r.range(24, 70)
        z = r.range(-50, 350)
        bushes.merge(placed(bush(k, r.range(0.6, 1.3)), (x, ground(x, z), z), r.range(0, 360)))
    for k in range(60):
        side = -1 if k % 2 else 1
        x = side * r.range(24, 80)
        z = r.range(-50, 350)
        rocks.merge(placed(rock(k + 100, (1.2, 0.9, 1.4)), (x, 0.2 + ground(x, z), z), r.range(0, 360),
                           r.range(0.5, 1.6)))
    for k in range(14):
        side = -1 if k % 2 else 1
        x = side * r.range(150, 230)
        z = -80 + k * 36 + r.range(-10, 10)
        hills.blob("hill_far", (x, -10, z), (r.range(50, 80), r.range(28, 50), r.range(40, 60)), seed=k + 300,
                   rings=5, segments=9, jitter=0.1)
    hills.blob("hill_far", (0, -20, 470), (220, 60, 60), seed=401, rings=5, segments=11, jitter=0.08)
    return [("Trees", trees), ("Bushes", bushes), ("Rocks", rocks), ("Hills", hills)]


def parking_scenery():
    """A lot with lamp posts along its kerbs (x = +-12.5), fences, a building edge behind each
    side and trees in planters."""
    r = Rand(21)
    b, posts, green = Mesh(), Mesh(), Mesh()
    z = -40.0
    k = 0
    while z < 220:
        w = r.range(18, 30)
        h = r.range(6, 11)
        for side in (-1, 1):
            d = r.range(14, 20)
            b.merge(placed(building(d, h, w - 1.5, ["wall", "wall_b", "wall_c"][(k + side) % 3], k, -side),
                           (side * (34 + d / 2), 0, z + w / 2)))
        z += w
        k += 1
    b.merge(placed(building(16, 9, 80, "wall_b", 99, -1), (0, 0, 240), 90))
    b.merge(placed(building(16, 8, 80, "wall", 98, -1), (0, 0, -60), -90))
    for k in range(12):
        z = -20 + k * 20
        for side in (-1, 1):
            posts.merge(placed(lamp_post(), (side * 14.0, 0, z), 90 if side > 0 else -90))
    for k in range(30):
        z = -30 + k * 8
        for side in (-1, 1):
            posts.merge(placed(fence(8.0, far_post=k == 0), (side * 24.0, 0, z), 90))
    for k in range(14):
        z = -10 + k * 17
        for side in (-1, 1):
            x = side * 19
            green.box("concrete", (x, 0.3, z), (1.6, 0.6, 1.6), bottom=False)
            green.merge(placed(broadleaf(k * 2 + side, 4.5), (x, 0.5, z), r.range(0, 360)))
    return [("Buildings", b), ("Posts", posts), ("Planters", green)]


def urban_scenery():
    """A street between rows of taller buildings with window grids, street lights along both
    pavements (x = +-12) and trees in planters."""
    r = Rand(31)
    b, posts = Mesh(), Mesh()
    z = -40.0
    k = 0
    while z < 260:
        w = r.range(12, 22)
        for side in (-1, 1):
            h = r.range(10, 26)
            d = r.range(12, 18)
            b.merge(placed(building(d, h, w - 1.0, ["wall_c", "wall", "wall_b"][(k * 2 + side) % 3], k, -side),
                           (side * (15 + d / 2), 0, z + w / 2)))
        z += w
        k += 1
    for k in range(14):
        z = -20 + k * 18
        for side in (-1, 1):
            posts.merge(placed(lamp_post(7), (side * 12.6, 0.25, z), 90 if side > 0 else -90))
            if k % 2:
                posts.box("concrete", (side * 12.4, 0.55, z + 9), (1.2, 0.6, 1.2), bottom=False)
                posts.merge(placed(broadleaf(k + side * 40, 4.0), (side * 12.4, 0.8, z + 9), r.range(0, 360)))
    return [("Buildings", b), ("Posts", posts)]


def light_bar():
    """An emergency light bar for a car roof, 1.2 m across: a dark base, a red lens on the left
    and a blue one on the right (the lights in the scene do the shining)."""
    m = Mesh()
    m.box("metal_dark", (0, 0.04, 0), (1.2, 0.08, 0.3), bottom=False)
    m.box("lens_red", (-0.33, 0.13, 0), (0.5, 0.1, 0.24), taper=0.02)
    m.box("lens_blue", (0.33, 0.13, 0), (0.5, 0.1, 0.24), taper=0.02)
    m.box("white", (0, 0.12, 0), (0.14, 0.08, 0.22))
    return m


def beacon():
    """A warning beacon on a barrier or a post: a short black base and an amber dome, 0.3 m tall."""
    m = Mesh()
    m.cylinder("black", (0, 0.04, 0), 0.09, 0.08, segments=8, caps="end")
    m.cylinder("lens_amber", (0, 0.15, 0), 0.08, 0.14, segments=8, radius2=0.05)
    return m


def hit_warning():
    """The hit-warning sign: a red-rimmed white triangle with a black exclamation mark, facing
    +z, 1.3 m across, centred."""
    m = Mesh()
    h = 1.13
    tri = [(-0.65, -h / 3), (0.65, -h / 3), (0.0, 2 * h / 3)]

    def face(pts, z, mat):
        m.poly(mat, [(x, y, z) for x, y in pts], (0, 0, 1))

    def inset(pts, d):
        c = (sum(p[0] for p in pts) / 3, sum(p[1] for p in pts) / 3)
        return [(c[0] + (p[0] - c[0]) * (1 - d), c[1] + (p[1] - c[1]) * (1 - d)) for p in pts]
    face(tri, 0.0, "sign_red")
    face(inset(tri, 0.22), 0.01, "sign_white")
    m.poly("sign_red", [(x, y, -0.02) for x, y in tri], (0, 0, -1))
    m.box("black", (0, 0.08, 0.025), (0.1, 0.34, 0.02), bottom=False)
    m.box("black", (0, -0.17, 0.025), (0.1, 0.1, 0.02), bottom=False)
    return m


STAND_LENGTH = 40.0  # each grandstand along z
SHIRTS = ["shirt_red", "shirt_blue", "shirt_yellow", "shirt_white", "shirt_green"]
SKINS = ["skin_light", "skin_mid", "skin_dark"]


def slab(m, mat, inner, outer, length, thickness):
    """A flat plate between two edges that run along z: `inner` and `outer` are (x, y) of its
    top corners, `length` its extent in z about 0, hanging `thickness` below its top."""
    (xi, yi), (xo, yo) = inner, outer
    hz = length / 2
    top = [(xi, yi, -hz), (xo, yo, -hz), (xo, yo, hz), (xi, yi, hz)]
    bot = [(x, y - thickness, z) for x, y, z in top]
    faces = [top, bot[::-1]] + [[bot[k], bot[(k + 1) % 4], top[(k + 1) % 4], top[k]] for k in range(4)]
    m.convex(mat, faces)


def grandstand(seed, side):
    """One grandstand of the drag strip, centred on z = 0, its front along x = side * 9.2: a
    parapet with a banner, six stepped tiers of benches with a seated crowd, a back wall, and a
    roof leaning out over the tiers on posts behind them. `side` -1 stands left of the strip."""
    r = Rand(seed)
    m = Mesh()
    L = STAND_LENGTH
    x0, tread, rise, tiers = 9.2, 1.1, 0.55, 6
    X = lambda x: side * x  # noqa: E731
    m.box("concrete", (X(x0 + 0.2), 0.6, 0), (0.4, 1.2, L), bottom=False)
    # The banner along the parapet's front, in panels of the stand's two colours.
    n = int(L // 4)
    for k in range(n):
        z = -L / 2 + 4 * (k + 0.5)
        m.box("seat_red" if (k + seed) % 2 else "paint", (X(x0 - 0.01), 0.75, z), (0.04, 0.7, 3.9), bottom=False)
    for i in range(tiers):
        x = x0 + 0.4 + tread * (i + 0.5)
        top = 1.2 + rise * (i + 1)
        m.box("concrete" if i % 2 else "concrete_dark", (X(x), top / 2, 0), (tread, top, L), bottom=False)
        bench_x = x + tread * 0.15
        m.box("seat_blue" if (i + seed) % 3 else "seat_red", (X(bench_x), top + 0.2, 0), (0.45, 0.4, L - 0.4))
        # The crowd: about three of five seats taken, one a metre.
        z = -L / 2 + 0.6
        while z < L / 2 - 0.5:
            if r.next() < 0.62:
                lean = r.range(-0.08, 0.08)
                m.box(SHIRTS[int(r.next() * len(SHIRTS))], (X(bench_x - 0.05), top + 0.72, z + lean),
                      (0.34, 0.62, 0.44), taper=0.05, bottom=False)
                m.box(SKINS[int(r.next() * len(SKINS))], (X(bench_x - 0.05), top + 1.17, z + lean),
                      (0.24, 0.26, 0.22), bottom=False)
            z += 1.0
    back = x0 + 0.4 + tread * tiers
    height = 1.2 + rise * tiers
    m.box("concrete_dark", (X(back + 0.15), (height + 2.2) / 2, 0), (0.3, height + 2.2, L), bottom=False)
    # The roof: from above the back wall out over the front row, rising towards the strip.
    slab(m, "roof", (X(back + 0.4), height + 3.4), (X(x0 + 0.2), height + 4.4), L + 1.0, 0.25)
    for k in range(6):
        z = -L / 2 + 2 + k * (L - 4) / 5
        m.cylinder("metal", (X(back + 0.3), (height + 3.5) / 2, z), 0.16, height + 3.5, segments=8)
    return m


def race_scenery():
    """The drag strip's surroundings: six grandstands each side of the strip (which runs along
    -Z from the start line at z = 0), 60 m apart from z = -30, and low hills far behind them."""
    stands, hills = Mesh(), Mesh()
    for k in range(6):
        for side in (-1, 1):
            stands.merge(placed(grandstand(k * 2 + (side > 0), side), (0, 0, -30 - 60 * k)))
    r = Rand(51)
    for k in range(12):
        side = -1 if k % 2 else 1
        hills.blob("hill_far", (side * r.range(150, 220), -12, 40 - k * 110 + r.range(-20, 20)),
                   (r.range(60, 90), r.range(30, 50), r.range(50, 70)), seed=k + 500, rings=5, segments=9,
                   jitter=0.1)
    return [("Stands", stands), ("Hills", hills)]


PROPS = {
    "cone": lambda: [("Cone", cone())],
    "barrier": lambda: [("Barrier", barrier())],
    "crate": lambda: [("Crate", crate())],
    "log": lambda: [("Log", log())],
    "rock": lambda: [("Rock", rock(5))],
    "pine": lambda: [("Tree", pine(3))],
    "tree": lambda: [("Tree", broadleaf(4))],
    "bush": lambda: [("Bush", bush(2))],
    "fence": lambda: [("Fence", fence())],
    "lamp_post": lambda: [("Lamp Post", lamp_post())],
    "light_bar": lambda: [("Light Bar", light_bar())],
    "beacon": lambda: [("Beacon", beacon())],
    "hit_warning": lambda: [("Sign", hit_warning())],
}

SCENERY = {
    "offroad": offroad_scenery,
    "parking": parking_scenery,
    "urban": urban_scenery,
    "race": race_scenery,
}


CHUNK = 40.0  # metres of scenery per node along z, each side apart: culled one by one


def chunks(name, mesh):
    """Splits a scenery mesh into nodes by side (x < 0 or not) and CHUNK-long stretches of z,
    each triangle going where its first corner lies."""
    cells = {}
    for mat, tris in mesh.tris.items():
        for t in tris:
            key = (0 if t[0][0] < 0 else 1, int((t[0][2] + 1000) // CHUNK))
            cells.setdefault(key, Mesh()).tris.setdefault(mat, []).append(t)
    return [("%s %s %d" % (name, "L" if side == 0 else "R", z), cells[(side, z)]) for side, z in sorted(cells)]


def generate(out_dir):
    from gltf import write_glb
    written = []
    for folder, table in (("props", PROPS), ("scenery", SCENERY)):
        os.makedirs(os.path.join(out_dir, folder), exist_ok=True)
        for name in sorted(table):
            model = Model(MATS)
            for node_name, mesh in table[name]():
                for chunk_name, part in (chunks(node_name, mesh) if folder == "scenery" else [(node_name, mesh)]):
                    model.node(chunk_name, part)
            path = os.path.join(out_dir, folder, name + ".glb")
            write_glb(path, model)
            written.append((path, model.count()))
    return written
