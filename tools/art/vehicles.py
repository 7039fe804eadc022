"""Vehicle models: one per vehicle file in content/vehicles. The body is shaped around the
physics: its length, width and heights come from the body colliders, its wheel arches sit over
the wheels' rest positions and radii, its lamps where the vehicle's light objects are. Each
model has the nodes "Body" (paint and trim), "Glass", "Lights" and "Wheel" (one wheel, centred,
axle along x: every wheel object draws it), and a detailed wheel has a plain "Wheel LOD" for
the renderer's shadows, small views and distance."""
import json
import math
import os

from mesh import Mesh, Model, add, centroid, cross, dot, norm, sub

GRAVITY = 9.81

# Per vehicle: paint, trim, rim colour and the kind of body (what the shape code adds).
STYLES = {
    "pickup": dict(kind="pickup", paint=(0.72, 0.22, 0.14), trim=(0.16, 0.16, 0.17), rim=(0.78, 0.78, 0.8)),
    "rally_hatch": dict(kind="hatch", paint=(0.94, 0.94, 0.92), trim=(0.12, 0.12, 0.14), rim=(0.85, 0.68, 0.2),
                        stripe=(0.1, 0.35, 0.8)),
    "expedition": dict(kind="expedition", paint=(0.62, 0.56, 0.4), trim=(0.2, 0.2, 0.18), rim=(0.22, 0.22, 0.22)),
    "compact_suv": dict(kind="suv", paint=(0.12, 0.46, 0.48), trim=(0.15, 0.15, 0.16), rim=(0.7, 0.72, 0.75)),
    "rival_truck": dict(kind="truck", paint=(0.1, 0.12, 0.16), trim=(0.08, 0.08, 0.09), rim=(0.1, 0.1, 0.1),
                        stripe=(0.95, 0.45, 0.08)),
    # Traffic and parked cars are painted a light grey that the level tints per car.
    # A city holds a score of them, so their wheels are the plain kind.
    "traffic_sedan": dict(kind="sedan", paint=(0.85, 0.85, 0.85), trim=(0.18, 0.18, 0.19), rim=(0.65, 0.65, 0.67),
                          plain_wheels=True),
    "utility_trailer": dict(kind="trailer", paint=(0.34, 0.36, 0.38), trim=(0.2, 0.2, 0.2), rim=(0.6, 0.6, 0.62)),
}


def read_vehicle(path):
    with open(path) as f:
        node = json.load(f)
    rb = next((c for c in node["components"] if c["type"] == "Rigidbody"), {})
    boxes, wheels, lights = [], [], {}
    for kid in node.get("children", []):
        for c in kid.get("components", []):
            if c["type"] == "BoxCollider":
                boxes.append((c.get("center", [0, 0, 0]), c.get("size", [1, 1, 1])))
        if kid["name"] == "Wheels":
            for w in kid["children"]:
                wc = next(c for c in w["components"] if c["type"] == "WheelCollider")
                tyre = next((c for c in w["components"] if c["type"] == "VehicleModel"), None)
                width = tyre["parts"][0]["size"][1] if tyre else 0.26
                wheels.append(dict(pos=w["position"], radius=wc["radius"], travel=wc["suspensionDistance"],
                                   spring=wc["suspensionSpring"]["spring"], width=width))
        if kid["name"] == "Lights":
            for light in kid["children"]:
                lights[light["name"]] = light["position"]
    return dict(mass=rb.get("mass", 1500), boxes=boxes, wheels=wheels, lights=lights)


def rest_centre(v, w):
    """Height of a wheel's centre in the vehicle's frame when the vehicle stands still."""
    n = max(1, len(v["wheels"]))
    squeeze = min(w["travel"], v["mass"] * GRAVITY / n / w["spring"])
    return w["pos"][1] - w["travel"] + squeeze


def inset(poly, d, lift=0.012):
    """A convex planar polygon moved inwards by d on every edge and lifted off its face."""
    c = centroid(poly)
    n = norm(cross(sub(poly[1], poly[0]), sub(poly[2], poly[0])))
    if dot(n, sub(poly[0], c)) < 0 and False:
        n = n
    u = norm(sub(poly[1], poly[0]))
    v = cross(n, u)
    pts = [(dot(sub(p, c), u), dot(sub(p, c), v)) for p in poly]
    m = len(pts)
    lines = []
    for k in range(m):
        a, b = pts[k], pts[(k + 1) % m]
        ex, ey = b[0] - a[0], b[1] - a[1]
        ln = math.hypot(ex, ey)
        nx, ny = -ey / ln, ex / ln  # left normal
        if nx * (0 - a[0]) + ny * (0 - a[1]) < 0:
            nx, ny = -nx, -ny  # towards the centre
        lines.append(((a[0] + nx * d, a[1] + ny * d), (ex, ey)))
    out = []
    for k in range(m):
        (p1, d1), (p2, d2) = lines[k - 1], lines[k]
        den = d1[0] * d2[1] - d1[1] * d2[0]
        if abs(den) < 1e-9:
            q = p2
        else:
            t = ((p2[0] - p1[0]) * d2[1] - (p2[1] - p1[1]) * d2[0]) / den
            q = (p1[0] + d1[0] * t, p1[1] + d1[1] * t)
        out.append(q)
    return [add(add(c, add(tuple(x * q[0] for x in u), tuple(x * q[1] for x in v))), tuple(x * lift for x in n))
            for q in out], n


