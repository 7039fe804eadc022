#!/usr/bin/env python3
"""Writes the versus pictures into content/sprites/: the eleven country flags (named as the
matchmaking screen's country table names them), six driver avatars and eight rank badges.
Simple generated shapes, standard library only; the avatars drawn with several samples a pixel,
so their edges are smooth.

    python3 tools/racegen/gen_race_sprites.py
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "sprites")

RED, WHITE, GREEN, BLUE = (200, 30, 45), (245, 245, 245), (20, 120, 60), (30, 60, 150)
YELLOW, BLACK, ORANGE, SKY = (250, 205, 30), (20, 20, 20), (240, 140, 30), (90, 160, 230)


def png(path, w, h, pixel, samples=1):
    """pixel(u, v) gives the colour at (u, v) in 0..1; with samples > 1 it is averaged over that
    many points a side within each pixel."""
    if samples > 1:
        pixel = supersampled(pixel, samples)
        at = lambda x, y: pixel(x / w, y / h, 1 / w, 1 / h)  # noqa: E731
    else:
        at = lambda x, y: pixel(x / w, y / h)  # noqa: E731
    rows = []
    for y in range(h):
        row = bytearray(b"\x00")
        for x in range(w):
            row += bytes(at(x, y))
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


AVATAR_SIDE = 256
AVATAR_SAMPLES = 4  # per pixel and axis: edges come out smooth


def supersampled(f, n=AVATAR_SAMPLES):
    """f averaged over an n x n grid inside each pixel, colours weighted by their alpha."""
    def g(u, v, du, dv):
        r = gg = b = a = 0.0
        for j in range(n):
            for i in range(n):
                c = f(u + (i + 0.5) / n * du, v + (j + 0.5) / n * dv)
                w = c[3] / 255.0
                r += c[0] * w
                gg += c[1] * w
                b += c[2] * w
                a += w
        if a <= 0:
            return (0, 0, 0, 0)
        return (int(r / a + 0.5), int(gg / a + 0.5), int(b / a + 0.5), int(a / (n * n) * 255 + 0.5))
    return g


def shade(c, k):
    return tuple(max(0, min(255, int(v * k))) for v in c)


def avatar(k):
    """A driver's portrait on a light disc: an open-face helmet in the driver's colour with its
    visor up, the face with eyes, brows and a smile, and the racing suit's shoulders and
    collar below."""
    suit = [(220, 70, 60), (60, 120, 220), (60, 170, 90), (240, 170, 40), (150, 80, 200), (60, 60, 70)][k]
    skin = [(240, 200, 160), (200, 150, 110), (150, 100, 70), (230, 185, 150), (180, 130, 90), (245, 210, 175)][k]
    eyes = [(60, 90, 150), (70, 50, 35), (40, 30, 25), (70, 110, 70), (60, 45, 30), (80, 100, 160)][k]
    back = (226, 232, 240)
    ink = (40, 34, 32)

    def ellipse(x, y, cx, cy, rx, ry):
        return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 < 1

    def f(u, v):
        x, y = u - 0.5, v - 0.5
        if math.hypot(x, y) > 0.49:
            return (0, 0, 0, 0)
        # Shoulders and collar.
        if y > 0.2 and ellipse(x, y, 0, 0.52, 0.42, 0.36):
            if abs(x) < 0.07 and y < 0.3:
                return rgba(shade(skin, 0.85))  # the neck
            if abs(x) < 0.11 and y < 0.33:
                return rgba(WHITE)  # the collar
            stripe = abs(abs(x) - 0.2) < 0.025
            return rgba(shade(suit, 1.15 if stripe else 0.9))
        face = ellipse(x, y, 0, 0.04, 0.2, 0.24)
        if face:
            # Eyes with a highlight, brows, a smile, a touch of colour on the cheeks.
            for side in (-1, 1):
                ex = side * 0.085
                if ellipse(x, y, ex, 0.0, 0.038, 0.045):
                    if ellipse(x, y, ex + 0.012, -0.014, 0.012, 0.012):
                        return rgba(WHITE)
                    if ellipse(x, y, ex, 0.004, 0.024, 0.03):
                        return rgba(eyes)
                    return rgba((250, 250, 250))
                if abs(y + 0.07 + 0.01 * (x - ex) * side * 10) < 0.011 and abs(x - ex) < 0.05:
                    return rgba(shade(ink, 1.2))
                if ellipse(x, y, side * 0.12, 0.09, 0.04, 0.025):
                    return rgba(shade(skin, 0.93) if k in (2, 4) else (min(255, skin[0] + 8), skin[1] - 18, skin[2] - 14))
            if abs(math.hypot(x, y - 0.07) - 0.09) < 0.012 and y > 0.12:
                return rgba((150, 60, 55))  # the smile
            if ellipse(x, y, 0, 0.07, 0.02, 0.035):
                return rgba(shade(skin, 0.9))  # the nose
            return rgba(skin)
        # The helmet: a shell round the face, its visor raised over the brow.
        if ellipse(x, y, 0, 0.0, 0.3, 0.34) and y < 0.24:
            if ellipse(x, y, 0, -0.2, 0.27, 0.09) and y > -0.25:
                return rgba((60, 70, 90))  # the raised visor
            rim = not ellipse(x, y, 0, 0.02, 0.25, 0.29)
            return rgba(shade(suit, 0.75 if rim else 1.0))
        return rgba(back)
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
        png(written[-1], AVATAR_SIDE, AVATAR_SIDE, avatar(k), AVATAR_SAMPLES)
    for n in range(8):
        written.append(os.path.join(out_dir, "rank_%d.png" % n))
        png(written[-1], 96, 96, rank(n))
    return written


def main():
    generate()
    print("wrote %d flags, 6 avatars, 8 rank badges" % len(FLAGS))


if __name__ == "__main__":
    main()
