#!/usr/bin/env python3
"""Writes the interface's simple shape sprites (white shapes on transparency, tinted by each
Image's colour) into content/sprites/. Standard library only.

    python3 tools/gen_sprites.py
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "sprites")
SIZE = 128
SS = 4  # samples per pixel side


def png(path, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def render(inside, shade=None):
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            hits = 0
            for sy in range(SS):
                for sx in range(SS):
                    u = (x + (sx + 0.5) / SS) / SIZE * 2 - 1
                    v = (y + (sy + 0.5) / SS) / SIZE * 2 - 1
                    hits += inside(u, v)
            a = int(255 * hits / (SS * SS))
            g = 255 if shade is None else int(255 * shade((x / SIZE) * 2 - 1, (y / SIZE) * 2 - 1))
            row += [g, g, g, a]
        rows.append(row)
    return rows


def rounded(r):
    def inside(u, v):
        dx = max(abs(u) - (1 - r), 0)
        dy = max(abs(v) - (1 - r), 0)
        return dx * dx + dy * dy <= r * r
    return inside


def star(u, v):
    ang = math.atan2(v, u) + math.pi / 2
    rad = math.hypot(u, v)
    k = (ang / (2 * math.pi / 5)) % 1.0
    t = abs(k - 0.5) * 2  # 1 at the points, 0 between them
    edge = 0.42 + (0.95 - 0.42) * t ** 1.6
    return rad <= edge


def ring(u, v):
    r = math.hypot(u, v)
    return 0.55 <= r <= 0.95


def circle(u, v):
    return math.hypot(u, v) <= 0.95


def arrow(u, v):
    """An arrow pointing left; mirrored for right."""
    head = -0.92 <= u <= -0.1 and abs(v) <= (u + 0.92) * 0.9
    shaft = -0.1 <= u <= 0.88 and abs(v) <= 0.24
    return head or shaft


def traffic_light(u, v):
    body = abs(u) <= 0.5 and abs(v) <= 0.95
    lamps = any(math.hypot(u, v - c) <= 0.24 for c in (-0.58, 0.0, 0.58))
    return body and not lamps


def finish_flag(u, v):
    pole = -0.82 <= u <= -0.68 and -0.9 <= v <= 0.95
    cloth = -0.68 <= u <= 0.88 and -0.9 <= v <= 0.1
    cell = (int((u + 0.68) / 0.39) + int((v + 0.9) / 0.25)) % 2 == 0
    return pole or (cloth and cell)


def warning(u, v):
    triangle = v <= 0.8 and abs(u) <= (v + 0.9) / 1.7 * 0.98
    mark = (abs(u) <= 0.09 and -0.35 <= v <= 0.3) or math.hypot(u, v - 0.55) <= 0.11
    return triangle and not mark


def main():
    os.makedirs(OUT, exist_ok=True)
    sprites = {
        "star": render(star), "star_full": render(star), "star_empty": render(star),
        "coin": render(circle, lambda x, y: 1.0 - 0.25 * max(0, x + y) / 2),
        "icon_coin": render(circle), "icon_energy": render(circle), "icon_coin_pile": render(circle),
        "button_round": render(rounded(0.35)), "level_open": render(rounded(0.3)), "level_done": render(rounded(0.3)),
        "level_locked": render(rounded(0.3)), "card_frame": render(rounded(0.18)), "dialog_frame": render(rounded(0.12)),
        "tab_frame": render(rounded(0.25)), "pill_frame": render(rounded(0.9)), "bar_fill": render(rounded(0.9)),
        "bar_track": render(rounded(0.9)), "garage_select_on": render(rounded(0.3)),
        "garage_select_off": render(rounded(0.3)), "icon_check": render(ring),
        # The city display: task icons, the indicator buttons and the alert's fine and bonus.
        "icon_left": render(arrow), "icon_right": render(lambda u, v: arrow(-u, v)),
        "icon_signal": render(traffic_light), "icon_finish": render(finish_flag),
        "icon_fine": render(warning), "icon_bonus": render(star),
    }
    for name, pixels in sprites.items():
        png(os.path.join(OUT, name + ".png"), pixels)
    print("wrote %d sprites to content/sprites/" % len(sprites))


if __name__ == "__main__":
    main()
