"""The ground of the off-road and trolley levels: one height grid per level, a valley the track
runs along between banks and wooded hills. The hills away from the track are the same on every
level (the scenery's trees, bushes and rocks stand on them, see props.py); each level keeps
flat only what its own track needs, and the banks rise steeply from there, so the track is the
way through.

The grid covers x from -48 to 48 and z from -60 to 360 (the scenery's length), 3 m apart: 33 x
141 heights, row-major with rows along z, as HeightFieldCollider and HeightFieldRenderer read
them. Past its edges the heights come down to the flat ground the rest of the world stands on.
"""
import math

SPACING = 3.0
COLUMNS = 33
ROWS = 141
X0 = -0.5 * (COLUMNS - 1) * SPACING   # -48
Z0 = -60.0
CENTER_Z = Z0 + 0.5 * (ROWS - 1) * SPACING  # 150
Z1 = Z0 + (ROWS - 1) * SPACING  # 360

BANK = 2.6   # metres the banks rise above the track before the hills begin
RISE = 4.0   # metres from the edge of what the track keeps flat to the top of the bank
LIFT = 0.005  # the grid's object stands this far above the flat ground under it (as the old lawn's top did)


def smooth(e0, e1, v):
    t = min(1.0, max(0.0, (v - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def hills(x, z):
    """Rolling hills along both sides, 0 to about 3.4 m over the bank."""
    ax = abs(x)
    h = 1.5 + 0.9 * math.sin(0.061 * z + 0.9 + 0.02 * x) * math.cos(0.083 * x) + 0.6 * math.sin(0.13 * z - 0.05 * x + 2.0)
    return max(0.0, h + 0.05 * max(0.0, ax - 20.0))


def outer(x, z):
    """The height away from any track: bank plus hills, down to 0 at the grid's edges."""
    edge = smooth(48.0, 38.0, abs(x)) * smooth(Z0, Z0 + 15.0, z) * smooth(Z1, Z1 - 15.0, z)
    return edge * (BANK + hills(x, z))


def _seg_dist(px, pz, a, b):
    ax, az = a
    bx, bz = b
    dx, dz = bx - ax, bz - az
    ll = dx * dx + dz * dz
    t = 0.0 if ll == 0 else max(0.0, min(1.0, ((px - ax) * dx + (pz - az) * dz) / ll))
    return math.hypot(px - (ax + t * dx), pz - (az + t * dz))


def _rect_dist(px, pz, r):
    cx, cz, hx, hz = r
    dx = max(0.0, abs(px - cx) - hx)
    dz = max(0.0, abs(pz - cz) - hz)
    return math.hypot(dx, dz)


def level_heights(path, half_width, rects=()):
    """The grid of one level: flat within `half_width` of the polyline `path` ((x, z) points)
    and inside each of `rects` ((centre x, centre z, half x, half z)), rising over RISE metres to
    the banks and the hills beyond. Heights in centimetres' steps."""
    segs = list(zip(path, path[1:])) or [(path[0], path[0])]
    out = []
    for j in range(ROWS):
        z = Z0 + j * SPACING
        near = [s for s in segs if min(s[0][1], s[1][1]) - half_width - RISE <= z <= max(s[0][1], s[1][1]) + half_width + RISE]
        near_rects = [r for r in rects if abs(z - r[1]) <= r[3] + RISE]
        for i in range(COLUMNS):
            x = X0 + i * SPACING
            d = min([_seg_dist(x, z, a, b) - half_width for a, b in near] +
                    [_rect_dist(x, z, r) for r in near_rects] + [1e9])
            h = outer(x, z) * smooth(0.0, RISE, d)
            out.append(round(h, 2))
    return out


def height_at(heights, x, z):
    """The grid's height at a point (as the physics layer sees it: two triangles a cell), 0 off
    the grid."""
    fx = (x - X0) / SPACING
    fz = (z - Z0) / SPACING
    i, j = int(math.floor(fx)), int(math.floor(fz))
    if i < 0 or j < 0 or i >= COLUMNS - 1 or j >= ROWS - 1:
        return 0.0
    u, v = fx - i, fz - j

    def h(a, b):
        return heights[(j + b) * COLUMNS + i + a]
    # Bilinear is close enough for placing things on it.
    return (h(0, 0) * (1 - u) * (1 - v) + h(1, 0) * u * (1 - v) + h(0, 1) * (1 - u) * v + h(1, 1) * u * v)
