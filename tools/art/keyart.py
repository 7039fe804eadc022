"""Key art rendered from the game's own models (raster.py): the garage pictures of each vehicle,
the mode cards, the cross-promotion tiles, the splash and loading pictures. Each picture is a
small 3D set: a ground, a few props and vehicles, a camera and a Look."""
import math
import os

import props
import raster
import vehicles
from mesh import Mesh, Rand
from png import write_png

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(ROOT, "content")

# The garage's vehicles in their order (content/garage/vehicles.json and the gameplay cars).
GARAGE = ["pickup", "rally_hatch", "expedition", "compact_suv", "rival_truck"]

_cache = {}


def vehicle(name):
    """(model, wheel positions, vehicle data) of a vehicle file."""
    if name not in _cache:
        v = vehicles.read_vehicle(os.path.join(CONTENT, "vehicles", name + ".json"))
        model = vehicles.build(name, v)
        wheels = [(w["pos"][0], vehicles.rest_centre(v, w), w["pos"][2]) for w in v["wheels"]]
        _cache[name] = (model, wheels, v)
    return _cache[name]


def put_vehicle(scene, name, pos=(0, 0, 0), yaw=0.0, tint=None):
    model, wheels, _ = vehicle(name)
    scene.add_model(model, pos, yaw, wheels, tint=tint)


def put(scene, mesh, pos, yaw=0.0, scale=1.0, casts=True):
    scene.add_mesh(props.placed(mesh, pos, yaw, scale), props.MATS, casts=casts)


def stripe(scene, colour, x0, z0, x1, z1, y=0.01):
    scene.ground(colour, x0, z0, x1, z1, y)


ASPHALT = (0.25, 0.26, 0.28)
ASPHALT_LIGHT = (0.33, 0.34, 0.36)
LINE = (0.93, 0.93, 0.9)
YELLOW = (0.96, 0.78, 0.15)
GRASS = (0.33, 0.5, 0.2)
DIRT = (0.5, 0.38, 0.25)
CONCRETE = (0.62, 0.61, 0.58)

MIDDAY = dict(sun=(-0.45, 0.85, -0.35), sky_top=(0.3, 0.55, 0.86), sky_horizon=(0.76, 0.86, 0.95),
              ambient=0.6, fog=0.004, shadow=0.5)
AFTERNOON = dict(sun=(0.7, 0.45, 0.5), sun_colour=(1.0, 0.82, 0.6), sky_top=(0.42, 0.55, 0.75),
                 sky_horizon=(0.95, 0.8, 0.6), ambient=0.5, fog=0.006, shadow=0.55)
DUSK = dict(sun=(0.2, 0.25, 1.0), sun_colour=(1.0, 0.65, 0.4), sky_top=(0.22, 0.25, 0.45),
            sky_horizon=(0.98, 0.6, 0.38), ambient=0.45, fog=0.01, shadow=0.45, sun_disc=(0.62, 0.5, 0.035))
MORNING = dict(sun=(-0.6, 0.5, 0.5), sun_colour=(1.0, 0.9, 0.78), sky_top=(0.45, 0.62, 0.85),
               sky_horizon=(0.9, 0.88, 0.85), ambient=0.6, fog=0.0035, shadow=0.5)
GOLDEN = dict(sun=(-0.7, 0.35, -0.5), sun_colour=(1.0, 0.75, 0.45), sky_top=(0.35, 0.4, 0.62),
              sky_horizon=(1.0, 0.72, 0.45), ambient=0.5, fog=0.006, shadow=0.55)
NIGHT = dict(sun=(0.4, 0.6, 0.5), sun_colour=(0.6, 0.7, 1.0), sun_power=1.2, sky_top=(0.04, 0.06, 0.14),
             sky_horizon=(0.2, 0.22, 0.38), ambient=0.45, fog=0.015, shadow=0.4)


def trees(scene, seed, n, x0, x1, z0, z1, keep_out=None, kinds=("pine", "tree", "bush")):
    r = Rand(seed)
    for k in range(n):
        x, z = r.range(x0, x1), r.range(z0, z1)
        if keep_out and keep_out(x, z):
            continue
        kind = kinds[int(r.next() * len(kinds)) % len(kinds)]
        s = r.range(0.8, 1.25)
        if kind == "pine":
            put(scene, props.pine(k + seed), (x, 0, z), r.range(0, 360), s)
        elif kind == "tree":
            put(scene, props.broadleaf(k + seed), (x, 0, z), r.range(0, 360), s)
        elif kind == "rock":
            put(scene, props.rock(k + seed), (x, 0.3, z), r.range(0, 360), s)
        else:
            put(scene, props.bush(k + seed), (x, 0, z), r.range(0, 360), s)