def glass_panel(mesh, face, outward, pillar):
    pts, n = inset(face, pillar)
    if dot(n, outward) < 0:
        pts, _ = inset(face, pillar, lift=-0.012)
        pts = [add(p, tuple(2 * 0.012 * x for x in norm(outward))) for p in pts]
    mesh.poly("glass", pts, outward)


def wheel_mesh(w, style):
    r, width = w["radius"], w["width"]
    if style.get("plain_wheels"):
        return plain_wheel_mesh(w, sides=(-1, 1))
    m = Mesh()
    tread(m, r, width)
    # Shoulders: a slightly smaller ring on each side so the tyre reads round. Each ring, rim and
    # hub sits against the one inside it, so only its outer end gets a cap.
    for side in (-1, 1):
        outer = "end" if side > 0 else "start"
        m.cylinder("tyre", (side * (width / 2 + 0.008), 0, 0), r * 0.9, 0.016, axis="x", segments=18, caps=outer)
        m.cylinder("rim", (side * (width / 2 + 0.012), 0, 0), r * 0.62, 0.02, axis="x", segments=14, caps=outer)
        m.cylinder("hub", (side * (width / 2 + 0.03), 0, 0), r * 0.16, 0.03, axis="x", segments=8, caps=outer)
        for k in range(5):
            a = 2 * math.pi * k / 5
            c = (side * (width / 2 + 0.024), math.cos(a) * r * 0.36, math.sin(a) * r * 0.36)
            spoke = Mesh().box("hub", (0, 0, 0), (0.02, r * 0.4, r * 0.1))
            ca, sa = math.cos(a), math.sin(a)
            m.merge(spoke, lambda p, c=c, ca=ca, sa=sa: add((p[0], p[1] * ca - p[2] * sa, p[1] * sa + p[2] * ca), c))
    return m


def tread(m, r, width, pitches=14, depth=0.022, lug=0.56):
    """A tyre whose running surface is blocks of tread: the carcass a groove's depth under the
    tyre's radius, and on it two rows of blocks, the right row half a pitch round from the left
    (what the follow camera sees of the rear tyres under the bumper)."""
    base = r - depth
    m.cylinder("groove", (0, 0, 0), base, width, axis="x", segments=pitches)

    def at(x, rad, a):
        return (x, math.sin(a) * rad, math.cos(a) * rad)
    step = 2 * math.pi / pitches
    for row, (x0, x1) in enumerate(((-width / 2, -0.004), (0.004, width / 2))):
        for k in range(pitches):
            a0 = step * (k + 0.5 * row)
            a1 = a0 + step * lug
            radial = (0.0, math.sin((a0 + a1) / 2), math.cos((a0 + a1) / 2))
            m.poly("tyre", [at(x0, r, a0), at(x1, r, a0), at(x1, r, a1), at(x0, r, a1)], radial)
            for a, sign in ((a0, -1), (a1, 1)):
                tangent = (0.0, math.cos(a) * sign, -math.sin(a) * sign)
                m.poly("tyre", [at(x0, base, a), at(x1, base, a), at(x1, r, a), at(x0, r, a)], tangent)
            for x, sx in ((x0, -1), (x1, 1)):
                m.poly("tyre", [at(x, base, a0), at(x, r, a0), at(x, r, a1), at(x, base, a1)], (sx, 0, 0))


def plain_wheel_mesh(w, sides):
    """A plain tyre with a rim on the given faces (-1 left, 1 right): a fraction of the detailed
    wheel's triangles, for cars seen in numbers or from a distance."""
    r, width = w["radius"], w["width"]
    m = Mesh()
    m.cylinder("tyre", (0, 0, 0), r, width, axis="x", segments=12)
    for side in sides:
        m.cylinder("rim", (side * (width / 2 + 0.006), 0, 0), r * 0.62, 0.012, axis="x", segments=10)
    return m


def parked_wheel_mesh(w):
    """The wheel of a parked car, seen only from outside: its rim on the outer face alone."""
    return plain_wheel_mesh(w, sides=(1 if w["pos"][0] >= 0 else -1,))


