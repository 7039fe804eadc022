"""The interface's pictures (content/sprites/): icons and frames as vector shapes (shapes.py),
backgrounds, and key art rendered from the game's models (keyart.py).

Icons and frames are white on transparency: the Image's colour tints them. Frames are drawn for
nine-slice stretching; SLICES gives each frame's border in sprite pixels, written to
content/sprites/slices.json for the scene generators. Pictures (backgrounds, mode cards,
vehicles, level tiles) carry their own colours and are drawn untinted."""
import json
import math
import os

import keyart
import shapes as S
from png import write_png
from shapes import box, circle, cut, polygon, polyline, ring, segment, union

ICON = 128

# ---- colour tokens (the menu generator's look) ----
NAVY = S.hex_colour("#161c26")
NAVY_DEEP = S.hex_colour("#0e131b")
SLATE = S.hex_colour("#2a3447")
SLATE_LIGHT = S.hex_colour("#3a4a60")
ACCENT = S.hex_colour("#f28c28")
GREEN = S.hex_colour("#36a86a")
GOLD = S.hex_colour("#f5c542")
WHITE = (1.0, 1.0, 1.0)
MUTED = S.hex_colour("#9aa7b8")


# ---- icons (white shapes) ----
def icon_back():
    return union(polyline([(0.15, -0.55), (-0.45, 0.0), (0.15, 0.55)], 0.22), segment(-0.4, 0, 0.6, 0, 0.22))


def icon_play():
    return S.moved(polygon([(-0.45, -0.62), (0.62, 0.0), (-0.45, 0.62)]), 0.05, 0)


def icon_gear():
    teeth = union(*[S.moved(box(0, -0.66, 0.14, 0.2, 0.04), 0, 0, 1.0, k * 45.0) for k in range(8)])
    return cut(union(circle(0, 0, 0.55), teeth), circle(0, 0, 0.22))


def icon_lock():
    body = box(0, 0.22, 0.55, 0.45, 0.1)
    shackle = cut(intersect_half(ring(0, -0.2, 0.34, 0.17), -0.2), box(0, 0.5, 1, 0.3))
    hole = union(circle(0, 0.14, 0.11), box(0, 0.3, 0.05, 0.14))
    return union(cut(body, hole), shackle, box(-0.34, 0.0, 0.085, 0.22), box(0.34, 0.0, 0.085, 0.22))


def intersect_half(f, y_max):
    """Keeps the part of f above y = y_max (y down: v < y_max)."""
    return lambda u, v: max(f(u, v), v - y_max)


def icon_garage():
    roof = polygon([(-0.85, -0.1), (0.0, -0.78), (0.85, -0.1), (0.72, -0.1), (0.72, 0.72), (-0.72, 0.72),
                    (-0.72, -0.1)])
    door = box(0, 0.38, 0.46, 0.36)
    slats = union(*[box(0, 0.14 + k * 0.18, 0.5, 0.035) for k in range(4)])
    return union(cut(roof, door), intersect(slats, door))


def intersect(a, b):
    return lambda u, v: max(a(u, v), b(u, v))


def icon_more():
    return union(*[box(x, y, 0.28, 0.28, 0.08) for x in (-0.36, 0.36) for y in (-0.36, 0.36)])


def icon_exit():
    frame = cut(box(-0.2, 0, 0.5, 0.75, 0.08), box(-0.2, 0, 0.34, 0.6), box(0.2, 0, 0.2, 0.24))
    arrow = union(segment(-0.05, 0, 0.7, 0, 0.2), polyline([(0.45, -0.3), (0.75, 0.0), (0.45, 0.3)], 0.2))
    return union(frame, arrow)


def icon_star():
    return S.star(0, 0.05, 0.9, 0.4)


def icon_check():
    return polyline([(-0.58, 0.02), (-0.18, 0.42), (0.6, -0.42)], 0.26)


def icon_video():
    cam = box(-0.18, 0, 0.52, 0.42, 0.12)
    lens = polygon([(0.3, -0.1), (0.82, -0.42), (0.82, 0.42), (0.3, 0.1)])
    play = S.moved(polygon([(-0.16, -0.2), (0.16, 0.0), (-0.16, 0.2)]), -0.18, 0, 1.0)
    return cut(union(cam, lens), play)


def icon_wrench():
    head = cut(circle(0, 0, 0.34), box(0, -0.3, 0.12, 0.3))
    handle = segment(0, 0.1, 0, 1.05, 0.24)
    return S.moved(union(head, handle), 0.02, -0.35, 0.9, -45.0)


