"""Tiling ground textures (content/textures/<name>.png): fractal value noise on lattices whose
periods divide the picture, so every texture repeats without a seam, coloured per surface."""
import math
import os

from mesh import Rand
from png import write_png


def lattice(period, seed):
    r = Rand(seed)
    return [[r.next() for _ in range(period)] for _ in range(period)]


def noise_field(size, octaves, seed, base_period=4):
    """size x size floats in 0..1: octaves of smoothly interpolated lattices, each twice as fine."""
    field = [[0.0] * size for _ in range(size)]
    total = 0.0
    amp = 1.0
    for o in range(octaves):
        period = base_period << o
        if period > size:
            break
        grid = lattice(period, seed * 31 + o)
        cell = size / period
        # Per-axis lattice index and smoothed weight, computed once per row / column.
        axis = []
        for i in range(size):
            f = i / cell
            i0 = int(f) % period
            t = f - int(f)
            t = t * t * (3 - 2 * t)
            axis.append((i0, (i0 + 1) % period, t))
        for y in range(size):
            y0, y1, ty = axis[y]
            g0, g1 = grid[y0], grid[y1]
            row = field[y]
            for x in range(size):
                x0, x1, tx = axis[x]
                a = g0[x0] + (g0[x1] - g0[x0]) * tx
                b = g1[x0] + (g1[x1] - g1[x0]) * tx
                row[x] += amp * (a + (b - a) * ty)
        total += amp
        amp *= 0.55
    for row in field:
        for x in range(size):
            row[x] /= total
    return field


def clamp8(v):
    return max(0, min(255, int(v * 255 + 0.5)))


def paint(size, fn):
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            r, g, b = fn(x, y)
            row += bytes((clamp8(r), clamp8(g), clamp8(b)))
        rows.append(row)
    return rows


def mix(a, b, t):
    return tuple(a[k] + (b[k] - a[k]) * t for k in range(3))


def asphalt(size):
    big = noise_field(size, 3, 1, 4)
    fine = noise_field(size, 2, 2, 128)
    grit = Rand(3)
    dots = [[grit.next() for _ in range(size)] for _ in range(size)]

    def px(x, y):
        v = 0.27 + (big[y][x] - 0.5) * 0.08 + (fine[y][x] - 0.5) * 0.09
        d = dots[y][x]
        if d > 0.985:
            v += 0.12
        elif d < 0.015:
            v -= 0.07
        return (v, v * 1.0, v * 1.04)
    return paint(size, px)