def bays(scene, x0, z, count, width=2.8, depth=5.2, colour=LINE):
    """A row of parking bays opening towards -z from the line at z."""
    for k in range(count + 1):
        x = x0 + k * width
        stripe(scene, colour, x - 0.06, z - depth, x + 0.06, z)
    stripe(scene, colour, x0 - 0.06, z - 0.12, x0 + count * width + 0.06, z)


def signal(scene, pos, yaw=0.0, lit="green"):
    m = Mesh()
    m.cylinder("metal_dark", (0, 2.0, 0), 0.08, 4.0, segments=8)
    m.box("black", (0, 4.3, 0), (0.45, 1.2, 0.35))
    for k, c in enumerate(("red", "amber", "green")):
        mat = "lamp_" + c if c == lit else "lamp_off"
        m.cylinder(mat, (0, 4.7 - k * 0.38, -0.19), 0.13, 0.04, axis="z", segments=10)
    mats = dict(props.MATS)
    mats["lamp_red"] = dict(color=(1.0, 0.15, 0.1), emissive=True)
    mats["lamp_amber"] = dict(color=(1.0, 0.65, 0.1), emissive=True)
    mats["lamp_green"] = dict(color=(0.2, 1.0, 0.45), emissive=True)
    mats["lamp_off"] = dict(color=(0.12, 0.12, 0.13))
    scene.add_mesh(props.placed(m, pos, yaw), mats)


# ---- the sets ----
def set_parking():
    s = raster.Scene()
    s.ground(ASPHALT, -40, -40, 40, 60)
    bays(s, -7.0, 2.0, 5)
    bays(s, -7.0, 9.0, 5)
    put_vehicle(s, "pickup", (-1.4, 0, -1.2), 175)
    put_vehicle(s, "traffic_sedan", (4.2, 0, -0.8), 180, tint=(0.2, 0.35, 0.7))
    put_vehicle(s, "traffic_sedan", (-4.2, 0, 6.4), 0, tint=(0.85, 0.85, 0.82))
    for k in range(4):
        put(s, props.cone(), (-3.2 + k * 0.9, 0, -5.0 - (k % 2) * 0.4))
    put(s, props.barrier(), (3.0, 0.5, -6.0), 10)
    put(s, props.building(16, 12, 30, "wall_b", 3, -1), (18, 0, 14), 90)
    put(s, props.lamp_post(), (-8.5, 0, 2.0), 90)
    return s, MIDDAY, (-2.5, 7.5, -13.5), (0.0, 0.2, 1.5), 42


def set_offroad():
    s = raster.Scene()
    s.ground(GRASS, -120, -200, 120, 60)
    s.quad(DIRT, (-4.5, 0.01, -120), (1.5, 0.01, -120), (2.4, 0.01, 40), (-2.4, 0.01, 40))
    ramp = Mesh()
    ramp.prism("wood", [(0.0, 0.0), (4.0, 0.0), (4.0, 1.0)], -1.6, 1.6)
    put(s, ramp, (0.3, 0, 1.0))
    put_vehicle(s, "expedition", (0.5, 1.1, 8.6), 4)
    put(s, props.log(), (-4.5, 0.2, 2.0), 20)
    for k, (x, z) in enumerate(((4.5, 1.0), (-3.8, 10.0), (5.5, 14.0))):
        put(s, props.rock(k + 2), (x + 2.0, 0.3, z - 2.0), k * 50.0)
    trees(s, 11, 70, -45, 45, -60, 2, keep_out=lambda x, z: abs(x) < 5)
    trees(s, 5, 10, 6, 14, 2, 14, kinds=("bush", "rock", "pine"))
    return s, AFTERNOON, (-5.0, 2.8, 17.5), (0.2, 1.3, 8.0), 50