def build(name, v):
    st = STYLES[name]
    kind = st["kind"]
    mats = {
        "paint": dict(color=st["paint"], rough=0.35, metal=0.1),
        "trim": dict(color=st["trim"], rough=0.8),
        "chrome": dict(color=(0.8, 0.8, 0.82), rough=0.2, metal=1.0),
        "glass": dict(color=(0.1, 0.13, 0.17), rough=0.05),
        "head": dict(color=(1.0, 0.97, 0.85), rough=0.2, emissive=(0.9, 0.87, 0.7)),
        "tail": dict(color=(0.75, 0.05, 0.04), rough=0.2, emissive=(0.55, 0.02, 0.02)),
        "amber": dict(color=(1.0, 0.55, 0.05), rough=0.2, emissive=(0.6, 0.3, 0.02)),
        # Unlit lenses of the rear clusters: the vehicle's lamp objects glow over them when lit.
        "lens_red": dict(color=(0.42, 0.03, 0.03), rough=0.15),
        "lens_amber": dict(color=(0.8, 0.42, 0.06), rough=0.15),
        "lens_clear": dict(color=(0.78, 0.8, 0.82), rough=0.1, metal=0.3),
        "housing": dict(color=(0.05, 0.05, 0.06), rough=0.3, metal=0.5),
        "gap": dict(color=(0.03, 0.03, 0.035), rough=0.9),
        "plate": dict(color=(0.93, 0.93, 0.88), rough=0.5),
        "ink": dict(color=(0.06, 0.07, 0.1), rough=0.6),
        "soot": dict(color=(0.02, 0.02, 0.02), rough=1.0),
        "reflector": dict(color=(0.55, 0.04, 0.03), rough=0.2),
        "tyre": dict(color=(0.085, 0.085, 0.09), rough=0.95),
        "groove": dict(color=(0.025, 0.025, 0.028), rough=1.0),
        "rim": dict(color=st["rim"], rough=0.3, metal=0.9),
        "hub": dict(color=tuple(c * 0.7 for c in st["rim"]), rough=0.4, metal=0.9),
        "stripe": dict(color=st.get("stripe", st["paint"]), rough=0.35),
        "wood": dict(color=(0.45, 0.32, 0.2), rough=0.9),
        "canvas": dict(color=(0.3, 0.33, 0.24), rough=0.95),
    }
    model = Model(mats)
    body, glass, lights = Mesh(), Mesh(), Mesh()
    (lc, ls) = v["boxes"][0]
    half_w = ls[0] / 2
    z_rear, z_front = lc[2] - ls[2] / 2, lc[2] + ls[2] / 2
    y_top = lc[1] + ls[1] / 2
    wheels = v["wheels"]
    r0 = wheels[0]["radius"]
    yc = rest_centre(v, wheels[0])
    y_bot = max(yc - r0 * 0.35, 0.16)
    arch = r0 + 0.07
    belt = y_top - 0.13

    # Lower body: the side profile with the arches cut out, extruded across the width.
    prof = [(z_rear, y_bot + 0.08)]
    for wz in sorted({round(w["pos"][2], 4) for w in wheels}):
        a0 = math.asin(max(-1.0, min(1.0, (y_bot - yc) / arch)))
        steps = 9
        for k in range(steps + 1):
            a = (math.pi - a0) + (a0 - (math.pi - a0)) * k / steps
            prof.append((wz + arch * math.cos(a), yc + arch * math.sin(a)))
    prof += [(z_front - 0.05, y_bot + 0.1), (z_front, belt - 0.05), (z_front, belt), (z_rear, belt),
             (z_rear, belt - 0.05)]
    # Drop points that fell outside the body's length (short overhangs).
    prof = [(max(z_rear, min(z_front, z)), y) for z, y in prof]
    clean = []
    for p in prof:
        if not clean or abs(p[0] - clean[-1][0]) + abs(p[1] - clean[-1][1]) > 1e-4:
            clean.append(p)
    body.extrude("paint", clean, -half_w, half_w)
    # Shoulder and bonnet: a cap over the belt line whose top leans in and slopes at the nose.
    nose = 0.28 if kind in ("hatch", "sedan", "suv") else 0.14
    body.prism("paint", [(z_rear, belt), (z_front, belt), (z_front - nose, y_top), (z_rear + 0.06, y_top)],
               -half_w, half_w, inset_top=0.06, y_split=belt)
    # Arch flares: dark trim over each arch on off-road bodies.
    if kind in ("pickup", "truck", "expedition", "suv"):
        for w in wheels:
            for side in (-1, 1):
                arch_flare(body, side, half_w, w["pos"][2], yc, arch + 0.03)
    # Bumpers, grille, sills.
    bump_h = 0.2 if kind in ("pickup", "truck", "expedition") else 0.16
    bump_y = y_bot + 0.14
    bmat = "chrome" if kind == "pickup" else "trim"
    body.box(bmat, (0, bump_y, z_front + 0.06), (ls[0] + 0.04, bump_h, 0.16))
    if kind not in REAR_KINDS:
        body.box("trim", (0, bump_y, z_rear - 0.06), (ls[0] + 0.04, bump_h, 0.16))
    head_y = v["lights"].get("HeadL", (0, belt - 0.1, z_front))[1]
    body.box("trim", (0, head_y - 0.02, z_front + 0.005), (ls[0] * 0.42, 0.16, 0.03))
    if kind in ("pickup", "truck", "expedition"):
        for k in range(4):
            body.box("chrome", (0, head_y - 0.08 + 0.05 * k, z_front + 0.02), (ls[0] * 0.42, 0.015, 0.02))
    # Lamps where the light objects are; a driven vehicle gets whole rear clusters (rear() below).
    driven = kind in REAR_KINDS
    for key, mat, size in (("HeadL", "head", (0.3, 0.13, 0.04)), ("HeadR", "head", (0.3, 0.13, 0.04)),
                           ("BrakeL", "tail", (0.22, 0.16, 0.04)), ("BrakeR", "tail", (0.22, 0.16, 0.04))):
        if key in v["lights"] and not (driven and key.startswith("Brake")):
            x, y, z = v["lights"][key]
            zz = z_front + 0.01 if z > 0 else z_rear - 0.01
            lights.box(mat, (x, y, zz), size)
            ax = x + (0.19 if x > 0 else -0.19)
            lights.box("amber", (ax, y, zz), (0.08, 0.08, 0.03))

    if kind != "trailer":
        cabin(kind, v, body, glass, half_w, belt, y_top, z_rear, z_front, st)
    else:
        trailer_parts(v, body, lights, half_w, y_top, z_rear, z_front, wheels, yc, arch)
    extras(kind, v, body, lights, half_w, y_top, z_rear, z_front, st)
    if kind in REAR_KINDS:
        rear(kind, v, body, glass, lights, half_w, bump_y, bump_h, belt, y_top, z_rear, yc, st)

    model.node("Body", body)
    model.node("Glass", glass)
    model.node("Lights", lights)
    model.node("Wheel", wheel_mesh(wheels[0], st))
    if not st.get("plain_wheels"):
        # What the renderer draws for a wheel in shadows, small views and far away.
        model.node("Wheel LOD", plain_wheel_mesh(wheels[0], sides=(-1, 1)))
    return model