def icon_link():
    link1 = S.moved(S.outline(box(0, 0, 0.42, 0.22, 0.22), 0.14), -0.25, 0.0, 1.0, -45.0)
    link2 = S.moved(S.outline(box(0, 0, 0.42, 0.22, 0.22), 0.14), 0.25, 0.0, 1.0, -45.0)
    return union(S.moved(link1, 0, 0.22), S.moved(link2, 0, -0.22))


def icon_energy():
    return polygon([(0.18, -0.92), (-0.52, 0.12), (-0.04, 0.12), (-0.2, 0.92), (0.52, -0.16), (0.04, -0.16),
                    (0.24, -0.92)])


def icon_engine():
    block = box(0.0, 0.1, 0.5, 0.4, 0.06)
    top = box(-0.05, -0.38, 0.32, 0.1)
    pipe = box(-0.05, -0.55, 0.1, 0.1)
    side = union(box(0.62, 0.1, 0.1, 0.22), box(-0.62, 0.02, 0.1, 0.16), box(-0.72, 0.02, 0.06, 0.3))
    fins = union(*[box(0.0, -0.05 + k * 0.17, 0.34, 0.03) for k in range(3)])
    return union(cut(block, fins), top, pipe, side)


def icon_chip():
    core = box(0, 0, 0.48, 0.48, 0.08)
    pins = []
    for k in range(4):
        t = -0.33 + k * 0.22
        pins += [box(t, -0.62, 0.05, 0.14), box(t, 0.62, 0.05, 0.14), box(-0.62, t, 0.14, 0.05), box(0.62, t, 0.14, 0.05)]
    return union(cut(core, S.outline(box(0, 0, 0.26, 0.26, 0.04), 0.08)), *pins)


def icon_exhaust():
    pipe = union(box(-0.3, 0.3, 0.45, 0.14, 0.06), box(0.22, 0.3, 0.14, 0.2, 0.05))
    puffs = union(circle(0.45, -0.05, 0.16), circle(0.62, -0.35, 0.2), circle(0.35, -0.58, 0.22))
    return union(pipe, puffs)


def icon_body():
    hull = polygon([(-0.9, 0.25), (-0.86, -0.05), (-0.55, -0.12), (-0.3, -0.45), (0.3, -0.45), (0.55, -0.12),
                    (0.88, -0.05), (0.9, 0.25)])
    windows = union(polygon([(-0.24, -0.36), (-0.04, -0.36), (-0.04, -0.14), (-0.44, -0.14)]),
                    polygon([(0.04, -0.36), (0.24, -0.36), (0.44, -0.14), (0.04, -0.14)]))
    wheels = union(circle(-0.5, 0.28, 0.22), circle(0.5, 0.28, 0.22))
    return union(cut(hull, windows, S.grow(wheels, 0.07)), wheels)


def icon_sound():
    speaker = polygon([(-0.7, -0.22), (-0.38, -0.22), (0.02, -0.6), (0.02, 0.6), (-0.38, 0.22), (-0.7, 0.22)])
    waves = union(*[intersect(ring(0.02, 0, r, 0.12), lambda u, v: 0.18 - u) for r in (0.38, 0.66)])
    return union(speaker, lambda u, v: max(waves(u, v), 0.22 - u))


def icon_music():
    heads = union(S.moved(box(0, 0, 0.2, 0.14, 0.14), -0.38, 0.5, 1.0, -20), S.moved(box(0, 0, 0.2, 0.14, 0.14),
                                                                                     0.42, 0.36, 1.0, -20))
    stems = union(box(-0.21, -0.1, 0.06, 0.58), box(0.59, -0.24, 0.06, 0.58))
    beam = polygon([(-0.27, -0.7), (0.65, -0.9), (0.65, -0.66), (-0.27, -0.46)])
    return union(heads, stems, beam)


def control_buttons():
    pedal = box(0.45, 0.1, 0.22, 0.5, 0.08)
    brake = box(0.0, 0.25, 0.18, 0.35, 0.08)
    left = S.moved(polygon([(0.2, -0.3), (-0.25, 0.0), (0.2, 0.3)]), -0.55, -0.3)
    right = S.moved(polygon([(-0.2, -0.3), (0.25, 0.0), (-0.2, 0.3)]), -0.05, -0.3)
    return union(pedal, brake, left, right)


def control_tilt():
    phone = S.moved(cut(box(0, 0, 0.36, 0.66, 0.1), box(0, -0.05, 0.28, 0.5)), 0, 0, 1.0, 20)
    arrows = union(S.moved(ring(0, 0, 0.86, 0.1), 0, 0), )
    arc = intersect(arrows, lambda u, v: v + 0.45)
    return union(phone, intersect(arc, lambda u, v: abs(u) - 0.75))