def set_trolley():
    s = raster.Scene()
    s.ground(GRASS, -80, -40, 80, 160)
    s.quad(DIRT, (-3.0, 0.01, -30), (3.0, 0.01, -30), (1.0, 0.01, 70), (-5.0, 0.01, 70))
    put_vehicle(s, "pickup", (0.0, 0, 3.2), 8)
    put_vehicle(s, "utility_trailer", (-0.55, 0, -1.7), 8)
    trees(s, 21, 50, -45, 45, 8, 100, keep_out=lambda x, z: abs(x + 2 + z * 0.05) < 6)
    trees(s, 9, 8, 5, 12, -8, 8, kinds=("bush", "tree", "rock"))
    put(s, props.fence(6), (-6.5, 0, 1.0), 80)
    return s, AFTERNOON, (7.0, 3.4, -7.0), (-0.3, 0.8, 1.0), 45


def set_timed():
    s = raster.Scene()
    s.ground(ASPHALT_LIGHT, -40, -40, 40, 60)
    bays(s, -4.2, 4.0, 3, colour=YELLOW)
    put_vehicle(s, "rally_hatch", (0.0, 0, -2.0), 160)
    for k in range(6):
        put(s, props.cone(), (-5.0 + k * 2.0, 0, -7.5))
    for k in range(3):
        put(s, props.cone(), (5.2, 0, -6 + k * 3.5))
    put(s, props.barrier(), (-5.6, 0.5, 1.0), 90)
    put(s, props.building(14, 9, 40, "wall_c", 4, -1), (14, 0, 20), 90)
    return s, MIDDAY, (-4.0, 6.5, -12.0), (0.0, 0.0, 0.5), 44


def set_urban():
    s = raster.Scene()
    s.ground(ASPHALT, -10, -40, 10, 120)
    s.ground(CONCRETE, -18, -40, -5.5, 120, 0.015)
    s.ground(CONCRETE, 5.5, -40, 18, 120, 0.015)
    for z in range(-20, 110, 6):
        stripe(s, LINE, -0.08, z, 0.08, z + 3, 0.02)
    for k, z in enumerate((2.0, 8.5, 21.0, 27.5)):
        put_vehicle(s, "traffic_sedan", (-3.9, 0, z), 0, tint=[(0.7, 0.15, 0.12), (0.9, 0.9, 0.88),
                                                              (0.2, 0.22, 0.25), (0.25, 0.45, 0.3)][k])
    put_vehicle(s, "compact_suv", (-2.6, 0, 14.2), 20)
    for k, z in enumerate(range(-10, 110, 18)):
        put(s, props.building(12, 10 + (k * 7) % 14, 17, ("wall", "wall_b", "wall_c")[k % 3], k, 1), (-12, 0, z))
        put(s, props.building(12, 12 + (k * 5) % 16, 17, ("wall_c", "wall", "wall_b")[k % 3], k + 9, -1), (12, 0, z))
    put(s, props.lamp_post(), (5.8, 0, 10.0), -90)
    return s, MORNING, (4.0, 5.0, 2.0), (-3.0, 0.6, 15.0), 50


def set_city():
    s = raster.Scene()
    s.ground(ASPHALT, -60, -40, 60, 160)
    s.ground(CONCRETE, -30, -40, -6.5, 160, 0.015)
    s.ground(CONCRETE, 6.5, -40, 30, 160, 0.015)
    s.ground(ASPHALT, -30, 14, 30, 26, 0.02)
    for k in range(9):
        x = -5.4 + k * 1.35
        stripe(s, LINE, x, 11.5, x + 0.7, 13.8, 0.03)
    for z in list(range(-20, 10, 5)) + list(range(28, 150, 5)):
        stripe(s, YELLOW, -0.16, z, -0.04, z + 2.5, 0.03)
        stripe(s, YELLOW, 0.04, z, 0.16, z + 2.5, 0.03)
    put_vehicle(s, "traffic_sedan", (2.8, 0, 5.0), 0, tint=(0.9, 0.72, 0.1))
    put_vehicle(s, "traffic_sedan", (-3.0, 0, 30.0), 180, tint=(0.2, 0.35, 0.7))
    put_vehicle(s, "compact_suv", (-12.0, 0, 20.0), 90)
    signal(s, (6.8, 0, 11.0), 0, "red")
    signal(s, (-6.8, 0, 27.0), 180, "green")
    for k, z in enumerate(range(-30, 150, 16)):
        if 8 < z < 30:
            continue
        put(s, props.building(14, 14 + (k * 9) % 20, 14, ("wall_b", "wall", "wall_c")[k % 3], k, 1), (-15, 0, z))
        put(s, props.building(14, 18 + (k * 7) % 22, 14, ("wall", "wall_c", "wall_b")[k % 3], k + 5, -1), (15, 0, z))
    return s, MORNING, (5.0, 4.2, -6.0), (0.0, 2.0, 14.0), 55