def arch_flare(body, side, half_w, wz, yc, radius, steps=8):
    """A band of trim 8 cm deep and 5 cm proud of the body side, bent round the arch of the wheel
    at (wz, yc); its face against the body is left out."""
    x_out = side * (half_w + 0.04)
    x_in = side * (half_w - 0.01)
    r_in, r_out = radius - 0.04, radius + 0.04
    a0, a1 = math.pi * 0.12 - 0.1 / radius, math.pi * 0.88 + 0.1 / radius
    angles = [a0 + (a1 - a0) * k / steps for k in range(steps + 1)]

    def at(x, r, a):
        return (x, yc + r * math.sin(a), wz + r * math.cos(a))
    for a, b in zip(angles, angles[1:]):
        mid = (a + b) / 2
        radial = (0.0, math.sin(mid), math.cos(mid))
        body.poly("trim", [at(x_out, r_in, a), at(x_out, r_out, a), at(x_out, r_out, b), at(x_out, r_in, b)],
                  (side, 0, 0))
        body.poly("trim", [at(x_in, r_out, a), at(x_out, r_out, a), at(x_out, r_out, b), at(x_in, r_out, b)], radial)
        body.poly("trim", [at(x_in, r_in, a), at(x_out, r_in, a), at(x_out, r_in, b), at(x_in, r_in, b)],
                  tuple(-c for c in radial))
    for a, sign in ((a0, -1), (a1, 1)):
        tangent = (0.0, math.cos(a) * sign, -math.sin(a) * sign)
        body.poly("trim", [at(x_in, r_in, a), at(x_out, r_in, a), at(x_out, r_out, a), at(x_in, r_out, a)], tangent)