def control_wheel():
    rim = ring(0, 0, 0.7, 0.2)
    hub = circle(0, 0.05, 0.2)
    spokes = union(segment(-0.7, 0.0, 0.7, 0.0, 0.16), segment(0, 0.05, 0, 0.7, 0.16))
    return union(rim, hub, spokes)


def icon_turn_left():
    head = polygon([(-0.9, 0.0), (-0.12, -0.7), (-0.12, 0.7)])
    return union(head, box(0.36, 0, 0.5, 0.22))


def icon_turn_right():
    return S.moved(icon_turn_left(), 0, 0, 1.0, 180.0)


def icon_signal():
    return cut(box(0, 0, 0.42, 0.9, 0.14), circle(0, -0.56, 0.2), circle(0, 0, 0.2), circle(0, 0.56, 0.2))


def icon_finish():
    """A chequered flag on its pole."""
    w, h = 1.5 / 4, 1.0 / 3
    cells = [box(-0.66 + w * (i + 0.5), -0.88 + h * (j + 0.5), w / 2, h / 2)
             for i in range(4) for j in range(3) if (i + j) % 2 == 0]
    cloth = S.outline(box(0.09, -0.38, 0.75, 0.5), 0.05)
    return union(box(-0.72, 0.02, 0.06, 0.9), cloth, *cells)


def icon_warning():
    triangle = polygon([(0.0, -0.85), (0.92, 0.75), (-0.92, 0.75)])
    return cut(triangle, box(0, -0.05, 0.08, 0.34), circle(0, 0.48, 0.1))


def icon_pause():
    return union(box(-0.3, 0, 0.15, 0.62, 0.07), box(0.3, 0, 0.15, 0.62, 0.07))


def arc(r, w, gap_from, gap_to):
    """A ring of radius r and width w with the wedge between two angles (degrees, clockwise on
    the sprite from +u) left out."""
    def d(u, v):
        a = math.degrees(math.atan2(v, u)) % 360.0
        inside_gap = gap_from <= a <= gap_to if gap_from <= gap_to else (a >= gap_from or a <= gap_to)
        ends = min(math.hypot(u - r * math.cos(math.radians(t)), v - r * math.sin(math.radians(t)))
                   for t in (gap_from, gap_to)) - w / 2
        return ends if inside_gap else abs(math.hypot(u, v) - r) - w / 2
    return d


def icon_restart():
    """A circular arrow turning clockwise, its head at the top."""
    head = polygon([(0.12, -0.92), (0.52, -0.56), (0.04, -0.34)])
    return union(arc(0.56, 0.2, 280.0, 330.0), S.moved(head, -0.08, 0.0))


def icon_next():
    """Play and a bar: on to the next one."""
    return union(polygon([(-0.62, -0.6), (0.32, 0.0), (-0.62, 0.6)]), box(0.52, 0, 0.12, 0.6, 0.05))


def icon_home():
    roof = polygon([(-0.9, -0.02), (0.0, -0.82), (0.9, -0.02), (0.68, -0.02), (0.68, 0.74), (-0.68, 0.74),
                    (-0.68, -0.02)])
    return cut(roof, box(0, 0.42, 0.2, 0.33, 0.04))


def icon_power():
    return union(arc(0.58, 0.2, 240.0, 300.0), segment(0, -0.86, 0, -0.16, 0.2))


def icon_mirror():
    """A wing mirror seen from behind: its glass with a glint, on a short arm to the door."""
    glass = box(0.12, -0.08, 0.66, 0.44, 0.3)
    glint = union(segment(-0.2, 0.12, 0.12, -0.32, 0.1), segment(0.06, 0.16, 0.3, -0.16, 0.07))
    arm = polygon([(-0.54, 0.1), (-0.92, 0.3), (-0.92, 0.62), (-0.4, 0.3)])
    return union(cut(glass, S.outline(glass, 0.1), glint), S.outline(glass, 0.08), arm)


def icon_pedal():
    """An accelerator pedal: a tall rounded plate with grooves, on its hinge."""
    plate = box(0, -0.08, 0.42, 0.72, 0.16)
    grooves = union(*[box(0, -0.5 + k * 0.24, 0.26, 0.045) for k in range(4)])
    return S.moved(union(cut(plate, grooves), box(0, 0.82, 0.3, 0.08, 0.04)), 0, 0, 1.0, 12.0)


def icon_brake():
    """A brake pedal: a wide, low plate with grooves, on its hinge."""
    plate = box(0, 0.02, 0.62, 0.42, 0.14)
    grooves = union(*[box(0, -0.22 + k * 0.22, 0.44, 0.045) for k in range(3)])
    return union(cut(plate, grooves), box(0, 0.66, 0.24, 0.08, 0.04))


