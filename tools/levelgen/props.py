"""Level props: primitives with their colliders and the components of level rules."""
import math

from nodes import comp, obj, ref, rgba

ASPHALT = rgba(0.23, 0.24, 0.26)
LINE = rgba(0.95, 0.95, 0.92)
CONE = rgba(1.0, 0.45, 0.05)
BARRIER = rgba(0.9, 0.12, 0.1)
CONCRETE = rgba(0.62, 0.62, 0.6)
GRASS = rgba(0.3, 0.52, 0.22)
DIRT = rgba(0.52, 0.38, 0.22)
MUD = rgba(0.3, 0.2, 0.1)
WATER = rgba(0.12, 0.38, 0.72, 0.85)
GOAL_WAIT = rgba(1.0, 0.85, 0.1, 0.55)
GOAL_DONE = rgba(0.1, 0.9, 0.3, 0.65)
CAR_COLOURS = [rgba(0.2, 0.35, 0.7), rgba(0.75, 0.75, 0.78), rgba(0.1, 0.1, 0.12), rgba(0.6, 0.1, 0.12),
               rgba(0.15, 0.45, 0.3), rgba(0.85, 0.8, 0.6)]


# The generated textures (tools/art/textures.py) and how many metres one repeat covers.
TEXTURE_METRES = {"asphalt": 6.0, "concrete": 5.0, "dirt": 6.0, "mud": 5.0, "grass": 8.0, "water": 5.0,
                  "planks": 3.0, "kerb": 2.0}


def textured(texture, size, **extra):
    """Material fields that lay `texture` over a box of `size` at its real-world scale."""
    m = TEXTURE_METRES.get(texture, 4.0)
    mat = {"texture": texture, "textureScale": [round(max(size[0], 0.1) / m, 3), round(max(size[2], 0.1) / m, 3)]}
    mat.update(extra)
    return mat


def model(name, node=None, color=None, shadows=True):
    """A generated model (content/models/<name>.glb), tinted by `color` where it is painted."""
    c = comp("ModelRenderer", model=name)
    if node:
        c["node"] = node
    if color is not None:
        c["material"] = {"color": color}
    if not shadows:
        c["castShadows"] = False
    return c


def mesh(shape, size, color, **mat):
    # Ground-sized boxes in a ground colour get that ground's texture.
    auto = {tuple(ASPHALT): "asphalt", tuple(GRASS): "grass", tuple(MUD): "mud", tuple(DIRT): "dirt",
            tuple(WATER): "water"}.get(tuple(color))
    if auto and shape == "box" and "texture" not in mat and min(size[0], size[2]) >= 2.0:
        mat = dict(textured(auto, size), **mat)
        color = [1, 1, 1, 0.78] if auto == "water" else [1, 1, 1, 1]
    m = {"color": color}
    m.update(mat)
    return comp("MeshRenderer", shape=shape, size=[round(v, 3) for v in size], material=m)


def box_collider(size, trigger=False, center=None):
    c = comp("BoxCollider", size=[round(v, 3) for v in size])
    if trigger:
        c["isTrigger"] = True
    if center:
        c["center"] = list(center)
    return c


def slab(name, pos, size, color, rot=None, layer="Ground", texture=None):
    """Static ground-like geometry: drawn and solid."""
    if texture is None:
        texture = {tuple(DIRT): "planks", tuple(CONCRETE): "concrete"}.get(tuple(color))
    mat = textured(texture, size) if texture else {}
    if texture:
        color = [1, 1, 1, 1] if texture != "concrete" else [0.95, 0.95, 0.95, 1]
    return obj(name, pos=pos, rot=rot, layer=layer, comps=[mesh("box", size, color, **mat), box_collider(size)])


def strip(name, pos, length, width=0.15, rot=None, color=LINE):
    """A painted line: drawn only, flush with the road."""
    return obj(name, pos=(pos[0], 0.015, pos[2]), rot=rot,
               comps=[mesh("box", (width, 0.01, length), color, unlit=True)])


def cone(name, pos):
    """A traffic cone; touching it counts as a hit."""
    return obj(name, pos=(pos[0], 0.4, pos[2]), comps=[
        box_collider((0.5, 0.8, 0.5)),
        comp("FailedStatus", HitWarningYPos=2.5),
    ], kids=[obj("Model", pos=(0, -0.4, 0), comps=[model("props/cone")])])


def barrier(name, pos, length=2.0, yaw=0.0):
    return obj(name, pos=(pos[0], 0.5, pos[2]), rot=(0, yaw, 0), comps=[
        box_collider((length, 1.0, 0.35)),
        comp("FailedStatus", HitWarningYPos=2.5),
    ], kids=[obj("Model", scale=(length / 2.0, 1, 1), comps=[model("props/barrier")])])