def cabin(kind, v, body, glass, half_w, belt, y_top, z_rear, z_front, st):
    (cc, cs) = v["boxes"][1]
    roof = cc[1] + cs[1] / 2
    cz0, cz1 = cc[2] - cs[2] / 2, cc[2] + cs[2] / 2
    # How far the screens lean: fast cars rake the windscreen, boxes stand it up.
    front_rake = {"hatch": 0.55, "sedan": 0.55, "suv": 0.4, "pickup": 0.35, "truck": 0.3, "expedition": 0.18}[kind]
    rear_rake = {"hatch": 0.45, "sedan": 0.5, "suv": 0.1, "pickup": 0.05, "truck": 0.05, "expedition": 0.04}[kind]
    base_front = min(z_front - 0.5, cz1 + front_rake * 0.5)
    base_rear = max(z_rear + 0.02, cz0 - rear_rake * 0.3)
    if kind in ("suv", "expedition", "hatch"):
        base_rear = z_rear + 0.06  # the cabin runs to the tail
    top_front = base_front - front_rake * (roof - y_top) * 1.6
    top_rear = base_rear + rear_rake * (roof - y_top) * 1.4 + 0.05
    tumble = 0.12 if kind in ("hatch", "sedan") else 0.08
    prof = [(base_rear, y_top), (base_front, y_top), (top_front, roof), (top_rear, roof)]
    left, right = body.prism("paint", prof, -half_w + 0.05, half_w - 0.05, inset_top=tumble, y_split=y_top)
    # Glass on the screens and the side windows, leaving pillars of paint around them.
    glass_panel(glass, [left[1], right[1], right[2], left[2]], (0, 0.4, 1), 0.07)
    glass_panel(glass, [left[0], left[3], right[3], right[0]], (0, 0.3, -1), 0.08)
    for side, face in ((-1, left), (1, right)):
        glass_panel(glass, face, (side, 0, 0), 0.06)
    # A B-pillar across each side window.
    mid_z = (base_front + base_rear) / 2 + 0.1 if kind not in ("pickup", "truck") else None
    if mid_z is not None:
        for side in (-1, 1):
            x = side * (half_w - 0.05 - tumble * 0.5 + 0.03)
            body.box("trim", (x, (y_top + roof) / 2, mid_z), (0.03, roof - y_top - 0.05, 0.09))
    if kind in ("pickup", "truck"):
        # The load bed behind the cabin: floor, side walls and tailgate.
        bed0, bed1 = z_rear + 0.02, base_rear - 0.05
        wall_h = 0.32
        body.box("trim", (0, y_top + 0.01, (bed0 + bed1) / 2), (half_w * 2 - 0.16, 0.02, bed1 - bed0))
        for side in (-1, 1):
            body.box("paint", (side * (half_w - 0.04), y_top + wall_h / 2, (bed0 + bed1) / 2),
                     (0.08, wall_h, bed1 - bed0))
        body.box("paint", (0, y_top + wall_h / 2, z_rear + 0.04), (half_w * 2, wall_h, 0.08))
        body.box("paint", (0, y_top + wall_h / 2, bed1 - 0.04), (half_w * 2, wall_h, 0.08))
    v["_roof"] = (roof, top_rear, top_front, tumble)


def trailer_parts(v, body, lights, half_w, y_top, z_rear, z_front, wheels, yc, arch):
    wall_h = 0.3
    for side in (-1, 1):
        body.box("paint", (side * (half_w - 0.03), y_top + wall_h / 2, (z_rear + z_front) / 2),
                 (0.06, wall_h, z_front - z_rear))
    for z in (z_rear + 0.03, z_front - 0.03):
        body.box("paint", (0, y_top + wall_h / 2, z), (half_w * 2, wall_h, 0.06))
    # Mudguards over the wheels, which stand outside the bed.
    for w in wheels:
        x = w["pos"][0]
        body.box("trim", (x, yc + arch, w["pos"][2]), (w["width"] + 0.08, 0.04, arch * 2))
    # Tail lamps on the rear corners.
    for side in (-1, 1):
        lights.box("tail", (side * (half_w - 0.15), y_top - 0.08, z_rear - 0.03), (0.2, 0.1, 0.03))
    # Drawbar forward to the hitch.
    body.box("trim", (0, 0.55, z_front + 0.55), (0.1, 0.1, 1.1))
    body.box("trim", (0, 0.55, z_front + 1.1), (0.16, 0.14, 0.18))