def icon_handbrake():
    """A handbrake lever raised from its pivot, with its button at the tip and the grip ribs."""
    lever = segment(-0.62, 0.55, 0.42, -0.5, 0.3)
    tip = circle(0.48, -0.56, 0.2)
    ribs = union(*[segment(0.02 + k * 0.14, -0.32 - k * 0.14, 0.3 + k * 0.14, -0.04 - k * 0.14, 0.05)
                   for k in range(2)])
    pivot = cut(circle(-0.62, 0.55, 0.28), circle(-0.62, 0.55, 0.1))
    base = box(-0.2, 0.84, 0.7, 0.08, 0.04)
    return union(cut(union(lever, tip), ribs), pivot, base)


def icon_steer(turn):
    """A fat chevron pointing left (turn 0) or right (turn 180)."""
    return S.moved(polygon([(-0.78, 0.0), (0.2, -0.78), (0.62, -0.78), (-0.26, 0.0), (0.62, 0.78), (0.2, 0.78)]),
                   0.08 if turn == 0 else -0.08, 0, 1.0, turn)


def touch_wheel():
    """The on-screen steering wheel: a thick rim with a mark at its top, three spokes and a hub,
    so its turn shows at a glance."""
    rim = ring(0, 0, 0.82, 0.2)
    mark = box(0, -0.82, 0.08, 0.12, 0.03)
    hub = circle(0, 0.06, 0.26)
    spokes = union(segment(-0.8, 0.02, 0.8, 0.02, 0.16), segment(0, 0.06, 0, 0.8, 0.18))
    return cut(union(rim, hub, spokes), mark, circle(0, 0.06, 0.1))


ICONS = {
    "icon_back": icon_back, "icon_play": icon_play, "icon_gear": icon_gear, "icon_lock": icon_lock,
    "icon_garage": icon_garage, "icon_more": icon_more, "icon_exit": icon_exit, "icon_star": icon_star,
    "icon_check": icon_check, "icon_video": icon_video, "icon_wrench": icon_wrench, "icon_link": icon_link,
    "icon_energy": icon_energy, "icon_engine": icon_engine, "icon_chip": icon_chip,
    "icon_exhaust": icon_exhaust, "icon_body": icon_body, "icon_sound": icon_sound, "icon_music": icon_music,
    "control_buttons": control_buttons, "control_tilt": control_tilt, "control_wheel": control_wheel,
    "star": icon_star, "star_full": icon_star, "star_empty": icon_star,
    # The city display: task icons, the indicator buttons and the alert's fine and bonus.
    "icon_left": icon_turn_left, "icon_right": icon_turn_right, "icon_signal": icon_signal,
    "icon_finish": icon_finish, "icon_fine": icon_warning, "icon_bonus": icon_star,
    # The level's panels and the driving display's buttons.
    "icon_pause": icon_pause, "icon_restart": icon_restart, "icon_next": icon_next, "icon_home": icon_home,
    "icon_power": icon_power, "icon_mirror": icon_mirror, "icon_pedal": icon_pedal,
    # The touch controls.
    "icon_brake": icon_brake, "icon_handbrake": icon_handbrake,
    "icon_steer_left": lambda: icon_steer(0.0), "icon_steer_right": lambda: icon_steer(180.0),
}
# Drawn larger: the on-screen steering wheel.
BIG_ICONS = {"touch_wheel": touch_wheel}


def white_icon(shape_fn, size=ICON):
    c = S.Canvas(size, size)
    S.paint(c, S.moved(shape_fn(), 0, 0, 0.92), WHITE)
    return c


def coin_picture(size=ICON, pile=False):
    """White-and-grey coin(s): the tint gives gold with a darker rim and an embossed star."""
    c = S.Canvas(size, size)

    def coin(dx, dy, s):
        disc = S.moved(circle(0, 0, 0.9), dx, dy, s)
        S.paint_fn(c, disc, lambda u, v: S.mix(WHITE, (0.78, 0.78, 0.78), max(0.0, min(1.0, (u + v) * 0.5 + 0.5))))
        S.paint(c, S.moved(ring(0, 0, 0.7, 0.1), dx, dy, s), (0.72, 0.72, 0.72))
        S.paint(c, S.moved(S.star(0, 0.04, 0.45, 0.2), dx, dy, s), (0.8, 0.8, 0.8))
    if pile:
        for k, (dx, dy) in enumerate(((-0.38, 0.3), (0.38, 0.3), (0.0, -0.25))):
            coin(dx, dy, 0.55)
    else:
        coin(0, 0, 1.0)
    return c