def concrete(size):
    big = noise_field(size, 4, 11, 4)
    fine = noise_field(size, 2, 12, 128)

    def px(x, y):
        v = 0.64 + (big[y][x] - 0.5) * 0.14 + (fine[y][x] - 0.5) * 0.07
        # Slab joints at the tile edges and through the middle.
        if x % (size // 2) < 2 or y % (size // 2) < 2:
            v *= 0.62
        return (v, v * 0.99, v * 0.95)
    return paint(size, px)


def dirt(size):
    big = noise_field(size, 4, 21, 4)
    fine = noise_field(size, 3, 22, 64)
    grit = Rand(23)
    dark, light = (0.36, 0.26, 0.16), (0.6, 0.46, 0.3)

    def px(x, y):
        t = big[y][x] * 0.7 + fine[y][x] * 0.3
        c = mix(dark, light, max(0.0, min(1.0, (t - 0.3) * 1.8)))
        if grit.next() > 0.992:
            c = mix(c, (0.7, 0.66, 0.6), 0.6)
        return c
    return paint(size, px)


def mud(size):
    big = noise_field(size, 4, 31, 4)
    # Tyre ruts and streaks run along the texture's v direction (the way vehicles drive).
    streak = noise_field(size, 3, 32, 8)
    dark, wet = (0.2, 0.13, 0.07), (0.36, 0.25, 0.14)

    def px(x, y):
        s = streak[(y // 8) % size][x]
        t = big[y][x] * 0.6 + s * 0.4
        c = mix(dark, wet, max(0.0, min(1.0, (t - 0.35) * 2.0)))
        for rut in (0.3, 0.7):
            d = abs(x / size - rut)
            if d < 0.05:
                c = mix(c, (0.14, 0.09, 0.05), (1 - d / 0.05) * 0.6)
        return c
    return paint(size, px)


def grass(size):
    big = noise_field(size, 4, 41, 4)
    fine = noise_field(size, 2, 42, 128)
    blades = Rand(43)
    dry, lush, deep = (0.5, 0.52, 0.26), (0.3, 0.5, 0.18), (0.18, 0.36, 0.12)

    def px(x, y):
        t = big[y][x]
        c = mix(deep, lush, min(1.0, t * 1.6)) if t < 0.62 else mix(lush, dry, (t - 0.62) * 2.2)
        f = (fine[y][x] - 0.5) * 0.18
        c = (c[0] * (1 + f), c[1] * (1 + f), c[2] * (1 + f))
        if blades.next() > 0.97:
            c = mix(c, (0.55, 0.68, 0.3), 0.5)
        return c
    return paint(size, px)


def water(size):
    a = noise_field(size, 3, 51, 4)
    b = noise_field(size, 2, 52, 16)
    deep, shallow = (0.08, 0.26, 0.4), (0.24, 0.5, 0.62)

    def px(x, y):
        t = a[y][x] * 0.6 + b[y][x] * 0.4
        c = mix(deep, shallow, t)
        # Bright ripple crests.
        ripple = 0.5 + 0.5 * math.sin((b[y][x] * 9.0 + a[y][x] * 5.0) * math.pi)
        if ripple > 0.93:
            c = mix(c, (0.75, 0.88, 0.95), (ripple - 0.93) * 8)
        return c
    return paint(size, px)


def planks(size):
    grain = noise_field(size, 3, 61, 4)
    plank_count = 8
    tone = Rand(62)
    tones = [tone.range(0.85, 1.1) for _ in range(plank_count)]

    def px(x, y):
        p = (y * plank_count) // size
        g = grain[(y * 4) % size][x]
        base = (0.55, 0.39, 0.23)
        v = tones[p] * (0.85 + g * 0.3)
        c = (base[0] * v, base[1] * v, base[2] * v)
        if (y * plank_count) % size < plank_count * 2:
            c = (c[0] * 0.45, c[1] * 0.45, c[2] * 0.45)
        return c
    return paint(size, px)


def checker(size):
    cells = 4

    def px(x, y):
        on = ((x * cells // size) + (y * cells // size)) % 2
        v = 0.95 if on else 0.08
        return (v, v, v)
    return paint(size, px)


def kerb(size):
    def px(x, y):
        on = (y * 2 // size) % 2
        return (0.85, 0.12, 0.1) if on else (0.93, 0.93, 0.9)
    return paint(size, px)


def facade(size):
    """One bay of a city building's wall, a storey high: a window with its frame and sill on a
    light render; the level tints it per building. Its corner is plain wall (roofs use it)."""
    n = noise_field(size, 3, 71, base_period=8)

    def px(x, y):
        u, v = x / size, y / size
        wall = 0.8 + 0.08 * n[y][x]
        c = (wall, wall * 0.98, wall * 0.95)
        if 0.2 <= u <= 0.8 and 0.22 <= v <= 0.78:
            if u < 0.24 or u > 0.76 or v < 0.26 or v > 0.74 or abs(u - 0.5) < 0.015:
                return (0.93, 0.93, 0.92)  # frame and mullion
            glass = 0.16 + 0.22 * (1 - v) + 0.05 * n[y][x]
            return (glass * 0.8, glass * 0.9, glass * 1.15)
        if 0.17 <= u <= 0.83 and 0.78 < v <= 0.82:
            return (0.62, 0.6, 0.58)  # sill
        return c
    return paint(size, px)


def arrows(size):
    """Direction markings: two yellow chevrons pointing along +u (to the right of the picture) on
    worn asphalt; laid on the road and scrolled along, they move the way to go."""
    n = noise_field(size, 3, 81, base_period=8)

    def px(x, y):
        u, v = (x + 0.5) / size, (y + 0.5) / size
        g = 0.2 + 0.05 * n[y][x]
        base = (g, g * 1.02, g * 1.06)
        # Each half of the picture holds a chevron: a V opening to the left.
        local = (u * 2) % 1.0
        d = abs(v - 0.5)
        arm = local - (0.55 - d * 0.7)
        if 0.0 <= arm <= 0.18 and d < 0.36:
            return (0.96, 0.78, 0.14)
        return base
    return paint(size, px)


TEXTURES = {
    "asphalt": (asphalt, 512),
    "concrete": (concrete, 512),
    "dirt": (dirt, 512),
    "mud": (mud, 512),
    "grass": (grass, 512),
    "water": (water, 256),
    "planks": (planks, 256),
    "checker": (checker, 64),
    "kerb": (kerb, 64),
    "facade": (facade, 256),
    "arrows": (arrows, 128),
}


def generate(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    written = []
    for name in sorted(TEXTURES):
        fn, size = TEXTURES[name]
        path = os.path.join(out_dir, name + ".png")
        write_png(path, size, size, fn(size))
        written.append((path, size))
    return written