def extras(kind, v, body, lights, half_w, y_top, z_rear, z_front, st):
    roof = v.get("_roof", (y_top, 0, 0, 0))
    ry, rz0, rz1, tumble = roof
    if kind == "hatch":
        # Rally livery: twin stripes over bonnet and roof, a roof scoop and a spoiler.
        for sx in (-0.22, 0.22):
            body.box("stripe", (sx, y_top + 0.004, (z_front + (z_front - 0.9)) / 2), (0.16, 0.01, 0.9))
            body.box("stripe", (sx, ry + 0.004, (rz0 + rz1) / 2), (0.16, 0.01, rz1 - rz0 - 0.1))
        body.box("trim", (0, ry + 0.06, rz0 - 0.02), (half_w * 1.7, 0.04, 0.28))
        for sx in (-0.6, 0.6):
            body.box("trim", (sx, ry + 0.03, rz0 + 0.05), (0.05, 0.06, 0.12))
        for sx in (-0.45, 0.45):
            lights.box("head", (sx, y_top - 0.35, z_front + 0.09), (0.16, 0.16, 0.03))
        body.box("stripe", (half_w + 0.006, y_top - 0.25, (z_rear + z_front) / 2), (0.01, 0.12, z_front - z_rear - 1.2))
        body.box("stripe", (-half_w - 0.006, y_top - 0.25, (z_rear + z_front) / 2),
                 (0.01, 0.12, z_front - z_rear - 1.2))
    if kind in ("suv", "expedition"):
        # Roof rails (and on the expedition a loaded rack, a snorkel and a spare wheel).
        for sx in (-1, 1):
            body.box("trim", (sx * (half_w - tumble - 0.15), ry + 0.05, (rz0 + rz1) / 2), (0.05, 0.06, rz1 - rz0 - 0.2))
    if kind == "expedition":
        body.box("trim", (0, ry + 0.1, (rz0 + rz1) / 2), (half_w * 2 - 0.4, 0.04, rz1 - rz0 - 0.2))
        body.box("canvas", (0.15, ry + 0.26, (rz0 + rz1) / 2 - 0.3), (0.9, 0.28, 1.2))
        body.box("wood", (-0.5, ry + 0.2, (rz0 + rz1) / 2 + 0.5), (0.35, 0.18, 0.7))
        body.cylinder("trim", (half_w + 0.05, ry - 0.2, z_front - 1.15), 0.05, 1.2, axis="y", segments=6)
        w = v["wheels"][0]
        body.cylinder("tyre", (0, y_top - 0.05, z_rear - 0.16), w["radius"] * 0.9, 0.2, axis="z", segments=14)
        body.cylinder("rim", (0, y_top - 0.05, z_rear - 0.27), w["radius"] * 0.5, 0.02, axis="z", segments=10)
        body.box("trim", (0, y_top - 0.3, z_front + 0.2), (half_w * 1.6, 0.08, 0.08))
    if kind == "truck":
        # Light bar on the roof, a stripe along the flanks and a push bar.
        body.box("trim", (0, ry + 0.08, rz1 - 0.15), (half_w * 1.8, 0.08, 0.12))
        for k in range(6):
            lights.box("head", (-0.6 + 0.24 * k, ry + 0.08, rz1 - 0.08), (0.14, 0.07, 0.03))
        for sx in (-1, 1):
            body.box("stripe", (sx * (half_w + 0.006), y_top - 0.12, (z_rear + z_front) / 2),
                     (0.01, 0.08, z_front - z_rear - 0.3))
        body.box("trim", (0, y_top - 0.2, z_front + 0.22), (half_w * 1.5, 0.06, 0.06))
        for sx in (-0.45, 0.45):
            body.box("trim", (sx, y_top - 0.4, z_front + 0.2), (0.06, 0.45, 0.06))
    if kind == "pickup":
        body.box("trim", (0, ry + 0.02, (rz0 + rz1) / 2), (half_w * 1.3, 0.03, 0.9))
    if kind == "sedan":
        body.box("chrome", (half_w + 0.004, y_top - 0.05, (z_rear + z_front) / 2), (0.01, 0.03, z_front - z_rear - 1.0))
        body.box("chrome", (-half_w - 0.004, y_top - 0.05, (z_rear + z_front) / 2),
                 (0.01, 0.03, z_front - z_rear - 1.0))


# The vehicles the player drives: the follow camera looks at their backs all game, so they get a
# tailgate with its panel lines, a shaped bumper, whole lamp clusters, a number plate and an
# exhaust (the traffic sedan and the trailer keep their plain backs).
REAR_KINDS = ("pickup", "hatch", "expedition", "suv", "truck")

# Per kind: bumper material, plate text and exhaust pipes (x, radius).
REAR = {
    "pickup": dict(bumper="chrome", plate="PA 3521", pipes=((0.55, 0.036),)),
    "hatch": dict(bumper="paint", plate="dU 7040", pipes=((0.42, 0.046), (0.54, 0.046))),
    "expedition": dict(bumper="trim", plate="EC 5186", pipes=((-0.58, 0.038),)),
    "suv": dict(bumper="paint", plate="HC 2093", pipes=((-0.5, 0.034),)),
    "truck": dict(bumper="trim", plate="LE 9417", pipes=((-0.62, 0.042), (0.62, 0.042))),
}

# A seven-segment face for the plate: segments a (top), b, c (right, top to bottom), d (bottom),
# e, f (left, bottom to top) and g (middle).
SEGMENTS = {
    "0": "abcdef", "1": "bc", "2": "abdeg", "3": "abcdg", "4": "bcfg", "5": "acdfg", "6": "acdefg",
    "7": "abc", "8": "abcdefg", "9": "abcdfg", "A": "abcefg", "C": "adef", "E": "adefg", "H": "bcefg",
    "L": "def", "P": "abefg", "U": "bcdef", "d": "bcdeg",
}