def set_free():
    s = raster.Scene()
    s.ground(GRASS, -200, -40, 200, 400)
    pts = []
    for k in range(40):
        z = -20 + k * 10.0
        pts.append((math.sin(z * 0.02) * 14.0, z))
    for k in range(len(pts) - 1):
        (xa, za), (xb, zb) = pts[k], pts[k + 1]
        s.quad(ASPHALT, (xa - 3.5, 0.01, za), (xa + 3.5, 0.01, za), (xb + 3.5, 0.01, zb), (xb - 3.5, 0.01, zb))
        s.quad(LINE, (xa - 0.07, 0.02, za), (xa + 0.07, 0.02, za), (xb + 0.07, 0.02, za + 4), (xb - 0.07, 0.02, za + 4))
    put_vehicle(s, "compact_suv", (1.5, 0, 4.0), 8)
    trees(s, 31, 120, -90, 90, -10, 300, keep_out=lambda x, z: abs(x - math.sin(z * 0.02) * 14.0) < 7)
    hills = Mesh()
    r = Rand(7)
    for k in range(14):
        x = -220 + k * 34 + r.range(-8, 8)
        hills.blob("hill_far", (x, 0, 330 + r.range(-20, 20)), (40, r.range(22, 45), 30), seed=k, rings=3, segments=7)
    s.add_mesh(hills, props.MATS, casts=False)
    return s, DUSK, (-2.0, 3.0, -6.0), (2.0, 1.6, 10.0), 50


