"""The driving display's shape sprites (white on transparency; each Image tints its own):
the speedometer's disc, rim and needle, the goal pointer's arrow, the mini-map's frame, the
player's arrow and the goal pin. Written into content/sprites/hud_*.png by tools/art/regen.sh with
the other sprites, and checked by their hash list."""
import importlib.util
import math
import os

# The art pipeline's PNG writer, loaded by its path (tools/art has modules named like ours).
_spec = importlib.util.spec_from_file_location(
    "art_png", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art", "png.py"))
_png = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_png)
write_png = _png.write_png

SS = 3  # samples per pixel side


def draw(path, w, h, coverage):
    """`coverage(u, v)` in -1..1 across the picture (v down) gives the alpha 0..1 of a point."""
    rows = []
    for y in range(h):
        row = bytearray()
        for x in range(w):
            a = 0.0
            for sy in range(SS):
                for sx in range(SS):
                    u = (x + (sx + 0.5) / SS) / w * 2 - 1
                    v = (y + (sy + 0.5) / SS) / h * 2 - 1
                    a += coverage(u, v)
            row += bytes((255, 255, 255, int(round(255 * a / (SS * SS)))))
        rows.append(row)
    write_png(path, w, h, rows, channels=4)


def disc(u, v):
    return 1.0 if u * u + v * v <= 0.96 * 0.96 else 0.0


def rim(u, v):
    r = math.hypot(u, v)
    return 1.0 if 0.88 <= r <= 0.97 else 0.0


def needle(u, v):
    # Tapered from a round hub at the bottom to a point at the top (the picture is tall and thin).
    t = (1 - v) / 2  # 0 at the bottom, 1 at the top
    half = 0.9 * (1 - t) + 0.12 * t
    return 1.0 if abs(u) <= half and t <= 0.98 else 0.0


def arrow(u, v):
    # A bold arrowhead pointing up with a notch at its tail.
    if v < -0.9 or v > 0.8:
        return 0.0
    half = (v + 0.9) / 1.7 * 0.9
    notch = 0.45 + 0.35 * (1 - abs(u) / 0.9)
    return 1.0 if abs(u) <= half and v <= notch else 0.0


def frame(u, v):
    # A rounded square outline.
    r, edge = 0.22, 0.07
    dx, dy = max(abs(u) - (1 - r), 0), max(abs(v) - (1 - r), 0)
    d = math.hypot(dx, dy)
    inside = d <= r and abs(u) <= 1 and abs(v) <= 1
    inner_r = r - edge
    dx2, dy2 = max(abs(u) - (1 - r), 0), max(abs(v) - (1 - r), 0)
    inner = abs(u) <= 1 - edge and abs(v) <= 1 - edge and math.hypot(dx2, dy2) <= inner_r
    return 1.0 if inside and not inner else 0.0


def pin(u, v):
    # A target: a ring round a dot.
    r = math.hypot(u, v)
    return 1.0 if r <= 0.32 or 0.6 <= r <= 0.92 else 0.0


SPRITES = {
    "hud_disc": (256, 256, disc),
    "hud_rim": (256, 256, rim),
    "hud_needle": (32, 256, needle),
    "hud_arrow": (128, 128, arrow),
    "hud_frame": (256, 256, frame),
    "hud_pin": (64, 64, pin),
}


def generate(out_dir):
    """Writes every driving display sprite into out_dir; returns the paths."""
    os.makedirs(out_dir, exist_ok=True)
    written = []
    for name, (w, h, f) in SPRITES.items():
        written.append(os.path.join(out_dir, name + ".png"))
        draw(written[-1], w, h, f)
    return written