# ---- frames for nine-slice stretching ----
FRAME = 96
SLICES = {
    # sprite: (corner radius, border) in sprite pixels on a FRAME-sized sprite
    "button_round": (30, 40), "card_frame": (24, 32), "dialog_frame": (28, 36), "tab_frame": (20, 28),
    "switch_frame": (24, 32), "input_frame": (14, 22), "bar_background": (0, 24),
}
PILLS = {"pill_frame": 36, "bar_fill": 14, "bar_track": 14}  # height / 2 of a pill sprite


def frame(radius, size=FRAME, top_light=True, edge=None):
    c = S.Canvas(size, size)
    half = 1.0
    r = radius / (size / 2.0)
    shape = box(0, 0, half, half, r)

    def shade(u, v):
        g = 1.0 - 0.1 * max(0.0, v) if top_light else 1.0
        return (g, g, g)
    S.paint_fn(c, shape, shade)
    if edge is not None:
        S.paint(c, S.outline(shape, edge / (size / 2.0)), (0.72, 0.74, 0.78))
    return c


def bar_background():
    c = S.Canvas(FRAME, FRAME)
    for y in range(FRAME):
        for x in range(FRAME):
            g = 1.0 if y < FRAME - 6 else 0.7
            c.px[y * FRAME + x] = [g, g, g, 1.0]
    return c


def pill(half_h):
    w, h = half_h * 4, half_h * 2
    c = S.Canvas(w, h)
    shape = box(0, 0, 2.0, 1.0, 1.0)
    S.paint_fn(c, shape, lambda u, v: (1.0 - 0.08 * max(0.0, v),) * 3)
    return c


# ---- pictures ----
def gradient(w, h, top, bottom, extra=None):
    c = S.Canvas(w, h)
    for y in range(h):
        t = y / (h - 1)
        col = S.mix(top, bottom, t)
        for x in range(w):
            c.px[y * w + x] = [col[0], col[1], col[2], 1.0]
    if extra:
        extra(c)
    return c


def ridge_layers(c, layers, seed=1):
    """Low-poly mountain ridges across the picture: (base height fraction, amplitude, colour)."""
    from mesh import Rand
    w, h = c.w, c.h
    for k, (base, amp, col) in enumerate(layers):
        r = Rand(seed + k)
        pts = []
        x = -0.1
        while x < 1.15:
            pts.append((x, base - r.range(0, amp)))
            x += r.range(0.05, 0.14)
        for X in range(w):
            fx = X / w
            for j in range(len(pts) - 1):
                if pts[j][0] <= fx < pts[j + 1][0]:
                    t = (fx - pts[j][0]) / (pts[j + 1][0] - pts[j][0])
                    top = pts[j][1] + (pts[j + 1][1] - pts[j][1]) * t
                    break
            y0 = int(top * h)
            for Y in range(max(0, y0), h):
                c.px[Y * w + X] = [col[0], col[1], col[2], 1.0]


def menu_background():
    def extra(c):
        glow(c, 0.72, 0.42, 0.5, ACCENT, 0.16)
        ridge_layers(c, [(0.62, 0.22, S.hex_colour("#1d2738")), (0.74, 0.16, S.hex_colour("#18202d")),
                         (0.86, 0.1, S.hex_colour("#121821"))], seed=3)
    return gradient(960, 540, S.hex_colour("#26344a"), S.hex_colour("#10151d"), extra)


def glow(c, cx, cy, r, colour, strength):
    for y in range(c.h):
        for x in range(c.w):
            d = math.hypot(x / c.w - cx, (y / c.h - cy) * c.h / c.w) / r
            if d < 1:
                a = (1 - d) ** 2 * strength
                p = c.px[y * c.w + x]
                for k in range(3):
                    p[k] = p[k] + (colour[k] - p[k]) * a


def garage_background():
    def extra(c):
        w, h = c.w, c.h
        horizon = int(h * 0.58)
        for y in range(horizon, h):
            t = (y - horizon) / (h - horizon)
            for x in range(w):
                p = c.px[y * w + x]
                floor = S.mix(S.hex_colour("#1b2230"), S.hex_colour("#0c1016"), t)
                # Floor tiles in perspective: lines converge on the middle of the horizon.
                depth = 1.0 / max(t, 0.02)
                fx = (x / w - 0.5) * depth
                line = abs(fx * 2 - round(fx * 2)) < 0.02 * depth or abs(depth - round(depth)) < 0.03 * depth
                g = 0.06 if line else 0.0
                p[0], p[1], p[2] = floor[0] + g, floor[1] + g, floor[2] + g * 1.3
        glow(c, 0.5, 0.15, 0.55, (0.55, 0.65, 0.85), 0.25)
        glow(c, 0.5, 0.72, 0.4, (0.35, 0.42, 0.55), 0.35)
    return gradient(960, 540, S.hex_colour("#222c3c"), S.hex_colour("#141a24"), extra)