def wall(name, pos, size, yaw=0.0, color=CONCRETE, hits=True):
    if name.startswith("Kerb"):
        # Kerbs: red and white blocks along their length.
        look = mesh("box", size, [1, 1, 1, 1], texture="kerb", textureScale=[1, round(size[2] / 2.0, 3)])
    elif name.startswith("Rock"):
        look = None
    elif color == CONCRETE:
        look = mesh("box", size, [0.95, 0.95, 0.95, 1], **textured("concrete", (size[0], 0, max(size[2], size[1]))))
    else:
        look = mesh("box", size, color)
    comps = [c for c in (look, box_collider(size)) if c]
    if hits:
        comps.append(comp("FailedStatus", HitWarningYPos=size[1] + 1.5))
    kids = None
    if look is None:
        # A rock the size of the block.
        kids = [obj("Model", scale=(size[0] / 1.6, size[1] / 1.4, size[2] / 2.0), comps=[model("props/rock")])]
    return obj(name, pos=(pos[0], size[1] / 2, pos[2]), rot=(0, yaw, 0), comps=comps, kids=kids)


def parked_car(name, pos, yaw, colour_index):
    """A parked car (a town sedan in one of the car colours or, every third one, a compact
    SUV); a hit counts."""
    body = CAR_COLOURS[colour_index % len(CAR_COLOURS)]
    suv = colour_index % 3 == 2
    look = model("vehicles/compact_suv_parked") if suv else model("vehicles/traffic_sedan_parked", color=body)
    return obj(name, pos=(pos[0], 0.0, pos[2]), rot=(0, yaw, 0), comps=[
        box_collider((1.9, 1.4, 4.4), center=(0, 0.75, 0)),
        comp("FailedStatus", HitWarningYPos=3.0),
    ], kids=[obj("Model", comps=[look])])


def parking_bay(name, pos, yaw, length=5.8, width=3.0):
    """Painted bay: two side lines and a back line."""
    kids = [
        strip("Left Line", (-width / 2, 0, 0), length),
        strip("Right Line", (width / 2, 0, 0), length),
        strip("Back Line", (0, 0, length / 2), width, rot=(0, 90, 0)),
    ]
    return obj(name, pos=(pos[0], 0, pos[2]), rot=(0, yaw, 0), kids=kids)


def arrow(name, pos, yaw):
    """The guide arrow: a floating chevron that points along the goal's approach."""
    return obj(name, pos=pos, rot=(0, yaw, 0), kids=[
        obj("Left", pos=(-0.45, 0, 0), rot=(0, 40, 0), comps=[mesh("box", (0.25, 0.25, 1.4), GOAL_WAIT[:3] + [1],
                                                                   unlit=True)]),
        obj("Right", pos=(0.45, 0, 0), rot=(0, -40, 0), comps=[mesh("box", (0.25, 0.25, 1.4), GOAL_WAIT[:3] + [1],
                                                                    unlit=True)]),
    ])


def parking_goal(pos, yaw, trigger=(1.6, 2.0, 2.2)):
    """The goal volume in the middle of a bay: the car must drive well into it. It must be a direct
    child of the level root, next to the level's "Arrow" (its references are from the root)."""
    return obj("Goal", pos=(pos[0], 1.0, pos[2]), rot=(0, yaw, 0), comps=[
        box_collider(trigger, trigger=True),
        comp("CompleteStatus", ColorMesh=ref("./Goal/Marker"), _Colors=[GOAL_WAIT, GOAL_DONE], _arrow=ref("./Arrow"),
             _light=ref("./Goal/Light")),
    ], kids=[
        obj("Marker", pos=(0, -0.98, 0), comps=[mesh("box", (2.8, 0.02, 5.4), GOAL_WAIT, transparent=True,
                                                     unlit=True)]),
        obj("Light", pos=(0, 1.8, 0), active=False, comps=[mesh("sphere", (0.5, 0.5, 0.5), rgba(0.5, 1, 0.6),
                                                                      unlit=True)]),
    ])


def route(points):
    """Waypoints the autopilot follows to the goal (ground positions)."""
    return obj("Route", kids=[obj("P%02d" % (k + 1), pos=(x, 0, z)) for k, (x, z) in enumerate(points)])


def yaw_towards(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))


def dirt_path(points, skip=()):
    """A worn dirt path along ground-level route points, lying under mud and ramps; `skip` holds
    (z0, z1) stretches it leaves out (bridges)."""
    kids = []
    for k, (a, b) in enumerate(zip(points, points[1:])):
        mid_z = (a[1] + b[1]) / 2
        if any(z0 <= mid_z <= z1 for z0, z1 in skip):
            continue
        length = math.hypot(b[0] - a[0], b[1] - a[1]) + 2.0
        yaw = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))
        kids.append(obj("Path %d" % (k + 1), pos=((a[0] + b[0]) / 2, -0.005, mid_z), rot=(0, yaw, 0), comps=[
            mesh("road", (4.5, 1, length), [1, 1, 1, 1], texture="dirt",
                 textureScale=[0.75, round(length / 6.0, 3)], smoothness=0.05)]))
    return obj("Path", kids=kids)
