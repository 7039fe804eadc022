#!/usr/bin/env python3
"""Writes the local promotion server's folder, tools/promo/media/: pictures of three made-up
games (PNG) for every picture format, short videos in the game's video format (a header and PNG
frames, see src/platform/media/VideoFile.h) for every video format, and list.json, the list the
server sends ("{base}" stands for the server's own address). Everything is drawn here, so the
output is the same on every run:

    python3 tools/promo/make_media.py
"""
import json
import math
import pathlib
import struct
import zlib

ROOT = pathlib.Path(__file__).resolve().parent
OUT = ROOT / "media"

GAMES = [
    # title, package, sky top, sky bottom, ground, body colour
    ("Trail Rally", "com.trailhead.rally", (70, 110, 190), (250, 190, 120), (120, 80, 50), (220, 60, 50)),
    ("Desert Jump", "com.trailhead.desertjump", (90, 140, 210), (250, 220, 160), (200, 140, 70), (240, 200, 60)),
    ("Harbour Haul", "com.trailhead.harbourhaul", (40, 60, 110), (140, 170, 210), (60, 90, 120), (60, 170, 120)),
]


def png(width, height, pixel):
    """A PNG (RGB, 8-bit) of pixel(x, y) -> (r, g, b)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def scene(game, width, height, t=0.0):
    """A sky, rolling hills and a box of a car that drives across as t goes from 0 to 1."""
    _, _, top, bottom, ground, body = game
    car_x = -0.15 + 1.3 * t
    sun = (0.78, 0.25)

    def pixel(x, y):
        u, v = x / width, y / height
        hill = 0.68 + 0.06 * math.sin(u * 7.0 + 1.3) + 0.03 * math.sin(u * 17.0)
        cx = (u - car_x) * width / height
        cy = v - (hill - 0.08)
        if -0.09 < cx < 0.09 and -0.05 < cy < 0.03:
            return body if cy > -0.03 or abs(cx) < 0.05 else (40, 50, 60)
        for wx in (-0.055, 0.055):
            if (cx - wx) ** 2 + (cy - 0.035) ** 2 < 0.025 ** 2:
                return (30, 30, 30)
        if v > hill:
            return mix(ground, (40, 30, 20), min(1.0, (v - hill) * 2.5))
        if ((u - sun[0]) * width / height) ** 2 + (v - sun[1]) ** 2 < 0.07 ** 2:
            return (255, 235, 170)
        return mix(top, bottom, v / hill)

    return pixel


def video(game, width, height, fps, frames):
    out = bytearray(b"THVIDEO1")
    out += struct.pack("<HHHH", width, height, fps, frames)
    for i in range(frames):
        frame = png(width, height, scene(game, width, height, i / max(1, frames - 1)))
        out += struct.pack("<I", len(frame)) + frame
    return bytes(out)


def main():
    OUT.mkdir(exist_ok=True)
    items = []
    picture_sizes = {"icon": (128, 128), "smartbanner": (640, 100), "native": (340, 400),
                     "interstitial": (800, 450)}
    video_sizes = {"iconvideo": (64, 64), "bannervideo": (256, 40), "nativevideo": (170, 200),
                   "interstitialvideo": (320, 180), "rewardedvideo": (320, 180)}
    screens = {"icon": "MainMenu", "smartbanner": "MainMenu", "native": "MoreGamesPanel",
               "interstitial": "MainMenu", "iconvideo": "MainMenu", "bannervideo": "MainMenu",
               "nativevideo": "MoreGamesPanel", "interstitialvideo": "MainMenu",
               "rewardedvideo": "MainMenu"}
    next_id = 1
    for g, game in enumerate(GAMES):
        title, package = game[0], game[1]
        slug = title.lower().replace(" ", "-")
        for kind, (w, h) in picture_sizes.items():
            name = f"{slug}-{kind}.png"
            (OUT / name).write_bytes(png(w, h, scene(game, w, h, 0.35 + 0.15 * g)))
            items.append({"id": next_id, "priority": 3 - g, "title": title.replace(" ", ""),
                          "file": "{base}/media/" + name, "link": package, "type": kind,
                          "screen": screens[kind], "duration": 3 + g})
            next_id += 1
        for kind, (w, h) in video_sizes.items():
            if g > 0 and kind in ("iconvideo", "bannervideo"):
                continue  # one game's slot videos are enough to look at
            name = f"{slug}-{kind}.thv"
            (OUT / name).write_bytes(video(game, w, h, 8, 24))
            items.append({"id": next_id, "priority": 3 - g, "title": title.replace(" ", ""),
                          "file": "{base}/media/" + name, "link": package, "type": kind,
                          "screen": screens[kind], "duration": 3})
            next_id += 1
    (OUT / "list.json").write_text(json.dumps({"UTM_Data": items}, indent=1) + "\n")
    print(f"wrote {len(items)} items to {OUT.relative_to(ROOT.parent.parent)}")


if __name__ == "__main__":
    main()
