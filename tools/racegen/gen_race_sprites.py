#!/usr/bin/env python3
"""Writes the versus pictures into content/sprites/: the eleven country flags (named as the
matchmaking screen's country table names them), six driver avatars and eight rank badges.
Simple generated shapes, standard library only; the interface art replaces them later.

    python3 tools/racegen/gen_race_sprites.py
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "sprites")

RED, WHITE, GREEN, BLUE = (200, 30, 45), (245, 245, 245), (20, 120, 60), (30, 60, 150)
YELLOW, BLACK, ORANGE, SKY = (250, 205, 30), (20, 20, 20), (240, 140, 30), (90, 160, 230)


def png(path, w, h, pixel):
    rows = []
    for y in range(h):
        row = bytearray(b"\x00")
        for x in range(w):
            row += bytes(pixel(x / w, y / h))
        rows.append(bytes(row))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(b"".join(rows), 9)))
        f.write(chunk(b"IEND", b""))


def rgba(c, a=255):
    return (c[0], c[1], c[2], a)


def h_bands(*colours):
    return lambda u, v: rgba(colours[min(int(v * len(colours)), len(colours) - 1)])


def v_bands(*colours):
    return lambda u, v: rgba(colours[min(int(u * len(colours)), len(colours) - 1)])


def with_disc(base, cx, cy, r, colour):
    def f(u, v):
        if (u - cx) ** 2 + ((v - cy) * 0.66) ** 2 < r * r:
            return rgba(colour)
        return base(u, v)
    return f


def with_box(base, x0, y0, x1, y1, colour):
    def f(u, v):
        if x0 <= u < x1 and y0 <= v < y1:
            return rgba(colour)
        return base(u, v)
    return f


# Stylised flags of the country table, 96 x 64.
FLAGS = {
    "America": with_box(h_bands(RED, WHITE, RED, WHITE, RED, WHITE, RED), 0, 0, 0.42, 0.54, BLUE),
    "Pakistan": with_disc(v_bands(WHITE, GREEN, GREEN, GREEN), 0.62, 0.5, 0.17, WHITE),
    "India": with_disc(h_bands(ORANGE, WHITE, GREEN), 0.5, 0.5, 0.08, BLUE),
    "Canada": with_box(v_bands(RED, WHITE, WHITE, RED), 0.42, 0.3, 0.58, 0.7, RED),
    "UAE": with_box(h_bands(GREEN, WHITE, BLACK), 0, 0, 0.25, 1, RED),
    "Russia": h_bands(WHITE, BLUE, RED),
    "France": v_bands(BLUE, WHITE, RED),
    "Iraq": with_box(h_bands(RED, WHITE, BLACK), 0.4, 0.42, 0.6, 0.58, GREEN),
    "Malaysia": with_box(h_bands(RED, WHITE, RED, WHITE, RED, WHITE), 0, 0, 0.5, 0.5, BLUE),
    "Brazil": with_disc(h_bands(GREEN), 0.5, 0.5, 0.22, YELLOW),
    "Turkey": with_disc(with_disc(h_bands(RED), 0.4, 0.5, 0.2, WHITE), 0.46, 0.5, 0.16, RED),
}


def avatar(k):
    """A driver in a helmet: a round face on a coloured disc."""
    shirt = [(220, 70, 60), (60, 120, 220), (60, 170, 90), (240, 170, 40), (150, 80, 200), (60, 60, 70)][k]
    skin = [(240, 200, 160), (200, 150, 110), (150, 100, 70), (230, 185, 150), (180, 130, 90), (245, 210, 175)][k]
    visor = (30, 35, 45)

    def f(u, v):
        x, y = u - 0.5, v - 0.5
        r = math.hypot(x, y)
        if r > 0.5:
            return (0, 0, 0, 0)
        if math.hypot(x, y - 0.05) < 0.26:
            if -0.06 < y - 0.0 < 0.04 and abs(x) < 0.2:
                return rgba(visor)
            return rgba(skin)
        if math.hypot(x, y - 0.02) < 0.33 and y < 0.05:
            return rgba(shirt)  # helmet
        if y > 0.25:
            return rgba(tuple(int(c * 0.8) for c in shirt))
        return rgba((235, 238, 242))
    return f


def rank(n):
    """A shield with n + 1 chevrons."""
    metal = [(176, 141, 87), (176, 141, 87), (192, 192, 200), (192, 192, 200), (245, 197, 66), (245, 197, 66),
             (110, 200, 230), (230, 90, 200)][n]

    def f(u, v):
        x = abs(u - 0.5)
        inside = v > 0.05 and (v < 0.6 and x < 0.4 or v >= 0.6 and x < 0.4 * (1 - (v - 0.6) / 0.4))
        if not inside:
            return (0, 0, 0, 0)
        for c in range(n + 1):
            y0 = 0.15 + c * 0.09
            if 0 <= v - (y0 + x * 0.4) < 0.045 and x < 0.3:
                return rgba(WHITE)
        return rgba(metal)
    return f


def generate(out_dir=OUT):
    """Writes the flags, avatars and rank badges into out_dir; returns the paths."""
    os.makedirs(out_dir, exist_ok=True)
    written = []
    for name, f in FLAGS.items():
        written.append(os.path.join(out_dir, name + ".png"))
        png(written[-1], 96, 64, f)
    for k in range(6):
        written.append(os.path.join(out_dir, "avatar_%d.png" % k))
        png(written[-1], 128, 128, avatar(k))
    for n in range(8):
        written.append(os.path.join(out_dir, "rank_%d.png" % n))
        png(written[-1], 96, 96, rank(n))
    return written


def main():
    generate()
    print("wrote %d flags, 6 avatars, 8 rank badges" % len(FLAGS))


if __name__ == "__main__":
    main()