def gap_line(mesh, x0, y0, x1, y1, z):
    """A dark panel gap drawn on a face looking along -z."""
    mesh.poly("gap", [(x0, y0, z), (x1, y0, z), (x1, y1, z), (x0, y1, z)], (0, 0, -1))


def plate(mesh, text, cx, cy, z, w=0.52, h=0.12):
    """A number plate standing on a face looking along -z, its characters in seven segments."""
    mesh.box("ink", (cx, cy, z - 0.006), (w + 0.02, h + 0.02, 0.012))
    mesh.poly("plate", [(cx - w / 2, cy - h / 2, z - 0.0125), (cx + w / 2, cy - h / 2, z - 0.0125),
                        (cx + w / 2, cy + h / 2, z - 0.0125), (cx - w / 2, cy + h / 2, z - 0.0125)], (0, 0, -1))
    cw, ch, t = w / (len(text) + 1.2), h * 0.66, 0.012
    zz = z - 0.014
    x = cx - cw * len(text) / 2
    for c in text:
        sw, sh = cw * 0.62, ch / 2
        left, bottom = x + cw * 0.19, cy - ch / 2
        segs = {"a": (left, bottom + ch - t, left + sw, bottom + ch), "d": (left, bottom, left + sw, bottom + t),
                "g": (left, bottom + sh - t / 2, left + sw, bottom + sh + t / 2),
                "b": (left + sw - t, bottom + sh, left + sw, bottom + ch),
                "c": (left + sw - t, bottom, left + sw, bottom + sh),
                "e": (left, bottom, left + t, bottom + sh), "f": (left, bottom + sh, left + t, bottom + ch)}
        for k in SEGMENTS.get(c, ""):
            x0, y0, x1, y1 = segs[k]
            mesh.poly("ink", [(x0, y0, zz), (x1, y0, zz), (x1, y1, zz), (x0, y1, zz)], (0, 0, -1))
        x += cw


def rear(kind, v, body, glass, lights, half_w, bump_y, bump_h, belt, y_top, z_rear, yc, st):
    """The back of a driven vehicle, on the lower body's rear face at z_rear (looking along -z)."""
    spec = REAR[kind]
    bump_top, bump_bot = bump_y + bump_h / 2, bump_y - bump_h / 2
    face = z_rear - 0.003
    # Bumper: a main bar wrapping round the corners, a darker valance under it and a step pad on
    # the off-roaders; red reflectors at its ends.
    bmat = spec["bumper"]
    body.box(bmat, (0, bump_y + bump_h * 0.15, z_rear - 0.07), (half_w * 2 + 0.04, bump_h * 0.7, 0.14), taper=0.02)
    body.box("trim", (0, bump_bot + bump_h * 0.15, z_rear - 0.05), (half_w * 2 - 0.08, bump_h * 0.3, 0.1))
    if kind in ("pickup", "truck", "expedition"):
        body.box("housing", (0, bump_top + 0.004, z_rear - 0.08), (0.7, 0.012, 0.1), bottom=False)
    for side in (-1, 1):
        x = side * (half_w - 0.1)
        body.poly("reflector", [(x - 0.07, bump_y - 0.005, z_rear - 0.1415), (x + 0.07, bump_y - 0.005, z_rear - 0.1415),
                                (x + 0.07, bump_y + 0.035, z_rear - 0.1415), (x - 0.07, bump_y + 0.035, z_rear - 0.1415)],
                  (0, 0, -1))
    if kind == "hatch":
        # A diffuser with fins under the bumper.
        for fx in (-0.3, -0.1, 0.1, 0.3):
            body.box("trim", (fx, bump_bot + 0.02, z_rear - 0.09), (0.02, 0.08, 0.1), bottom=False)

    # Tailgate (boot lid on the hatch): panel gaps up each side and across above the bumper,
    # a handle strip with the maker's badge, and the plate under it.
    top = belt if kind in ("pickup", "truck") else belt
    if kind in ("pickup", "truck"):
        top = y_top + 0.32  # the bed's rear wall is the top of the tailgate
    inner = half_w - 0.06
    gap_line(body, -inner, bump_top + 0.02, inner, bump_top + 0.032, face)
    for side in (-1, 1):
        x = side * inner
        gap_line(body, min(x, x - side * 0.012), bump_top + 0.02, max(x, x - side * 0.012), top - 0.02,
                 face if kind not in ("pickup", "truck") else z_rear - 0.003)
    if kind in ("pickup", "truck"):
        gap_line(body, -inner, top - 0.032, inner, top - 0.02, z_rear - 0.003)
        gap_line(body, -inner, y_top - 0.006, inner, y_top + 0.006, z_rear - 0.003)
    ly = v["lights"].get("BrakeL", (0, belt - 0.2, z_rear))[1]
    handle_y = ly + 0.14 if kind not in ("pickup", "truck") else top - 0.1
    body.box("chrome", (0, handle_y, z_rear - 0.012), (0.5, 0.04, 0.024), bottom=False)
    body.box("housing", (0, handle_y - 0.035, z_rear - 0.008), (0.18, 0.02, 0.016))
    plate(body, spec["plate"], 0, bump_top + 0.13, z_rear - 0.002)

    # Lamp clusters across each corner, where the lamp objects are: reversing lens inboard, brake
    # lens, indicator at the corner and the tail lamp (lit whenever the car is) along the top.
    for side in (-1, 1):
        lamp = lambda key: v["lights"].get(key + ("R" if side > 0 else "L"))  # noqa: E731
        brake = lamp("Brake")
        if not brake:
            continue
        rev = lamp("Reverse") or (side * (abs(brake[0]) - 0.25), ly, z_rear)
        x_in, x_out = abs(rev[0]) - 0.12, half_w + 0.012
        cx, w = side * (x_in + x_out) / 2, x_out - x_in
        lights.box("housing", (cx, ly + 0.02, z_rear - 0.012), (w, 0.24, 0.024), bottom=False)
        zl = z_rear - 0.028
        lights.box("lens_clear", (rev[0], ly - 0.02, zl), (0.2, 0.11, 0.012), bottom=False)
        lights.box("lens_red", (brake[0], ly - 0.02, zl), (0.2, 0.11, 0.012), bottom=False)
        ax0, ax1 = abs(brake[0]) + 0.11, x_out - 0.01
        lights.box("lens_amber", (side * (ax0 + ax1) / 2, ly - 0.02, zl), (ax1 - ax0, 0.11, 0.012), bottom=False)
        lights.box("tail", (cx, ly + 0.085, zl), (w - 0.02, 0.06, 0.012), bottom=False)

    # Exhaust pipes under the bumper, dark inside.
    for px, pr in spec["pipes"]:
        py = bump_bot - pr * 0.4
        body.cylinder("chrome", (px, py, z_rear - 0.08), pr, 0.2, axis="z", segments=8, caps=False)
        body.cylinder("soot", (px, py, z_rear - 0.17), pr * 0.75, 0.01, axis="z", segments=8, caps="start")
    # Behind the glass: a wiper on the tailgates that have a rear screen, and a third brake lamp.
    if kind in ("hatch", "suv", "expedition"):
        roof = v["_roof"]
        rz = roof[1]
        body.box("housing", (0.1, y_top + 0.1, z_rear + 0.04), (0.42, 0.02, 0.02))
        lights.box("lens_red", (0, roof[0] - 0.06, rz - 0.01), (0.36, 0.04, 0.02))


