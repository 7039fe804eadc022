"""Level designs of the parking-type modes. Each function returns one level's object tree, whose
root is the level's LevelHandler, with a "SpawnPoint", the goal, obstacles and the "Route" the
autopilot follows (points named F.. are driven forwards, R.. in reverse).

Difficulty grows with the level number: longer lanes, more and tighter cone gates, parked cars
around the bay, walls, narrow gates, and reverse parking on every other level from level 4.
"""
import importlib.util
import math
import os

import effects
from nodes import comp, obj, ref, rgba
from props import (ASPHALT, CONCRETE, DIRT, MUD, WATER, arrow, barrier, box_collider, cone, dirt_path, mesh, model,
                   parked_car, parking_bay, parking_goal, slab, strip, textured, wall)
from vehicles import GARAGE_MODELS

# The off-road ground's grid, shared with the art generator that seats the woods on its hills.
_terrain_spec = importlib.util.spec_from_file_location(
    "terrain", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art", "terrain.py"))
terrain = importlib.util.module_from_spec(_terrain_spec)
_terrain_spec.loader.exec_module(terrain)

# Every wheel of every player vehicle (only the one being driven is active).
TYRES = effects.tyre_paths(["Vehicles/Car %d" % k for k in range(len(GARAGE_MODELS))])

CAR_HALF_WIDTH = 1.05


def points(route_pts):
    kids = []
    for k, (kind, x, z) in enumerate(route_pts):
        kids.append(obj("%s%02d" % (kind, k + 1), pos=(x, 0, z)))
    return obj("Route", kids=kids)


GATE_SPACING = 9.0  # metres between cone gates: room to swing from one side to the other


def gate_count(n):
    return min(1 + n // 3, 9)


def lane_gates(n, z0, tightness):
    """Cone gates the route weaves through: (z, centre x, half width) each."""
    gates = []
    for g in range(gate_count(n)):
        z = z0 + g * GATE_SPACING
        sway = min(0.6 + 0.05 * n, 1.8) * (1 if g % 2 == 0 else -1)
        half = max(CAR_HALF_WIDTH + 1.1, 3.4 - tightness * n)
        gates.append((z, sway, half))
    return gates


def parking_level(n, mode_name="Parking", time_mode=False):
    """A lane of cone gates that ends at the bays; the goal is one of them. Forward levels end at
    a row of bays across the lane; reverse levels put the bays along the side of the lane's end,
    so the car drives past its bay, stops, and backs in."""
    gates = lane_gates(n, 14, 0.045 if not time_mode else 0.05)
    lane = 14 + len(gates) * GATE_SPACING + 6
    kids = [obj("SpawnPoint", pos=(0, 0.6, 0))]
    route_pts = [("F", 0, 6)]
    for gi, (z, x, half) in enumerate(gates):
        kids.append(cone("Gate %d Left" % (gi + 1), (x - half, 0, z)))
        kids.append(cone("Gate %d Right" % (gi + 1), (x + half, 0, z)))
        route_pts.append(("F", x, z))
    reverse = n >= 4 and n % 2 == 0
    bay_w = max(2.9, 3.5 - 0.02 * n)
    bays = 5
    goal_slot = 1 + (n % 3)  # of 0..4
    if not reverse:
        row_z = lane + 8
        row_x0 = -bay_w * (bays - 1) / 2
        goal_x = row_x0 + goal_slot * bay_w
        for b in range(bays):
            bx = row_x0 + b * bay_w
            kids.append(parking_bay("Bay %d" % (b + 1), (bx, 0, row_z), 0, width=bay_w))
            if b != goal_slot and n >= 3:
                kids.append(parked_car("Parked %d" % (b + 1), (bx, 0, row_z), 180 if b % 2 else 0, b + n))
        if n >= 8:
            kids.append(wall("Back Wall", (0, 0, row_z + 4.2), (bays * bay_w + 2, 1.2, 0.4)))
        if n >= 12:
            # A narrow gate before the bays: two barriers leave a gap the car fits through.
            gap = max(2 * CAR_HALF_WIDTH + 1.3, 4.2 - 0.04 * n)
            gz = lane + 0.5
            gx = goal_x * 0.5
            for side, sx in (("Left", -1), ("Right", 1)):
                name = "Narrow Gate " + side
                gate = barrier(name, (gx + sx * (gap / 2 + 1.0), 0, gz), 2.0)
                # A beacon on the end by the gap, blinking.
                gate["children"].append(effects.beacon("Beacon", "./%s/Beacon" % name, (-sx * 0.8, 0.5, 0), lit=False))
                kids.append(gate)
            route_pts.append(("F", gx, gz))
        route_pts += [("F", goal_x, row_z - 6.5), ("F", goal_x, row_z)]
        # Arrows on the lane, moving towards the bay.
        kids.append(effects.arrow_marking("Lane Arrows", "./Lane Arrows", (goal_x, 0, row_z - 12.5), -90, length=5.0))
        kids.append(parking_goal((goal_x, 0, row_z), 0))
        kids.append(arrow("Arrow", (goal_x, 3.2, row_z - 1), 0))
        end_z = row_z + 6
    else:
        # Bays side by side along the right of the lane, mouths facing the lane.
        side = 1 if (n // 2) % 2 == 0 else -1
        bay_x = side * 7.6
        z0 = lane + 4
        goal_z = z0 + goal_slot * bay_w
        for b in range(bays):
            bz = z0 + b * bay_w
            kids.append(parking_bay("Bay %d" % (b + 1), (bay_x, 0, bz), -90 * side, width=bay_w))
            if b != goal_slot and n >= 3:
                kids.append(parked_car("Parked %d" % (b + 1), (bay_x, 0, bz), 90 + (180 if b % 2 else 0), b + n))
        if n >= 8:
            kids.append(wall("Back Wall", (side * 11.0, 0, z0 + 2 * bay_w), (0.4, 1.2, bays * bay_w + 2)))
        # Past the bay, stop with the bay behind, then back in along a quarter circle.
        radius = 6.5
        x0 = side * (abs(bay_x) - radius - 2.0)
        route_pts += [("F", x0, goal_z - 4), ("F", x0, goal_z + radius + 1.0)]
        for deg in (195, 210, 225, 240, 255, 270):
            a = math.radians(deg)
            route_pts.append(("R", x0 + side * (radius + radius * math.cos(a)), goal_z + radius + radius * math.sin(a)))
        route_pts.append(("R", bay_x, goal_z))
        kids.append(parking_goal((bay_x, 0, goal_z), -90 * side))
        kids.append(arrow("Arrow", (bay_x, 3.2, goal_z), -90 * side))
        end_z = z0 + bays * bay_w + 8
    # Kerbs keep the lane readable; they do not count as hits.
    kids.append(wall("Kerb Left", (-12.5, 0, end_z / 2), (0.4, 0.3, end_z + 12), hits=False))
    kids.append(wall("Kerb Right", (12.5, 0, end_z / 2), (0.4, 0.3, end_z + 12), hits=False))
    kids.append(obj("Lane", pos=(0, -0.04, end_z / 2), comps=[mesh("box", (25, 0.1, end_z + 14), ASPHALT,
                                                                    smoothness=0.1)]))
    if n == 1 and not time_mode:
        kids += tutorial()
    kids.append(points(route_pts))
    return obj("Level %02d" % n, active=False, kids=kids)


def tutorial():
    """Parking level 1 teaches the mirrors and the control switch: volumes on the way show and
    hide the hints."""
    t = "Canvas/Driving Panel/Tutorial/"
    hints = [ref(t + "Hint %d" % k) for k in range(8)]
    tut = obj("Tutorial", comps=[comp(
        "Tutorial", tutorials1=hints, mirrorBtn=ref(t + "Mirror Buttons"), mirror=ref(t + "Mirrors"),
        control=ref(t + "Control Switch"), rightMirrorBtn=ref(t + "Mirror Buttons/Right Mirror"),
        leftMirrorBtn=ref(t + "Mirror Buttons/Left Mirror"), topMirrorBtn=ref(t + "Mirror Buttons/Top Mirror"),
        rightMirror=ref(t + "Mirrors/Right View"), leftMirror=ref(t + "Mirrors/Left View"),
        topMirror=ref(t + "Mirrors/Top View"), tutorialTrigger=ref("./Tutorial Trigger 1"))])

    def hint_volume(name, z, calls):
        return obj(name, pos=(0, 1, z), comps=[
            box_collider((24, 2, 1), trigger=True), comp("TutorialTrigger"),
            comp("Trigger", TagToCheck="Player",
                 EventAction=[{"call": "Tutorial." + op, "arg": on, "target": "./Tutorial"} for op, on in calls])])
    return [tut,
            hint_volume("Tutorial Trigger 1", 3, [("ChangeControlSetActive", True)]),
            hint_volume("Tutorial Trigger 2", 9, [("ChangeControlSetActive", False), ("RightMirrorSetActive", True)]),
            hint_volume("Tutorial Trigger 3", 16, [("RightMirrorSetActive", False), ("TopMirrorSetActive", True)]),
            hint_volume("Tutorial Trigger 4", 24, [("TopMirrorSetActive", False)])]


def urban_level(n):
    """A street of parked cars with a free bay on one side; turn in and park."""
    street = 40 + 2 * n
    kids = [obj("SpawnPoint", pos=(0, 0.6, 0))]
    kids.append(obj("Street", pos=(0, -0.04, street / 2 + 5), comps=[mesh("box", (26, 0.1, street + 30), ASPHALT,
                                                                          smoothness=0.1)]))
    kids.append(obj("Centre Line", kids=[strip("Dash %d" % k, (0, 0, 4 + k * 6), 3) for k in range(int(street / 6) + 3)]))
    for side, sx in (("Left", -12), ("Right", 12)):
        kids.append(wall("Pavement " + side, (sx, 0, street / 2 + 5), (2, 0.25, street + 30), color=CONCRETE,
                         hits=False))
    bay_w = max(2.85, 3.6 - 0.025 * n)
    side = 1 if n % 2 else -1
    slots = 8
    goal_slot = 3 + (n % 3)
    z0 = street - slots * bay_w * 0.5
    bay_x = side * 7.5
    goal_z = z0 + goal_slot * bay_w
    for s in range(slots):
        z = z0 + s * bay_w
        kids.append(parking_bay("Bay %d" % (s + 1), (bay_x, 0, z), 90 * side, length=5.6, width=bay_w))
        if s != goal_slot:
            kids.append(parked_car("Parked %d" % (s + 1), (bay_x, 0, z), 90 * side + (180 if s % 3 == 0 else 0),
                                   s + n))
    # Cars parked on the other side and traffic cones narrow the street as levels go on.
    for k in range(min(n // 4, 6)):
        z = 14 + k * (street - 20) / 6.0
        kids.append(parked_car("Kerbside %d" % (k + 1), (-side * 9.5, 0, z), 0, k))
    if n >= 10:
        for k in range(min((n - 6) // 4, 6)):
            z = 18 + k * 7.0
            kids.append(cone("Cone %d" % (k + 1), (side * 3.6, 0, z)))
    approach = goal_z - 7.5
    kids.append(effects.arrow_marking("Street Arrows", "./Street Arrows", (-side * 3.2, 0, 12), -90, length=6.0,
                                      width=2.2))
    preset = effects.level_preset("urban", n)
    if preset:
        kids.insert(0, effects.look(preset))
        # The street lamps light up: their heads over the road either side.
        for k in range(14):
            z = -20 + k * 18
            if z > street + 40:
                break
            for sx in (-1, 1):
                kids.append(effects.street_lamp("Street Lamp %d%s" % (k + 1, "L" if sx < 0 else "R"),
                                                (sx * 11.4, 6.7, z), preset))
    route_pts = [("F", 0, 6), ("F", -side * 1.5, approach - 10), ("F", -side * 2.0, approach),
                 ("F", side * 2.2, goal_z - 1.0), ("F", bay_x - side * 0.5, goal_z)]
    kids.append(parking_goal((bay_x, 0, goal_z), 90 * side))
    kids.append(arrow("Arrow", (bay_x, 3.2, goal_z), 90 * side))
    kids.append(points(route_pts))
    return obj("Level %02d" % n, active=False, kids=kids)


# Bridges over ponds: the deck's top and its end ramps, the ponds' surface, drawn depth and width,
# and how high above the water its fail volume reaches (a vehicle's body, not its wheels, meets
# trigger volumes).
BRIDGE_TOP = 0.14
BRIDGE_RAMP = 1.4
WATER_TOP = 0.06
WATER_DEPTH = 0.05
POND_WIDTH = 6.0
WATER_FAIL_HEIGHT = 1.0


# A pond's water: clear and light over its shallow rim, darker and less clear layer by layer
# towards its deep middle; each layer drifts at a speed of its own, so the surface moves.
WATER_SHALLOW = rgba(0.75, 0.9, 0.95, 0.45)
WATER_LAYERS = [(1.0, rgba(0.35, 0.55, 0.75, 0.5), 0.035), (2.1, rgba(0.16, 0.3, 0.48, 0.6), -0.025)]


def pond_depths(width, length, side):
    """The deeper layers over a pond (children of its surface): each one `inset` metres in from
    the edge below it, a few millimetres above it."""
    kids = []
    for k, (inset, color, speed) in enumerate(WATER_LAYERS):
        size = (width - 2 * inset, 0.004, length - 2 * inset)
        kids.append(obj("Deep %d" % (k + 1), pos=(0, WATER_DEPTH / 2 + 0.002 * (k + 1), 0), comps=[
            mesh("box", size, color, transparent=True, smoothness=0.9, **textured("water", size)),
            comp("WaterEffect", speed=speed * side)]))
    return kids


def offroad_track(n, trolley=False):
    """Segments of a dirt track: ramps, mud, water beside bridges, logs; returns kids and route."""
    kids = []
    route_pts = [("F", 0, 6)]
    z = 12.0
    segments = 3 + min(n // 3, 8)
    kinds = ["ramp", "mud", "bridge", "logs", "bend"]
    x = 0.0
    for s in range(segments):
        kind = kinds[(s + n) % len(kinds)]
        if trolley and kind == "ramp":
            kind = "bend"  # towing over ramps is unkind to the trolley
        if kind == "ramp":
            h = min(0.6 + 0.08 * n, 2.2)
            length = 10
            ang = math.degrees(math.atan2(h, length))
            kids.append(slab("Ramp %d Up" % (s + 1), (x, h / 2 - 0.25, z + length / 2), (6, 0.5, length / math.cos(math.radians(ang))),
                             DIRT, rot=(-ang, 0, 0)))
            kids.append(slab("Ramp %d Top" % (s + 1), (x, h - 0.25, z + length + 3), (6, 0.5, 6), DIRT))
            kids.append(slab("Ramp %d Down" % (s + 1), (x, h / 2 - 0.25, z + length + 6 + length / 2),
                             (6, 0.5, length / math.cos(math.radians(ang))), DIRT, rot=(ang, 0, 0)))
            route_pts.append(("F", x, z + length + 3))
            z += 2 * length + 10
        elif kind == "mud":
            length = 10 + min(n, 12)
            # A trigger volume on the "Ground" layer: the wheels' rays find it and paint ruts in it,
            # and it is no step to drive over.
            mud_name = "Mud %d" % (s + 1)
            kids.append(obj(mud_name, pos=(x, 0.01, z + length / 2), layer="Ground",
                            comps=[mesh("box", (8, 0.02, length), MUD, smoothness=0.7),
                                   box_collider((8, 0.02, length), trigger=True), effects.ruts("./" + mud_name, TYRES)]))
            kids.append(obj("Mud %d Enter" % (s + 1), tag="MudTrackEnter", pos=(x, 1, z + 0.5),
                            comps=[box_collider((8, 2, 1), trigger=True)]))
            kids.append(obj("Mud %d Exit" % (s + 1), tag="MudTrackExit", pos=(x, 1, z + length + 1.5),
                            comps=[box_collider((8, 2, 1), trigger=True)]))
            route_pts.append(("F", x, z + length / 2))
            z += length + 6
        elif kind == "bridge":
            width = max(3.4, 6.0 - 0.08 * n)
            length = 10 + min(n // 2, 8)
            mid = z + length / 2
            # The deck stands above the ponds, with a short ramp at each end and a low kerb along
            # each edge, so it reads as a bridge from the start of the level.
            kids.append(slab("Bridge %d" % (s + 1), (x, BRIDGE_TOP - 0.1, mid), (width, 0.2, length), CONCRETE,
                              texture="planks"))
            ang = math.degrees(math.atan2(BRIDGE_TOP, BRIDGE_RAMP))
            ramp_len = BRIDGE_RAMP / math.cos(math.radians(ang))
            for end, rz, sign in (("In", z - BRIDGE_RAMP / 2, -1), ("Out", z + length + BRIDGE_RAMP / 2, 1)):
                kids.append(slab("Bridge %d %s" % (s + 1, end), (x, BRIDGE_TOP / 2 - 0.1, rz), (width, 0.2, ramp_len),
                                 CONCRETE, rot=(sign * ang, 0, 0)))
            for wx in (-1, 1):
                side = "L" if wx < 0 else "R"
                kids.append(obj("Bridge %d Kerb %s" % (s + 1, side), pos=(x + wx * (width / 2 - 0.1), BRIDGE_TOP + 0.08, mid),
                                comps=[mesh("box", (0.2, 0.16, length), CONCRETE)]))
                # The pond right against the deck: its surface lies above the grass, so it is seen, and its fail
                # volume covers exactly the water's area, from the water up to a vehicle's body.
                pond_x = x + wx * (width / 2 + POND_WIDTH / 2)
                kids.append(obj("Water %d %s" % (s + 1, side), pos=(pond_x, WATER_TOP - WATER_DEPTH / 2, mid), layer="Water",
                                comps=[mesh("box", (POND_WIDTH, WATER_DEPTH, length), WATER_SHALLOW, transparent=True,
                                            smoothness=0.9, **textured("water", (POND_WIDTH, 0, length))),
                                       comp("WaterEffect", speed=0.06 * wx),
                                       box_collider((POND_WIDTH, WATER_FAIL_HEIGHT, length), trigger=True,
                                                    center=(0, WATER_FAIL_HEIGHT / 2 - WATER_DEPTH / 2, 0)),
                                       comp("FailedWater")],
                                kids=pond_depths(POND_WIDTH, length, wx)))
            # The ramps lie in the gaps before and after the bridge.
            route_pts += [("F", x, z), ("F", x, z + length)]
            z += length + 6
        elif kind == "logs":
            # Towing over more than five logs in a row gets the trolley caught on one of them.
            count = 2 + min(n // 5, 3 if trolley else 4)
            for k in range(count):
                kids.append(obj("Log %d.%d" % (s + 1, k + 1), pos=(x, 0.08, z + 3 + k * 3.5), rot=(0, 0, 90),
                                comps=[box_collider((0.16, 6.5, 0.3))],
                                kids=[obj("Model", rot=(0, 0, -90), comps=[model("props/log")])]))
            route_pts.append(("F", x, z + 3 + count * 3.5))
            z += count * 3.5 + 8
        else:  # bend: the track swings sideways between rocks
            nx = 5.0 if (s % 2 == 0) else -5.0
            nx = max(-8.0, min(8.0, x + nx))
            kids.append(wall("Rock %d A" % (s + 1), ((x + nx) / 2 + 5.2, 0, z + 6), (1.6, 1.4, 2.0), color=CONCRETE,
                             hits=False))
            kids.append(wall("Rock %d B" % (s + 1), ((x + nx) / 2 - 5.2, 0, z + 8), (1.6, 1.4, 2.0), color=CONCRETE,
                             hits=False))
            route_pts += [("F", (x + nx) / 2, z + 7), ("F", nx, z + 14)]
            x = nx
            z += 18
    kids.append(dirt_path([(0.0, -6.0)] + [(px, pz) for _, px, pz in route_pts] + [(x, z + 4)], skip=[
        (b["position"][2] - b["components"][1]["size"][2] / 2 - 1, b["position"][2] + b["components"][1]["size"][2] / 2 + 1)
        for b in kids if b["name"].startswith("Bridge") and len(b["components"]) > 1]))
    return kids, route_pts, x, z


# Half the width the ground keeps flat along a track's route: the widest prop on it (mud, 8 m)
# with room to steer round the bend rocks; the banks rise beyond it.
TRACK_HALF_WIDTH = 6.0
# The off-road palette: fresh grass in the valley, dry grass up the hills, bare earth on the
# banks' steep faces.
GROUND_FLAT = rgba(0.9, 1.0, 0.86)
GROUND_HIGH = rgba(1.0, 0.93, 0.68)
GROUND_STEEP = rgba(0.86, 0.66, 0.46)


def ground(kids, route_pts, beyond):
    """The level's ground: flat along the route (from behind the start to `beyond`, past the
    finish) and under the ponds, banks and hills everywhere else. Animals and the monkey's tree
    are stood on it."""
    path = [(0.0, -12.0)] + [(px, pz) for _, px, pz in route_pts] + [beyond]
    ponds = []
    for k in kids:
        if k["name"].startswith("Water "):
            size = k["components"][0]["size"]
            ponds.append((k["position"][0], k["position"][2], size[0] / 2 + 1.0, size[2] / 2 + 1.0))
    heights = terrain.level_heights(path, TRACK_HALF_WIDTH, ponds)
    for k in kids:
        if k["name"] in ("Deer", "Boar", "Monkey Tree"):
            p = k["position"]
            p[1] = round(terrain.height_at(heights, p[0], p[2]) + (0 if k["name"] == "Monkey Tree" else 0.02), 3)
    extent = ((terrain.COLUMNS - 1) * terrain.SPACING, (terrain.ROWS - 1) * terrain.SPACING)
    return obj("Ground", pos=(0, terrain.LIFT, terrain.CENTER_Z), layer="Ground", comps=[
        comp("HeightFieldCollider", columns=terrain.COLUMNS, rows=terrain.ROWS, spacing=terrain.SPACING,
             heights=heights),
        comp("HeightFieldRenderer", material=textured("grass", (extent[0], 0, extent[1]), smoothness=0.05),
             flatColor=GROUND_FLAT, steepColor=GROUND_STEEP, highColor=GROUND_HIGH, highHeight=5.0,
             steepStart=0.3, steepFull=0.8),
        comp("Terrain"),
    ])


def finish(x, z, y=0.0):
    return [
        obj("Finish", pos=(x, y + 1.5, z), comps=[box_collider((10, 3, 1.5), trigger=True), comp("CompleteOffroad")]),
        obj("Finish Banner", pos=(x, y, z), kids=[
            obj("Post L", pos=(-5.2, 2, 0), comps=[mesh("box", (0.3, 4, 0.3), CONCRETE)]),
            obj("Post R", pos=(5.2, 2, 0), comps=[mesh("box", (0.3, 4, 0.3), CONCRETE)]),
            # The chequers run along the banner.
            obj("Banner", pos=(0, 4, 0), comps=[mesh("box", (10.7, 0.8, 0.1), [0.95, 0.95, 0.95, 1], texture="checker",
                                                      textureScale=[8, 1], unlit=True),
                                                 comp("AnimatedUVs", speedx=0.25, speedY=0)]),
        ]),
        arrow("Arrow", (x, y + 3.2, z - 4), 0),
    ]


def wildlife(n, track, route_pts):
    """The animals beside an off-road track: a deer a third of the way along, a boar two thirds
    along on the other side from level 3, each scared off by the vehicle passing; from level 3,
    every fourth level a monkey waits on a branch over the first stretch of mud and rides along."""
    ground = [(px, pz) for kind, px, pz in route_pts if kind == "F"]
    side = 1 if n % 2 else -1
    out = []
    dx, dz = ground[max(1, len(ground) // 3)]
    out += effects.animal("Deer", "./Deer", "deer", (dx + side * 11.5, 0, dz), None, behaviour=1 if n % 2 else 2,
                          yaw=-90 * side, speed=9)
    if n >= 3:
        bx, bz = ground[max(2, 2 * len(ground) // 3)]
        out += effects.animal("Boar", "./Boar", "boar", (bx - side * 11.5, 0, bz), None, behaviour=3 if n % 3 == 0 else 1,
                              yaw=90 * side, speed=7)
    mud = next((k for k in track if k["name"].startswith("Mud ") and k.get("layer") == "Ground"), None)
    if n >= 3 and n % 4 == 3 and mud:
        mx, _, mz = mud["position"]
        branch_y = 2.55
        # Solid, trunk and crown, so the follow camera pulls in in front of it rather than lose
        # the vehicle behind it.
        out.append(obj("Monkey Tree", pos=(mx + 5.5, 0, mz), comps=[
            model("props/tree"), box_collider((0.6, 3.0, 0.6), center=(0, 1.5, 0)),
            comp("SphereCollider", radius=2.3, center=[0, 4.3, 0])]))
        out.append(obj("Branch", pos=(mx + 2.6, branch_y - 0.08, mz), rot=(0, 0, 4),
                       comps=[mesh("box", (6.2, 0.14, 0.16), [0.33, 0.23, 0.15, 1])]))
        out.append(effects.monkey("Monkey", (mx, branch_y, mz)))
    return out


def offroad_level(n):
    kids = [obj("SpawnPoint", pos=(0, 0.8, 0))]
    preset = effects.level_preset("offroad", n)
    if preset:
        kids.insert(0, effects.look(preset))
    track, route_pts, x, z = offroad_track(n)
    kids += track
    kids += wildlife(n, track, route_pts)
    if n % 10 == 0:
        # A lift takes the vehicle up to a ledge; the finish waits up there.
        lift_z = z + 4
        # The lift carries the frozen vehicle up through an opening in the ledge; the ledge's floor
        # covers the shaft, so the vehicle stands on it when the lift lets go at the top.
        kids.append(obj("Lift", pos=(x, 0.1, lift_z + 3), comps=[
            # The trigger is at the far end, so the vehicle is wholly on the platform when it fires.
            box_collider((4, 1.5, 1.0), trigger=True, center=(0, 1, 2.0)),
            comp("Lift"),
            comp("Animator", clips=[{"trigger": "LiftUp", "moveBy": [0, 4.25, 0], "duration": 4,
                                     "onEnd": [{"call": "Lift.ActiveVehicle", "target": "./Lift"}]}]),
        ], kids=[obj("Platform", pos=(0, -0.1, 0), comps=[mesh("box", (6, 0.2, 7), CONCRETE)])]))
        kids.append(slab("Lift Floor", (x, 0, lift_z + 3), (6, 0.2, 7), CONCRETE))
        kids.append(slab("Ledge", (x, 3.9, lift_z + 12.5), (8, 0.4, 28), CONCRETE))
        for px in (-3.8, 3.8):
            kids.append(wall("Pillar %s" % ("L" if px < 0 else "R"), (x + px, 0, lift_z + 12), (0.5, 3.7, 0.5),
                             hits=False))
        route_pts += [("F", x, lift_z + 3), ("F", x, lift_z + 20)]
        kids += finish(x, lift_z + 22, y=4.1)
        beyond = (x, lift_z + 28)
    else:
        route_pts.append(("F", x, z + 4))
        kids += finish(x, z + 4)
        beyond = (x, z + 9)
    kids.append(ground(kids, route_pts, beyond))
    kids.append(points(route_pts))
    return obj("Level %02d" % n, active=False, kids=kids)