def set_racing():
    s = raster.Scene()
    s.ground((0.45, 0.42, 0.3), -120, -40, 120, 300)
    s.ground((0.17, 0.17, 0.19), -7, -40, 7, 300, 0.01)
    for k in range(14):
        x = -7 + k * 1.0
        for row in range(2):
            if (k + row) % 2 == 0:
                stripe(s, LINE, x, 6.0 + row * 1.0, x + 1.0, 7.0 + row * 1.0, 0.02)
            else:
                stripe(s, (0.05, 0.05, 0.05), x, 6.0 + row * 1.0, x + 1.0, 7.0 + row * 1.0, 0.02)
    for z in range(-40, 300, 4):
        for side in (-1, 1):
            col = (0.85, 0.1, 0.08) if (z // 4) % 2 == 0 else LINE
            stripe(s, col, side * 7.0 - 0.5, z, side * 7.0 + 0.5, z + 4, 0.02)
    stripe(s, LINE, -0.1, -40, 0.1, 300, 0.02)
    put_vehicle(s, "rally_hatch", (-3.0, 0, 3.0), 0)
    put_vehicle(s, "pickup", (3.2, 0, 3.4), 0)
    gantry = Mesh()
    for x in (-8.0, 8.0):
        gantry.box("metal_dark", (x, 3.2, 0), (0.4, 6.4, 0.4))
    gantry.box("black", (0, 6.2, 0), (16.4, 0.9, 0.5))
    for k in range(5):
        gantry.cylinder("lamp_red", (-2.4 + k * 1.2, 6.2, -0.26), 0.3, 0.05, axis="z", segments=12)
    mats = dict(props.MATS)
    mats["lamp_red"] = dict(color=(1.0, 0.15, 0.08), emissive=True)
    s.add_mesh(props.placed(gantry, (0, 0, 12.0)), mats)
    stand = Mesh()
    for k in range(6):
        stand.box("concrete", (0, 0.5 + k * 0.7, k * 0.9), (60, 0.7, 0.9))
        stand.box("wall_b" if k % 2 else "wall_c", (0, 0.95 + k * 0.7, k * 0.9 + 0.2), (60, 0.25, 0.3))
    stand.box("roof", (0, 5.6, 2.5), (61, 0.3, 6.0))
    s.add_mesh(props.placed(stand, (-16.0, 0, 40.0), 90), props.MATS)
    s.add_mesh(props.placed(stand, (16.0, 0, 40.0), -90), props.MATS)
    return s, GOLDEN, (0.0, 2.6, -8.0), (0.0, 1.6, 8.0), 52


def set_night_haul():
    s = raster.Scene()
    s.ground((0.2, 0.22, 0.18), -120, -40, 120, 300)
    s.ground(ASPHALT, -4, -40, 4, 300, 0.01)
    for z in range(-40, 300, 8):
        stripe(s, YELLOW, -0.1, z, 0.1, z + 4, 0.02)
    put_vehicle(s, "expedition", (1.8, 0, 6.0), 0)
    put_vehicle(s, "utility_trailer", (1.8, 0, 0.0), 0)
    for z in range(0, 120, 20):
        put(s, props.lamp_post(), (5.0, 0, z), -90)
    trees(s, 3, 60, -60, 60, 10, 200, keep_out=lambda x, z: abs(x) < 7, kinds=("pine",))
    return s, NIGHT, (-5.5, 2.5, -4.0), (1.5, 1.2, 5.0), 50


def set_dust_jump():
    s = raster.Scene()
    s.ground(DIRT, -120, -40, 120, 300)
    ramp = Mesh()
    ramp.prism("wood", [(0.0, 0.0), (5.0, 0.0), (5.0, 1.4)], -2.0, 2.0)
    put(s, ramp, (0, 0, -2.0))
    put_vehicle(s, "rally_hatch", (0, 2.8, 5.0), 0)
    for k in range(10):
        put(s, props.rock(k), (-10 + k * 2.3, 0.3, 16 + (k * 7) % 9), k * 40.0, 1.2)
    look = dict(AFTERNOON)
    look["fog"] = 0.02
    return s, look, (6.0, 1.2, -2.0), (0, 2.5, 6.0), 55


def set_dock():
    s = raster.Scene()
    s.ground((0.18, 0.42, 0.6), -200, -40, 200, 400)
    s.ground((0.56, 0.42, 0.28), -3.5, -40, 3.5, 30, 0.3)
    for z in range(-30, 30, 3):
        stripe(s, (0.4, 0.3, 0.2), -3.5, z, 3.5, z + 0.12, 0.32)
    put_vehicle(s, "compact_suv", (0, 0.3, 6.0), 180)
    for k in range(6):
        put(s, props.crate(), (-2.4 + (k % 2) * 4.8, 0.8, 14 + k * 2.0), k * 10.0)
    return s, MIDDAY, (4.5, 3.5, -4.0), (0, 0.8, 8.0), 50


SETS = {
    "parking": set_parking, "offroad": set_offroad, "trollymode": set_trolley,
    "timemodeparking": set_timed, "urbanmodeparking": set_urban, "citydrivingsignals": set_city,
    "freedrive": set_free, "racing": set_racing, "night_haul": set_night_haul, "dust_jump": set_dust_jump,
    "dock": set_dock,
}


def render_set(name, width, height, ss=2):
    scene, look, eye, target, fov = SETS[name]()
    return raster.render(scene, raster.Look(**look), eye, target, width, height, fov=fov, ss=ss)


def render_vehicle(name, width, height, yaw=0.0, ground=None, ss=2, framing=1.0):
    """One vehicle at three quarters from the front right, on transparency (or on a floor of
    colour `ground`, which then takes its shadow)."""
    s = raster.Scene()
    put_vehicle(s, name, (0, 0, 0), yaw)
    _, _, v = vehicle(name)
    (lc, ls) = v["boxes"][0]
    length = max(ls[2], 3.0)
    if ground is not None:
        s.ground(ground, -40, -40, 40, 40)
    look = raster.Look(sun=(-0.5, 0.9, 0.6), ambient=0.75, shadow=0.4 if ground else 0.0, sky=False)
    d = length * 1.0 * framing
    eye = (d * 0.82, length * 0.42, d * 0.95)
    target = (0.0, 0.75, lc[2] * 0.3)
    return raster.render(s, look, eye, target, width, height, fov=30, transparent=ground is None, ss=ss)


def save(path, rows, channels=4):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    width = len(rows[0]) // 4
    if channels == 3:
        rows = [bytearray(b for i, b in enumerate(r) if i % 4 != 3) for r in rows]
    write_png(path, width, len(rows), rows, channels)