def garage_stage():
    w, h = 880, 448
    c = gradient(w, h, S.hex_colour("#202a3a"), S.hex_colour("#151b26"))
    glow(c, 0.5, 0.2, 0.6, (0.6, 0.7, 0.9), 0.22)
    # The turntable: an ellipse with a rim, lit from above.
    disc = lambda u, v: (math.hypot(u / 1.6, (v - 0.55) / 0.32) - 1.0) * 0.3  # noqa: E731
    S.paint_fn(c, disc, lambda u, v: S.mix(S.hex_colour("#3a4658"), S.hex_colour("#222a36"), (v - 0.3) * 1.5))
    S.paint(c, S.outline(disc, 0.012), S.hex_colour("#f28c28"), 0.8)
    return c


def versus_background():
    def extra(c):
        w, h = c.w, c.h
        for y in range(h):
            for x in range(w):
                u = x / w + (y / h) * 0.18
                p = c.px[y * w + x]
                if u < 0.47:
                    col = S.mix(S.hex_colour("#1d3f73"), S.hex_colour("#0f1c33"), y / h)
                elif u > 0.53:
                    col = S.mix(S.hex_colour("#733014"), S.hex_colour("#331509"), y / h)
                else:
                    col = S.hex_colour("#f28c28")
                if y > h * 0.9:
                    col = (0.9, 0.9, 0.9) if (x // 24 + (y - int(h * 0.9)) // 24) % 2 == 0 else (0.08, 0.08, 0.08)
                p[0], p[1], p[2] = col
    return gradient(960, 540, NAVY, NAVY_DEEP, extra)


def loading_background():
    def extra(c):
        ridge_layers(c, [(0.7, 0.2, S.hex_colour("#243049")), (0.82, 0.12, S.hex_colour("#1a2334"))], seed=9)
    return gradient(960, 540, S.hex_colour("#2c3d58"), S.hex_colour("#121821"), extra)


def level_tile(kind):
    """Level tiles (untinted): the current level orange with a glow ring, completed ones slate
    blue with a green bar, locked ones dark."""
    size = 160
    c = S.Canvas(size, size)
    base = box(0, 0, 0.9, 0.9, 0.22)
    if kind == "open":
        S.paint(c, box(0, 0, 0.99, 0.99, 0.3), ACCENT, 0.35)
        S.paint_fn(c, base, lambda u, v: S.mix(S.hex_colour("#ffa347"), S.hex_colour("#e0701a"), (v + 1) / 2))
        S.paint(c, S.outline(base, 0.06), WHITE, 0.9)
    elif kind == "done":
        S.paint_fn(c, base, lambda u, v: S.mix(S.hex_colour("#4a6282"), S.hex_colour("#34465f"), (v + 1) / 2))
        S.paint(c, intersect(base, lambda u, v: 0.66 - v), GREEN)
        S.paint(c, S.outline(base, 0.03), S.hex_colour("#6f88aa"))
    else:
        S.paint_fn(c, base, lambda u, v: S.mix(S.hex_colour("#2a3342"), S.hex_colour("#1e2530"), (v + 1) / 2))
        S.paint(c, S.outline(base, 0.03), S.hex_colour("#3a4556"))
    return c


def selection_frame(on):
    c = S.Canvas(200, 160)
    base = box(0, 0, 1.2, 0.95, 0.16)
    S.paint_fn(c, base, lambda u, v: S.mix(S.hex_colour("#33415a"), S.hex_colour("#263144"), (v + 1) / 2))
    if on:
        S.paint(c, S.outline(base, 0.07), ACCENT)
    else:
        S.paint(c, S.outline(base, 0.025), S.hex_colour("#46566f"))
    return c


def flag_none():
    c = S.Canvas(96, 64)
    flag = box(0, 0, 1.4, 0.95, 0.08)
    S.paint(c, flag, S.hex_colour("#3a4a60"))
    S.paint(c, ring(0, 0, 0.52, 0.1), WHITE, 0.85)
    S.paint(c, union(segment(-0.52, 0, 0.52, 0, 0.08), S.outline(box(0, 0, 0.22, 0.52, 0.22), 0.08)), WHITE, 0.85)
    return c


def stopwatch(c, cx, cy, scale):
    """A stopwatch over a key-art picture (timed parking)."""
    body = S.moved(circle(0, 0, 0.8), cx, cy, scale)
    S.shadow(c, body, 0.03, 0.05, 0.4)
    S.paint(c, body, WHITE)
    S.paint(c, S.moved(ring(0, 0, 0.8, 0.12), cx, cy, scale), ACCENT)
    S.paint(c, S.moved(box(0, -0.98, 0.14, 0.12, 0.04), cx, cy, scale), ACCENT)
    S.paint(c, S.moved(segment(0, 0, 0.38, -0.32, 0.12), cx, cy, scale), NAVY)
    S.paint(c, S.moved(circle(0, 0, 0.1), cx, cy, scale), NAVY)


def rows_canvas(rows):
    w = len(rows[0]) // 4
    c = S.Canvas(w, len(rows))
    for y, r in enumerate(rows):
        for x in range(w):
            c.px[y * w + x] = [r[x * 4] / 255.0, r[x * 4 + 1] / 255.0, r[x * 4 + 2] / 255.0, r[x * 4 + 3] / 255.0]
    return c


LETTERS = {
    # stroke letters in a box 0..0.62 wide, 0..1 tall (y down)
    "T": [[(0.0, 0.0), (0.62, 0.0)], [(0.31, 0.0), (0.31, 1.0)]],
    "R": [[(0.0, 1.0), (0.0, 0.0), (0.36, 0.0), (0.52, 0.06), (0.58, 0.2), (0.58, 0.32), (0.52, 0.44), (0.36, 0.5),
           (0.0, 0.5)], [(0.3, 0.5), (0.6, 1.0)]],
    "A": [[(0.0, 1.0), (0.31, 0.0), (0.62, 1.0)], [(0.12, 0.64), (0.5, 0.64)]],
    "I": [[(0.1, 0.0), (0.1, 1.0)]],
    "L": [[(0.0, 0.0), (0.0, 1.0), (0.55, 1.0)]],
    "H": [[(0.0, 0.0), (0.0, 1.0)], [(0.6, 0.0), (0.6, 1.0)], [(0.0, 0.5), (0.6, 0.5)]],
    "E": [[(0.55, 0.0), (0.0, 0.0), (0.0, 1.0), (0.55, 1.0)], [(0.0, 0.5), (0.45, 0.5)]],
    "D": [[(0.0, 0.0), (0.0, 1.0), (0.3, 1.0), (0.5, 0.9), (0.6, 0.7), (0.6, 0.3), (0.5, 0.1), (0.3, 0.0),
           (0.0, 0.0)]],
}
ADVANCE = {"I": 0.2}


def word(text, x0, y0, height, weight):
    """The strokes of a word in LETTERS: a list of (shape, box), and the word's width."""
    parts = []
    x = x0
    for ch in text:
        for stroke in LETTERS[ch]:
            pts = [(x + px * height, y0 + py * height) for px, py in stroke]
            us, vs = [p[0] for p in pts], [p[1] for p in pts]
            pad = weight + 0.12
            parts.append((polyline(pts, weight), (min(us) - pad, min(vs) - pad, max(us) + pad, max(vs) + pad)))
        x += (ADVANCE.get(ch, 0.62) + 0.24) * height
    return parts, x - 0.24 * height - x0


def logo():
    """The "TRAILHEAD" word mark under a mountain and road emblem."""
    c = S.Canvas(1024, 384)
    h = 0.42
    _, width = word("TRAILHEAD", 0, 0, h, 0.11)
    strokes, _ = word("TRAILHEAD", -width / 2, 0.12, h, 0.11)
    for shape, bx in strokes:
        S.shadow(c, S.grow(shape, 0.02), 0.03, 0.05, 0.3, bx)
    for shape, bx in strokes:
        S.paint(c, S.grow(shape, 0.035), NAVY_DEEP, box=bx)
    for shape, bx in strokes:
        S.paint_fn(c, shape, lambda u, v: S.mix(WHITE, S.hex_colour("#ffd9a8"), (v - 0.12) / h), box=bx)
    emblem = (-0.7, -0.8, 0.7, 0.05)
    S.paint(c, polygon([(-0.55, -0.05), (-0.2, -0.72), (0.0, -0.42), (0.16, -0.62), (0.55, -0.05)]), ACCENT, box=emblem)
    S.paint(c, polygon([(-0.2, -0.72), (-0.3, -0.53), (-0.2, -0.58), (-0.12, -0.5), (0.0, -0.42), (-0.08, -0.58)]),
            WHITE, box=emblem)
    S.paint(c, polygon([(-0.06, -0.05), (0.06, -0.05), (0.02, -0.36), (-0.02, -0.36)]), NAVY_DEEP, box=emblem)
    S.paint(c, segment(-0.62, -0.02, 0.62, -0.02, 0.03), ACCENT, box=emblem)
    return c


# ---- the jobs ----
def jobs():
    """(output name, function, args) for every sprite; each job returns a Canvas or RGBA rows."""
    j = []
    for name in ICONS:
        j.append((name, "icon", name))
    for name in BIG_ICONS:
        j.append((name, "big_icon", name))
    j += [("icon_coin", "coin", False), ("coin", "coin", False), ("icon_coin_pile", "coin", True)]
    for name in SLICES:
        j.append((name, "frame", name))
    for name in PILLS:
        j.append((name, "pill", name))
    for kind in ("open", "done", "locked"):
        j.append(("level_" + kind, "tile", kind))
    j += [("garage_select_on", "select", True), ("garage_select_off", "select", False)]
    for name in ("menu_background", "garage_background", "garage_stage", "versus_background",
                 "loading_background", "flag_none", "logo"):
        j.append((name, "picture", name))
    for ident in ("parking", "offroad", "trollymode", "timemodeparking", "urbanmodeparking", "citydrivingsignals",
                  "freedrive", "racing"):
        j.append(("mode_" + ident, "card", ident))
    for k, name in enumerate(keyart.GARAGE):
        j.append(("vehicle_%d" % k, "vehicle", (name, 640, 320, 1.25)))
        j.append(("vehicle_%d_thumb" % k, "vehicle", (name, 360, 200, 1.0)))
    for k, name in enumerate(("night_haul", "dust_jump", "dock")):
        j.append(("promo_%d" % (k + 1), "set", (name, 340, 400)))
    j.append(("loading_art", "set", ("offroad_wide", 900, 450)))
    for k, name in enumerate(("parking_tall", "offroad_tall", "city_tall")):
        j.append(("loading/left_side_%d" % (k + 1), "set", (name, 480, 720)))
    for k, name in enumerate(("pickup", "rally_hatch", "compact_suv")):
        j.append(("loading/car_%d" % (k + 1), "vehicle", (name, 640, 320, 1.2)))
    return j


PICTURES = {
    "menu_background": menu_background, "garage_background": garage_background, "garage_stage": garage_stage,
    "versus_background": versus_background, "loading_background": loading_background, "flag_none": flag_none,
    "logo": logo,
}
# Wider and taller framings of the mode sets for the loading pictures.
keyart.SETS["offroad_wide"] = keyart.SETS["offroad"]
keyart.SETS["parking_tall"] = keyart.SETS["parking"]
keyart.SETS["offroad_tall"] = keyart.SETS["trollymode"]
keyart.SETS["city_tall"] = keyart.SETS["citydrivingsignals"]


def run(job):
    name, kind, arg = job
    if kind == "icon":
        return white_icon(ICONS[arg])
    if kind == "big_icon":
        return white_icon(BIG_ICONS[arg], 256)
    if kind == "coin":
        return coin_picture(pile=arg)
    if kind == "frame":
        if arg == "bar_background":
            return bar_background()
        return frame(SLICES[arg][0], edge=2.0 if arg == "input_frame" else None)
    if kind == "pill":
        return pill(PILLS[arg])
    if kind == "tile":
        return level_tile(arg)
    if kind == "select":
        return selection_frame(arg)
    if kind == "picture":
        return PICTURES[arg]()
    if kind == "card":
        rows = keyart.render_set(arg, 320, 364)
        if arg == "timemodeparking":
            c = rows_canvas(rows)
            stopwatch(c, 0.55, -0.72, 0.3)
            return c
        return rows
    if kind == "set":
        return keyart.render_set(arg[0], arg[1], arg[2])
    if kind == "vehicle":
        return keyart.render_vehicle(arg[0], arg[1], arg[2], framing=arg[3])
    raise ValueError(kind)


def write(out_dir, name, result):
    path = os.path.join(out_dir, name + ".png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if isinstance(result, S.Canvas):
        result.save(path)
    else:
        write_png(path, len(result[0]) // 4, len(result), result, 4)
    return path


def _work(job):
    return job[0], run(job)


def generate(out_dir, processes=None):
    """Writes every sprite and slices.json under out_dir; returns the paths written."""
    from multiprocessing import Pool
    os.makedirs(out_dir, exist_ok=True)
    written = []
    with Pool(processes or min(8, os.cpu_count() or 2)) as pool:
        for name, result in pool.imap_unordered(_work, jobs()):
            written.append(write(out_dir, name, result))
    slices = {name: b for name, (_, b) in SLICES.items()}
    slices.update({name: h for name, h in PILLS.items()})
    path = os.path.join(out_dir, "slices.json")
    with open(path, "w") as f:
        json.dump(dict(sorted(slices.items())), f, indent=2)
        f.write("\n")
    written.append(path)
    return sorted(written)