# Vehicles that also stand in rows of parked cars: one node, wheels in place, one draw call.
PARKED = ("traffic_sedan", "compact_suv")


def parked(model, v):
    car = Mesh()
    for name, mesh, _ in model.nodes:
        if not name.startswith("Wheel"):
            car.merge(mesh)
    for w in v["wheels"]:
        pos = (w["pos"][0], rest_centre(v, w), w["pos"][2])
        car.merge(parked_wheel_mesh(w), lambda p, pos=pos: add(p, pos))
    out = Model(model.materials)
    out.node("Car", car)
    out.node("Car LOD", parked_lod(model, v))
    return out


def parked_lod(model, v):
    """The parked car for shadows and distance: body and glass, and six-sided tyres seen only
    from outside; no lamps, rims or hidden faces."""
    car = Mesh()
    for name, mesh, _ in model.nodes:
        if name in ("Body", "Glass"):
            car.merge(mesh)
    for w in v["wheels"]:
        pos = (w["pos"][0], rest_centre(v, w), w["pos"][2])
        tyre = Mesh().cylinder("tyre", (0, 0, 0), w["radius"], w["width"], axis="x", segments=6,
                               caps="end" if w["pos"][0] >= 0 else "start")
        car.merge(tyre, lambda p, pos=pos: add(p, pos))
    return car


def generate(content_dir, out_dir):
    """Writes content/models/vehicles/<file>.glb for every vehicle file (and <file>_parked.glb
    for the parked-car rows); returns the paths."""
    from gltf import write_glb
    os.makedirs(out_dir, exist_ok=True)
    written = []
    for name in sorted(STYLES):
        v = read_vehicle(os.path.join(content_dir, "vehicles", name + ".json"))
        model = build(name, v)
        path = os.path.join(out_dir, name + ".glb")
        write_glb(path, model)
        written.append((path, model.count()))
        if name in PARKED:
            path = os.path.join(out_dir, name + "_parked.glb")
            write_glb(path, parked(model, v))
            written.append((path, model.count()))
    return written
