"""The city map of the gameplay scene: a street grid with two- and four-lane roads, pavements,
signalled junctions, zebra crossings with walking pedestrians, speed-limit zones, double lines, a
parking warden and barrier, buildings, trees and street furniture; the lane graph its traffic
drives on; the ten level spawn points; and the ten intro cut-scenes.

Everything lives under one root, "City World", which is the mode object of city driving and of
free drive, so the map exists only in those two modes. gen_gameplay.py calls city_world().
"""
import math
import random

import effects
from nodes import CARD, GOLD, LIGHT, button, call, comp, image_comp, obj, panel, rect, ref, rgba, stretch, text
from props import ASPHALT, CONCRETE, GRASS, LINE, box_collider, mesh, model

ROOT = "City World"
MAP = ROOT + "/Map"
OX, OZ = 2000.0, 2000.0     # the map's south-west junction; far from the other modes' ground
LINES = 7                   # roads each way
SPACING = 250.0             # metres between junctions: a 1.5 km square grid
WIDE = {3}                  # the middle road each way has four lanes
PAVE = 3.0                  # pavement width
KERB = 0.15                 # pavement height
STOP_BACK = 2.0             # stop line this far before the crossing road's edge
LANE_SPEED = {2: 40, 4: 50}  # km/h by the road's lane count

PAVEMENT = rgba(0.66, 0.65, 0.62)
YELLOW = rgba(0.95, 0.8, 0.1)
HOUSING = rgba(0.08, 0.08, 0.09)
POLE = rgba(0.25, 0.26, 0.28)
BUILDING_COLOURS = [rgba(0.78, 0.72, 0.62), rgba(0.62, 0.66, 0.72), rgba(0.7, 0.55, 0.45), rgba(0.85, 0.84, 0.8),
                    rgba(0.5, 0.52, 0.56), rgba(0.72, 0.78, 0.74)]
TRAFFIC_COLOURS = [rgba(0.75, 0.1, 0.1), rgba(0.1, 0.3, 0.75), rgba(0.9, 0.9, 0.9), rgba(0.15, 0.15, 0.17),
                   rgba(0.85, 0.65, 0.1), rgba(0.2, 0.55, 0.3)]

# Directions a car can head in: (dx, dz).
N, E, S, W = (0, 1), (1, 0), (0, -1), (-1, 0)
DIRS = {"N": N, "E": E, "S": S, "W": W}


def coord(i):
    return i * SPACING


def lanes_of(i):
    return 4 if i in WIDE else 2


def half_width(i):
    return 7.0 if i in WIDE else 3.75


def lane_offsets(i):
    """Distance of each lane of one direction from the road's centre, inner lane first."""
    return [1.75, 5.25] if i in WIDE else [1.875]


def right_of(h):
    return (h[1], -h[0])


def left_of(h):
    return (-h[1], h[0])


def world(x, z, y=0.0):
    return (OX + x, y, OZ + z)


def yaw_of(h):
    return math.degrees(math.atan2(h[0], h[1]))


def pt(x, z, y=0.0):
    return [round(OX + x, 3), round(y, 3), round(OZ + z, 3)]


class Grid:
    """The lane graph and what hangs off it, in map coordinates (x east, z north, from the
    south-west junction)."""

    def __init__(self):
        self.lanes = []        # {"points": [(x, z)], "next": [], "speed", "signal", "spawn"}
        self.segments = {}     # (road axis, road index, from junction index, heading) -> [lane ids]
        self.incoming = {}     # (i, j, heading) -> [lane ids] ending at junction (i, j)
        self.outgoing = {}     # (i, j, heading) -> [lane ids] leaving junction (i, j)
        self.signals = []      # (i, j, heading)
        self.signal_index = {}
        self.build()

    def add_lane(self, points, speed, spawn=True):
        self.lanes.append({"points": points, "next": [], "speed": speed, "signal": -1, "spawn": spawn})
        return len(self.lanes) - 1

    def junction(self, i, j):
        return coord(i), coord(j)

    def build(self):
        # Straight lanes between neighbouring junctions, both ways. A vertical road i runs along x
        # = coord(i); a horizontal road j along z = coord(j).
        for i in range(LINES):
            for j in range(LINES - 1):
                for heading in (N, S):
                    a, b = (j, j + 1) if heading == N else (j + 1, j)
                    self.road_segment(("V", i), (i, a), (i, b), heading, lanes_of(i), half_width)
        for j in range(LINES):
            for i in range(LINES - 1):
                for heading in (E, W):
                    a, b = (i, i + 1) if heading == E else (i + 1, i)
                    self.road_segment(("H", j), (a, j), (b, j), heading, lanes_of(j), half_width)
        for i in range(LINES):
            for j in range(LINES):
                self.junction_turns(i, j)
        # Every inner junction has signals on all four approaches.
        for i in range(1, LINES - 1):
            for j in range(1, LINES - 1):
                for h in (N, E, S, W):
                    key = (i, j, h)
                    self.signal_index[key] = len(self.signals)
                    self.signals.append(key)
                    for lane in self.incoming.get(key, []):
                        self.lanes[lane]["signal"] = self.signal_index[key]

    def road_segment(self, road, ja, jb, h, lane_count, hw):
        (ax, az), (bx, bz) = self.junction(*ja), self.junction(*jb)
        # The crossing roads' half widths shorten the lane at each end.
        cross_a = half_width(ja[1]) if h in (N, S) else half_width(ja[0])
        cross_b = half_width(jb[1]) if h in (N, S) else half_width(jb[0])
        r = right_of(h)
        ids = []
        for k, off in enumerate(lane_offsets(road[1])):
            sx = ax + h[0] * (cross_a + STOP_BACK) + r[0] * off
            sz = az + h[1] * (cross_a + STOP_BACK) + r[1] * off
            ex = bx - h[0] * (cross_b + STOP_BACK) + r[0] * off
            ez = bz - h[1] * (cross_b + STOP_BACK) + r[1] * off
            ids.append(self.add_lane([(sx, sz), (ex, ez)], LANE_SPEED[lane_count]))
        self.segments[(road, ja, h)] = ids
        self.outgoing[(ja[0], ja[1], h)] = ids
        self.incoming[(jb[0], jb[1], h)] = ids

    def junction_turns(self, i, j):
        for h in (N, E, S, W):
            ins = self.incoming.get((i, j, h), [])
            for k, lane in enumerate(ins):
                inner, outer = k == 0, k == len(ins) - 1
                choices = []
                if inner or outer:
                    choices.append(h)
                if outer:
                    choices.append(right_of(h))
                if inner:
                    choices.append(left_of(h))
                if len(ins) == 1:
                    choices = [h, right_of(h), left_of(h)]
                for out_h in choices:
                    outs = self.outgoing.get((i, j, out_h))
                    if not outs:
                        continue
                    if out_h == h:
                        target = outs[min(k, len(outs) - 1)]
                    elif out_h == right_of(h):
                        target = outs[-1]
                    else:
                        target = outs[0]
                    turn = self.turn_lane(lane, target, h, out_h)
                    self.lanes[lane]["next"].append(turn)
                    self.lanes[turn]["next"].append(target)
            # A lane into a corner with nowhere to go would end there; the grid has none.

    def turn_lane(self, a, b, h, out_h):
        p = self.lanes[a]["points"][-1]
        q = self.lanes[b]["points"][0]
        if out_h == h:
            pts = [p, q]
        else:
            # A quarter curve: the corner where the two lanes' lines meet is the control point.
            c = (p[0] + h[0] * ((q[0] - p[0]) * h[0] + (q[1] - p[1]) * h[1]),
                 p[1] + h[1] * ((q[0] - p[0]) * h[0] + (q[1] - p[1]) * h[1]))
            pts = []
            for s in range(9):
                t = s / 8
                pts.append(((1 - t) ** 2 * p[0] + 2 * (1 - t) * t * c[0] + t * t * q[0],
                            (1 - t) ** 2 * p[1] + 2 * (1 - t) * t * c[1] + t * t * q[1]))
        return self.add_lane(pts, 25, spawn=False)

    def lane_json(self):
        out = []
        for lane in self.lanes:
            d = {"points": [pt(x, z) for x, z in lane["points"]], "next": lane["next"], "speed": lane["speed"]}
            if lane["signal"] >= 0:
                d["signal"] = lane["signal"]
            if not lane["spawn"]:
                d["spawn"] = False
            out.append(d)
        return out


def lerp2(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def dist2(a, b):
    return math.hypot(b[0] - a[0], b[1] - a[1])


# ---- drawn map ----

def slab(name, x, z, sx, sz, color, y=0.0, h=0.2, tag=None, layer="Ground", yaw=0.0, collider=True, **mat):
    comps = [mesh("box", (sx, h, sz), color, **mat)]
    if collider:
        comps.append(box_collider((sx, h, sz)))
    return obj(name, pos=world(x, z, y - h / 2), rot=(0, yaw, 0) if yaw else None, tag=tag, layer=layer,
               comps=comps)


def paint(name, x, z, sx, sz, color=LINE, yaw=0.0):
    return obj(name, pos=world(x, z, 0.012), rot=(0, yaw, 0) if yaw else None,
               comps=[comp("MeshRenderer", shape="box", size=[round(sx, 3), 0.01, round(sz, 3)],
                           material={"color": color, "unlit": True}, castShadows=False)])


def roads():
    span = coord(LINES - 1)
    kids = [slab("Ground", span / 2, span / 2, span + 200, span + 200, GRASS, y=-0.02, h=1.0, smoothness=0.05)]
    for i in range(LINES):
        w = 2 * half_width(i)
        kids.append(slab("Road V%d" % i, coord(i), span / 2, w, span + 2 * 7, ASPHALT))
        kids.append(slab("Road H%d" % i, span / 2, coord(i), span + 2 * 7, w, ASPHALT))
    return obj("Roads", kids=kids)


def pavements(rng):
    """Raised pavements round every block, tagged "Step" (the kerb pedestrians climb)."""
    kids = []
    for i in range(LINES - 1):
        for j in range(LINES - 1):
            x0, x1 = coord(i) + half_width(i), coord(i + 1) - half_width(i + 1)
            z0, z1 = coord(j) + half_width(j), coord(j + 1) - half_width(j + 1)
            cx, cz, lx, lz = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
            b = "Block %d-%d" % (i, j)
            kids.append(slab(b + " S", cx, z0 + PAVE / 2, lx, PAVE, PAVEMENT, y=KERB, h=0.3, tag="Step"))
            kids.append(slab(b + " N", cx, z1 - PAVE / 2, lx, PAVE, PAVEMENT, y=KERB, h=0.3, tag="Step"))
            kids.append(slab(b + " W", x0 + PAVE / 2, cz, PAVE, lz - 2 * PAVE, PAVEMENT, y=KERB, h=0.3, tag="Step"))
            kids.append(slab(b + " E", x1 - PAVE / 2, cz, PAVE, lz - 2 * PAVE, PAVEMENT, y=KERB, h=0.3, tag="Step"))
    return obj("Pavements", kids=kids)


def markings(grid, double_segments):
    kids = []
    for (road, ja, h), ids in grid.segments.items():
        if h not in (N, E):
            continue  # one set of lines per segment
        axis, idx = road
        (sx, sz), (ex, ez) = grid.lanes[ids[0]]["points"]
        off = lane_offsets(idx)[0]
        r = right_of(h)
        # The centre line lies `off` to the left of the first lane.
        cx0, cz0 = sx - r[0] * off, sz - r[1] * off
        cx1, cz1 = ex - r[0] * off, ez - r[1] * off
        mx, mz, length = (cx0 + cx1) / 2, (cz0 + cz1) / 2, dist2((cx0, cz0), (cx1, cz1))
        yaw = yaw_of(h)
        name = "Lines %s%d %d-%d" % (axis, idx, ja[0], ja[1])
        if (road, ja) in double_segments:
            kids.append(paint(name + " Double A", mx + r[0] * 0.2, mz + r[1] * 0.2, 0.15, length, YELLOW, yaw))
            kids.append(paint(name + " Double B", mx - r[0] * 0.2, mz - r[1] * 0.2, 0.15, length, YELLOW, yaw))
        else:
            kids.append(paint(name + " Centre", mx, mz, 0.15, length, LINE, yaw))
        if idx in WIDE:
            for side in (1, -1):
                kids.append(paint(name + " Lanes %d" % side, mx + side * r[0] * 3.5, mz + side * r[1] * 3.5, 0.12,
                                  length, rgba(0.85, 0.85, 0.82), yaw))
        # Stop lines across the lanes of both directions at signalled ends.
        for hh, ids_h in ((h, ids), ((-h[0], -h[1]), grid.segments.get((road, next_j(ja, h), (-h[0], -h[1]))))):
            if not ids_h:
                continue
            end = grid.lanes[ids_h[0]]["points"][-1]
            if grid.lanes[ids_h[0]]["signal"] < 0:
                continue
            rr = right_of(hh)
            w = len(ids_h) * 3.5
            kids.append(paint(name + " Stop %s" % yaw_of(hh), end[0] + rr[0] * (w / 2 - 1.75) - hh[0] * 0.5,
                              end[1] + rr[1] * (w / 2 - 1.75) - hh[1] * 0.5, w, 0.4, LINE, yaw_of(hh)))
    return obj("Markings", kids=kids)


def next_j(ja, h):
    return (ja[0] + h[0], ja[1] + h[1])


def signal_heads(grid):
    """A post on the right-hand corner of every signalled approach; red above amber above green.
    North-south approaches share one phase, east-west the other, half a cycle apart."""
    kids = []
    for index, (i, j, h) in enumerate(grid.signals):
        jx, jz = grid.junction(i, j)
        cross = half_width(j) if h in (N, S) else half_width(i)
        r = right_of(h)
        own = half_width(i) if h in (N, S) else half_width(j)
        x = jx - h[0] * (cross + STOP_BACK) + r[0] * (own + 1.2)
        z = jz - h[1] * (cross + STOP_BACK) + r[1] * (own + 1.2)
        name = "Signal %d-%d %s" % (i, j, "NESW"[[N, E, S, W].index(h)])
        path = MAP + "/Signals/" + name
        # Lamps are discs facing the road (a cylinder turned onto its side).
        lamp = lambda n, y, c: obj(n, pos=(0, y, -0.2), rot=(90, 0, 0), active=(n == "Red"),
                                   comps=[mesh("cylinder", (0.3, 0.1, 0.3), c, unlit=True)])
        kids.append(obj(name, pos=world(x, z, KERB), rot=(0, yaw_of(h), 0), comps=[
            comp("TrafficSignal", redTime=17, greenTime=12, amberTime=3, offset=0 if h in (N, S) else 16,
                 redLamp=ref(path + "/Red"), amberLamp=ref(path + "/Amber"), greenLamp=ref(path + "/Green")),
        ], kids=[
            obj("Pole", pos=(0, 1.6, 0), comps=[mesh("cylinder", (0.15, 3.2, 0.15), POLE)]),
            obj("Housing", pos=(0, 3.6, -0.05), comps=[mesh("box", (0.45, 1.3, 0.25), HOUSING)]),
            lamp("Red", 4.0, rgba(1, 0.1, 0.08)),
            lamp("Amber", 3.6, rgba(1, 0.7, 0.05)),
            lamp("Green", 3.2, rgba(0.1, 1, 0.3)),
        ]))
    return obj("Signals", kids=kids)


def person(name, pos, colour, walker=None, extra=None):
    """A pedestrian of primitives; its animator bobs while "isWalk" and climbs while "isStep"."""
    comps = [comp("Animator", entry="Idle", parameters=[{"name": "isWalk"}, {"name": "isStep"}], states=[
        {"name": "Idle"}, {"name": "Walk", "offset": [0, 0.06, 0], "duration": 0.3, "loop": True},
        {"name": "Step", "offset": [0, 0.2, 0], "duration": 0.25}], transitions=[
        {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "isWalk"}]},
        {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "isWalk", "value": False}]},
        {"to": "Step", "conditions": [{"parameter": "isStep"}]},
        {"from": "Step", "to": "Idle", "conditions": [{"parameter": "isStep", "value": False}]}])]
    if walker:
        comps.append(walker)
    comps += extra or []
    return obj(name, pos=pos, comps=comps, kids=[
        obj("Body", pos=(0, 1.0, 0), comps=[mesh("cylinder", (0.45, 1.2, 0.45), colour)]),
        obj("Head", pos=(0, 1.75, 0), comps=[mesh("sphere", (0.25, 0.25, 0.25), rgba(0.85, 0.68, 0.55))]),
    ])


def zebra(grid, key, index, rng):
    """Stripes across the road in the middle of a segment, a crossing box and one pedestrian who
    walks across and back."""
    (axis, idx), ja, h = key
    ids = grid.segments[key]
    (sx, sz), (ex, ez) = grid.lanes[ids[0]]["points"]
    r = right_of(h)
    off = lane_offsets(idx)[0]
    mx, mz = (sx + ex) / 2 - r[0] * off, (sz + ez) / 2 - r[1] * off
    hw = half_width(idx)
    name = "Zebra %d" % index
    path = MAP + "/Crossings/" + name
    stripes = []
    for k in range(int(hw * 2 / 1.0)):
        o = -hw + 0.5 + k * 1.0
        if k % 2 == 0:
            stripes.append(paint("Stripe %d" % k, mx + r[0] * o, mz + r[1] * o, 0.5, 3.5, LINE, yaw_of(h)))
    a = (mx - r[0] * (hw + 1.5), mz - r[1] * (hw + 1.5))
    b = (mx + r[0] * (hw + 1.5), mz + r[1] * (hw + 1.5))
    walker = comp("TrafficWalker", pointA=pt(a[0], a[1], KERB), pointB=pt(b[0], b[1], KERB), speed=1.3,
                  waitTime=rng.choice([5, 7, 9]), wait=rng.choice([0, 3, 6]))
    ped = person("Pedestrian", world(a[0], a[1], KERB), rng.choice(TRAFFIC_COLOURS), walker=walker)
    return obj(name, kids=[
        obj("Crossing", pos=world(mx, mz, 1.0), rot=(0, yaw_of(h), 0), comps=[
            comp("TrafficCrossing", size=[2 * hw + 1, 3, 4], walkers=[ref(path + "/Pedestrian")])]),
        obj("Stripes", kids=stripes),
        ped,
    ]), (mx, mz)


# Building walls: the facade texture, a window bay every 3.5 m and a storey every 3 m.
FACADE = dict(texture="facade", textureScale=[3.5, 3.0], textureInWorld=True)


def buildings(rng, parks):
    kids = []
    for i in range(LINES - 1):
        for j in range(LINES - 1):
            if (i, j) in parks:
                continue
            x0, x1 = coord(i) + half_width(i) + PAVE + 4, coord(i + 1) - half_width(i + 1) - PAVE - 4
            z0, z1 = coord(j) + half_width(j) + PAVE + 4, coord(j + 1) - half_width(j + 1) - PAVE - 4
            depth = 36
            # One long building along each side of the block, a yard in the middle (few, large
            # boxes keep the draw count of a street view low).
            for side in range(4):
                for k in range(1):
                    t0, t1 = 0.06, 0.94
                    if side in (0, 1):  # south, north
                        bx0, bx1 = x0 + (x1 - x0) * t0, x0 + (x1 - x0) * t1
                        bz0, bz1 = (z0, z0 + depth) if side == 0 else (z1 - depth, z1)
                    else:               # west, east
                        bz0, bz1 = z0 + depth + (z1 - z0 - 2 * depth) * (t0 * 0.9 + 0.05), \
                            z0 + depth + (z1 - z0 - 2 * depth) * (t1 * 0.9 - 0.05)
                        bx0, bx1 = (x0, x0 + depth) if side == 2 else (x1 - depth, x1)
                    hgt = rng.choice([9, 12, 15, 18, 24, 30, 42])
                    sx, sz = bx1 - bx0, bz1 - bz0
                    kids.append(obj("Building %d-%d %d%d" % (i, j, side, k), pos=world((bx0 + bx1) / 2, (bz0 + bz1) / 2, hgt / 2),
                                    comps=[mesh("box", (sx, hgt, sz), rng.choice(BUILDING_COLOURS), smoothness=0.1,
                                                **FACADE),
                                           box_collider((sx, hgt, sz))]))
    return obj("Buildings", kids=kids)


def tree(name, x, z, rng):
    """A broadleaf street tree (the generated model, 5.8 m tall), in one of three sizes and
    turned at random."""
    s = rng.choice([4.0, 5.0, 6.0])
    rng.random()  # (drawn as before, so that the rest of the map draws the same numbers)
    k = round((2.0 + s) / 5.8, 3)
    return obj(name, pos=world(x, z, KERB), rot=(0, round((x * 7.3 + z * 3.1) % 360, 1), 0), scale=(k, k, k),
               comps=[model("props/tree")])


def greenery(rng, parks):
    kids = []
    for (i, j) in sorted(parks):
        x0, x1 = coord(i) + half_width(i) + PAVE + 10, coord(i + 1) - half_width(i + 1) - PAVE - 10
        z0, z1 = coord(j) + half_width(j) + PAVE + 10, coord(j + 1) - half_width(j + 1) - PAVE - 10
        for k in range(8):
            kids.append(tree("Park Tree %d-%d %d" % (i, j, k), rng.uniform(x0, x1), rng.uniform(z0, z1), rng))
    # Street trees on the pavements, one a side on every block.
    for i in range(LINES - 1):
        for j in range(LINES - 1):
            x0, x1 = coord(i) + half_width(i) + 1.5, coord(i + 1) - half_width(i + 1) - 1.5
            z0, z1 = coord(j) + half_width(j) + 1.5, coord(j + 1) - half_width(j + 1) - 1.5
            for t in (0.5,):
                kids.append(tree("Tree %d-%d S%.1f" % (i, j, t), x0 + (x1 - x0) * t, z0, rng))
                kids.append(tree("Tree %d-%d W%.1f" % (i, j, t), x0, z0 + (z1 - z0) * t, rng))
    return obj("Trees", kids=kids)


def furniture(grid, crossings):
    """Lamp posts at the signalled corners, benches and bins beside the crossings."""
    kids = []
    for (i, j) in sorted({(s[0], s[1]) for s in grid.signals}):
        jx, jz = grid.junction(i, j)
        for dx, dz in ((1, 1), (-1, -1)):
            x = jx + dx * (half_width(i) + PAVE + 1)
            z = jz + dz * (half_width(j) + PAVE + 1)
            kids.append(obj("Lamp %d-%d %d" % (i, j, dx), pos=world(x, z, KERB), kids=[
                obj("Post", pos=(0, 3, 0), comps=[mesh("cylinder", (0.18, 6, 0.18), POLE)]),
                obj("Light", pos=(0, 6.1, 0), comps=[mesh("box", (0.6, 0.2, 0.6), rgba(1, 0.95, 0.75), unlit=True)]),
            ]))
    for k, (mx, mz) in enumerate(crossings):
        kids.append(obj("Bench %d" % k, pos=world(mx + 14, mz + 11, KERB + 0.25), comps=[
            mesh("box", (2.0, 0.5, 0.6), rgba(0.45, 0.3, 0.18)), box_collider((2.0, 0.5, 0.6))]))
        kids.append(obj("Bin %d" % k, pos=world(mx + 11, mz + 11, KERB + 0.45), comps=[
            mesh("cylinder", (0.6, 0.9, 0.6), rgba(0.15, 0.35, 0.2)), box_collider((0.6, 0.9, 0.6))]))
    return obj("Furniture", kids=kids)


def speed_zones(grid, keys):
    """A round limit sign at the start of each zone and a trigger volume over its lanes."""
    kids = []
    for n, key in enumerate(keys):
        (axis, idx), ja, h = key
        ids = grid.segments[key]
        (sx, sz), (ex, ez) = grid.lanes[ids[0]]["points"]
        r = right_of(h)
        off = lane_offsets(idx)[-1]
        limit = 30 if n % 2 == 0 else 40
        mx, mz = (sx + ex) / 2 - r[0] * (lane_offsets(idx)[0] - half_width(idx) / 2), (sz + ez) / 2 - r[1] * (lane_offsets(idx)[0] - half_width(idx) / 2)
        length = dist2((sx, sz), (ex, ez))
        sign_x, sign_z = sx + r[0] * (half_width(idx) - off + 1.5 + off), sz + r[1] * (half_width(idx) + 1.5)
        kids.append(obj("Speed Zone %d" % n, pos=world(mx, mz, 1.5), rot=(0, yaw_of(h), 0), comps=[
            box_collider((half_width(idx), 3, length), trigger=True), comp("SpeedLimitChecker", speedLimit=limit)],
            kids=[]))
        kids.append(obj("Speed Sign %d" % n, pos=world(sign_x, sign_z, KERB), rot=(0, yaw_of(h) + 180, 0), kids=[
            obj("Post", pos=(0, 1.2, 0), comps=[mesh("cylinder", (0.08, 2.4, 0.08), POLE)]),
            obj("Ring", pos=(0, 2.6, 0), rot=(90, 0, 0), comps=[mesh("cylinder", (0.8, 0.04, 0.8), rgba(0.85, 0.1, 0.1))]),
            obj("Face", pos=(0, 2.6, 0.025), rot=(90, 0, 0), comps=[mesh("cylinder", (0.6, 0.04, 0.6), rgba(1, 1, 1), unlit=True)]),
            obj("Limit %d" % limit, pos=(0, 2.6, 0.06), comps=[mesh("box", (0.3, 0.25, 0.02), rgba(0.05, 0.05, 0.05), unlit=True)]),
        ]))
    return obj("Speed Zones", kids=kids)


def double_line_volumes(grid, segs):
    kids = []
    for n, (road, ja) in enumerate(sorted(segs)):
        axis, idx = road
        h = N if axis == "V" else E
        ids = grid.segments[(road, ja, h)]
        (sx, sz), (ex, ez) = grid.lanes[ids[0]]["points"]
        r = right_of(h)
        off = lane_offsets(idx)[0]
        mx, mz = (sx + ex) / 2 - r[0] * off, (sz + ez) / 2 - r[1] * off
        kids.append(obj("Double Line %d" % n, pos=world(mx, mz, 0.5), rot=(0, yaw_of(h), 0), comps=[
            box_collider((0.4, 1.0, dist2((sx, sz), (ex, ez)) - 4), trigger=True), comp("DoubleLineChecker")]))
    return obj("Double Lines", kids=kids)


def car_park(name, path, edge, h, lane_lat=None):
    """A car park at a block's corner (where no building stands) off the road heading `h`:
    `edge` is the road's right-hand edge where the corner begins. A barrier arm across its
    driveway with a guard at the button, a warden who signals drivers to reverse out, and the
    trigger volumes of both. With `lane_lat` (metres from the edge to a lane's centre) the
    volumes lie over that lane, so the two react to a car driving past on it; without, they
    stand in the driveway and the car park."""
    r = right_of(h)
    yaw = yaw_of(h)

    def at(along, lat, y=0.0):
        return world(edge[0] + h[0] * along + r[0] * lat, edge[1] + h[1] * along + r[1] * lat, y)

    arm_states = [{"name": "Back", "rotation": [0, 0, 0], "duration": 0.6},
                  {"name": "Stop", "rotation": [0, 0, 0], "duration": 0.6},
                  {"name": "Open", "rotation": [0, 0, 80], "duration": 1.2}]
    gate_zone = at(4, -lane_lat, 1.0) if lane_lat is not None else at(9, PAVE + 3, 1.0)
    warden_zone = at(16, -lane_lat, 1.0) if lane_lat is not None else at(14, PAVE + 8, 1.0)
    zone_size = (3.5, 2, 8) if lane_lat is not None else (5, 2, 6)
    orange = rgba(0.95, 0.55, 0.1)
    return obj(name, kids=[
        obj("Car Park Surface", pos=at(11, PAVE + 8, 0.05), rot=(0, yaw, 0), comps=[
            mesh("box", (14, 0.1, 14), rgba(0.3, 0.31, 0.33)), box_collider((14, 0.1, 14))]),
        obj("Gate Post", pos=at(5, PAVE + 0.8, 0.6), comps=[mesh("box", (0.4, 1.2, 0.4), rgba(0.85, 0.85, 0.8))]),
        effects.beacon("Gate Beacon", path + "/Gate Beacon", at(5, PAVE + 0.8, 1.2)),
        # The arm lies along the road across the driveway and swings up when opened.
        obj("Barrier", pos=at(5.2, PAVE + 0.8, 1.1), rot=(0, yaw - 90, 0), comps=[
            comp("Animator", entry="Back", parameters=[{"name": "isButtonPress"}], states=arm_states,
                 transitions=[{"from": "Back", "to": "Open", "conditions": [{"parameter": "isButtonPress"}]},
                              {"from": "Stop", "to": "Open", "conditions": [{"parameter": "isButtonPress"}]}]),
        ], kids=[obj("Arm", pos=(3.5, 0, 0), comps=[mesh("box", (7.0, 0.15, 0.15), rgba(0.9, 0.1, 0.1))])]),
        obj("Barrier Zone", pos=gate_zone, rot=(0, yaw, 0), comps=[
            box_collider(zone_size, trigger=True),
            comp("WardenBarrier", wardenState=1, anim=ref(path + "/Barrier"))]),
        person("Guard", at(3.6, PAVE + 1.8), rgba(0.2, 0.25, 0.5), extra=[]),
        obj("Button", pos=at(4.4, PAVE + 1.2, 1.1), comps=[mesh("box", (0.3, 0.3, 0.2), rgba(0.9, 0.75, 0.1), unlit=True)]),
        obj("Warden", pos=at(16, 1.4, KERB), rot=(0, yaw - 90, 0), comps=[
            comp("Animator", entry="Idle", parameters=[{"name": "isReverseIndication"}], states=[
                {"name": "Idle"}, {"name": "Signal", "rotation": [0, 25, 0], "duration": 0.4, "loop": True}],
                transitions=[{"from": "Idle", "to": "Signal", "conditions": [{"parameter": "isReverseIndication"}]},
                             {"from": "Signal", "to": "Idle",
                              "conditions": [{"parameter": "isReverseIndication", "value": False}]}])],
            kids=[obj("Body", pos=(0, 1.0, 0), comps=[mesh("cylinder", (0.45, 1.2, 0.45), orange)]),
                  obj("Head", pos=(0, 1.75, 0), comps=[mesh("sphere", (0.25, 0.25, 0.25), rgba(0.85, 0.68, 0.55))]),
                  obj("Arm", pos=(0.35, 1.3, 0.2), rot=(0, 0, 60), comps=[mesh("box", (0.12, 0.7, 0.12), orange)])]),
        obj("Warden Zone", pos=warden_zone, rot=(0, yaw, 0), comps=[
            box_collider(zone_size if lane_lat is not None else (8, 2, 10), trigger=True),
            comp("WardenBarrier", wardenState=0, anim=ref(path + "/Warden"))]),
    ])


def lane_edge(grid, lane):
    """The right-hand road edge beside a lane's start, and the lane's distance from that edge."""
    (sx, sz), (ex, ez) = grid.lanes[lane]["points"]
    d = dist2((sx, sz), (ex, ez))
    h = (round((ex - sx) / d), round((ez - sz) / d))
    idx = next(road[1] for (road, _, _), ids in grid.segments.items() if lane in ids)
    r = right_of(h)
    centre = (coord(idx), sz) if h in (N, S) else (sx, coord(idx))
    lat = (sx - centre[0]) * r[0] + (sz - centre[1]) * r[1]
    inset = half_width(idx) - lat
    return (sx + r[0] * inset, sz + r[1] * inset), h, inset


def warden_and_barrier(grid):
    """The map's own car park, at the north-west corner of block 1-1, off the eastbound H2."""
    lane = grid.segments[(("H", 2), (1, 2), E)][-1]
    edge, h, _ = lane_edge(grid, lane)
    return car_park("Car Park", MAP + "/Rules/Car Park", edge, h)


def traffic_car(name, colour):
    """A traffic car: a kinematic body the traffic system moves, drawn as the town sedan (body,
    glass, lights and wheels in one piece) painted in its colour."""
    return obj(name, layer="Vehicle", comps=[
        comp("Rigidbody", isKinematic=True, mass=1200), box_collider((1.8, 1.4, 4.3), center=(0, 0.8, 0)),
        comp("TrafficData"),
    ], kids=[obj("Model", comps=[model("vehicles/traffic_sedan_parked", color=colour)])])


# ---- intro cut-scenes ----

# (vertical road, segment start junction, turn) for each city level: the intro car drives north
# on that road's segment, stops at its zebra crossing, then at the signal of the next junction,
# indicates and turns there, and ends 45 m into the new road.
INTROS = [(1, 0, "R"), (2, 1, "L"), (4, 0, "R"), (5, 2, "L"), (1, 2, "R"),
          (2, 3, "R"), (4, 2, "L"), (5, 4, "R"), (1, 4, "L"), (4, 4, "R")]
INTRO_SPEED = 30  # km/h
END_INTO = 45.0


def intro_route(grid, i, j, turn):
    key = (("V", i), (i, j), N)
    lane = grid.segments[key][0]
    (sx, sz), (ex, ez) = grid.lanes[lane]["points"]
    turn_h = E if turn == "R" else W
    out = None
    for t in grid.lanes[lane]["next"]:
        target = grid.lanes[t]["next"][0]
        (ax, az), (bx, bz) = grid.lanes[target]["points"][0], grid.lanes[target]["points"][-1]
        h = (round((bx - ax) / max(1e-6, dist2((ax, az), (bx, bz)))), round((bz - az) / max(1e-6, dist2((ax, az), (bx, bz)))))
        if h == turn_h:
            out = (t, target)
    turn_lane, out_lane = out
    start = (sx, sz + 8)
    pts = [start]
    z = sz + 20
    while z < ez - 1:
        pts.append((sx, z))
        z += 20
    pts.append((ex, ez))
    pts += grid.lanes[turn_lane]["points"][1:]
    (ox, oz), (px, pz) = grid.lanes[out_lane]["points"]
    d = dist2((ox, oz), (px, pz))
    for s in (15, 30, END_INTO, END_INTO + 25):
        pts.append(lerp2((ox, oz), (px, pz), s / d))
    end = lerp2((ox, oz), (px, pz), END_INTO / d)
    zebra_z = (sz + ez) / 2
    return {"points": pts, "start": start, "end": end, "end_heading": turn_h, "lane_x": sx, "zebra_z": zebra_z,
            "stop_z": ez, "turn_lane": turn_lane, "segment": key, "signal": grid.signal_index[(i, j + 1, N)]}


def kerb_pose(k, along, lat=PAVE * 0.5):
    """A place on the pavement beside the road city level k starts on: `along` metres from that
    road's start, `lat` metres right of its edge; the position and the road's heading as a yaw."""
    grid = Grid()
    r = intro_route(grid, *INTROS[k])
    out_lane = grid.lanes[r["turn_lane"]]["next"][0]
    edge, h, _ = lane_edge(grid, out_lane)
    side = right_of(h)
    return world(edge[0] + h[0] * along + side[0] * lat, edge[1] + h[1] * along + side[1] * lat, KERB), yaw_of(h)


def stop_point(name, x, z, kind, yaw=0.0, size=(3.5, 2.0, 1.5)):
    return obj(name, pos=world(x, z, 1.0), rot=(0, yaw, 0) if yaw else None,
               comps=[box_collider(size, trigger=True), comp("StopPoints", Stoptype=kind)])


def intro_set(k, grid, route, rig_path, car_count):
    i, j, turn = INTROS[k]
    name = "Intro %02d" % (k + 1)
    path = rig_path + "/" + name
    x = route["lane_x"]
    v = INTRO_SPEED / 3.6
    zebra_stop = route["zebra_z"] - 2 - 4.5
    indicate = route["stop_z"] - 45
    signal_stop = route["stop_z"] - 2.5
    # Timings, with room for the car's start and stop: it covers the route at about 30 km/h.
    t_zebra = (zebra_stop - route["start"][1]) / v + 3
    rel_zebra = t_zebra + 4
    t_ind = rel_zebra + (indicate - zebra_stop) / v + 2
    t_signal = rel_zebra + (signal_stop - zebra_stop) / v + 4
    rel_signal = t_signal + 4
    duration = rel_signal + 20
    signal_path = MAP + "/Signals/Signal %d-%d S" % (i, j + 1)
    sig = "Signal %d-%d S" % (i, j + 1)
    turn_word = "right" if turn == "R" else "left"
    kind_ind = 1 if turn == "R" else 0
    cam = lambda n, off, damping=0.4, fov=55: obj(n, comps=[comp("VirtualCamera", enabled=False, priority=10,
                                                                 followOffset=off, lookOffset=[0, 1, 0],
                                                                 damping=damping, fieldOfView=fov)])
    captions = [(1.0, "Stop for people on the zebra crossing"), (rel_zebra, "Stop for people on the zebra crossing"),
                (t_ind - 1.5, "Indicate %s before you turn" % turn_word), (t_ind + 3, "Indicate %s before you turn" % turn_word),
                (t_signal, "Wait at the red light until it turns green"),
                (rel_signal + 1, "Wait at the red light until it turns green")]
    cm = "CinematicCameraManager."
    intro_mgr = ROOT + "/City Canvas/City Intro"
    return obj(name, active=False, comps=[
        comp("CinematicLevelManager", signalRed=ref(signal_path + "/Red"), signalGreen=ref(signal_path + "/Green"),
             signalYellow=ref(signal_path + "/Amber"), waypoints=ref(path + "/Route"),
             vehicleTargetCams=[ref(path + "/Chase Cam"), ref(path + "/Front Cam")],
             camAndTarget=[{"virtualCam": ref(path + "/Lamp Cam"), "vCamTargetVehicle": kind_ind}]),
        comp("TimelinePlayer", duration=round(duration, 2), playOnAwake=True,
             shots=[{"camera": ref(path + "/Chase Cam"), "start": 0, "end": round(rel_zebra + 2, 2)},
                    {"camera": ref(path + "/Lamp Cam"), "start": round(rel_zebra + 2, 2), "end": round(t_ind + 3, 2)},
                    {"camera": ref(path + "/Front Cam"), "start": round(t_ind + 3, 2), "end": round(duration, 2)}],
             captions=[{"time": round(t, 2), "text": s} for t, s in captions],
             onCaption=[call(cm + "SetText", target=intro_mgr)],
             signals=[{"time": round(rel_zebra, 2), "fire": [call(cm + "AcitivateVehicleOnZebraCrossing", target=intro_mgr)]},
                      {"time": round(rel_signal, 2), "fire": [call(cm + "AcitivateVehicle", target=intro_mgr)]}],
             onSkip=[call(cm + "SkipButton", target=intro_mgr)]),
    ], kids=[
        obj("Route", kids=[obj("W%02d" % n, pos=world(px, pz, 0.8 if n == 0 else 0.0))
                           for n, (px, pz) in enumerate(route["points"])]),
        cam("Chase Cam", [0, 4.5, -11]),
        cam("Front Cam", [-7, 3.5, 13], damping=0.8, fov=50),
        cam("Lamp Cam", [-2.5 if turn == "L" else 2.5, 1.6, -5.5], damping=0.2, fov=45),
        stop_point("Zebra Stop", x, zebra_stop, 3),
        stop_point("Indicator", x, indicate, kind_ind),
        stop_point("Signal Stop", x, signal_stop, 2),
        stop_point("End Point", route["end"][0], route["end"][1], 4, yaw=yaw_of(route["end_heading"])),
    ]), sig, path


def intro_vehicle(node, index):
    """A demonstration copy of a garage vehicle, driven by the AI driver."""
    node["name"] = "Intro Car %d" % index
    node["active"] = False
    for c in node["components"]:
        if c["type"] == "CarController":
            c["playerControlled"] = False
    node["components"].append(comp("AIDriver", targetSpeed=INTRO_SPEED, loop=False, reachRadius=4))
    return node


def intro_canvas():
    intro = ROOT + "/City Canvas/City Intro"
    return obj("City Canvas", comps=[comp("Canvas", referenceResolution=[1920, 1080], sortingOrder=5,
                                          matchWidthOrHeight=1), stretch()], kids=[
        obj("City Intro", comps=[stretch()], kids=[
            obj("Caption", active=False, comps=[rect(0, -170, 1300, 110, anchor=(0.5, 1)),
                                                image_comp("#0e131bbf", "button_round")],
                kids=[text("Text", "", 0, 0, 1300, 110, size=48, color=GOLD, bold=True)]),
            # Under the ad banner of the top-right corner.
            button("Skip", "SKIP", -150, 160, 240, 100, [call("CinematicCameraManager.SkipButton", target=intro)],
                   color=CARD, anchor=(1, 0), size=40, icon="icon_next"),
            panel("Loading", "#ffffff", [text("Title", "LOADING...", 0, 0, 1000, 140, size=90, color=LIGHT)],
                  sprite="loading_background"),
        ]),
    ])


def city_world(intro_cars, route_crossings=()):
    """The "City World" root node and the ten level spawn poses [(position, yaw)]; the traffic
    also stops at `route_crossings`, the crossings the city levels bring."""
    rng = random.Random(13)
    grid = Grid()
    parks = {(0, 4), (2, 2), (4, 1), (5, 5), (3, 4), (1, 0)}
    doubles = {(("H", 3), (1, 3)), (("H", 3), (4, 3)), (("V", 3), (3, 1)), (("V", 3), (3, 4)), (("H", 5), (2, 5)),
               (("V", 0), (0, 3))}
    zebra_keys = []
    routes = [intro_route(grid, i, j, t) for i, j, t in INTROS]
    for r in routes:
        if r["segment"] not in zebra_keys:
            zebra_keys.append(r["segment"])
    for key in ((("H", 2), (1, 2), E), (("H", 4), (3, 4), E), (("V", 3), (3, 2), N), (("H", 1), (5, 1), W)):
        zebra_keys.append(key)
    zebras, centres = [], []
    for n, key in enumerate(zebra_keys):
        node, c = zebra(grid, key, n, rng)
        zebras.append(node)
        centres.append(c)
    # The first six stand apart; the rest lie on the city routes from level 3 on, one a route up
    # to level 6 and two on each of the last four. None lies where an intro car drives.
    speed_keys = [(("V", 3), (3, 0), N), (("H", 3), (0, 3), E), (("V", 2), (2, 4), S), (("H", 1), (3, 1), W),
                  (("V", 5), (5, 1), N), (("H", 5), (4, 5), E),
                  (("H", 1), (5, 1), E), (("V", 3), (3, 3), S), (("H", 3), (2, 3), E), (("H", 4), (3, 4), E),
                  (("H", 3), (3, 3), W), (("V", 1), (1, 3), S), (("V", 6), (6, 5), N), (("H", 6), (5, 6), W),
                  (("V", 0), (0, 5), N), (("H", 6), (1, 6), E), (("V", 6), (6, 4), S)]

    rig_path = ROOT + "/Intro Rig"
    sets, spawns, holders = [], [], {}
    for k, r in enumerate(routes):
        node, sig, path = intro_set(k, grid, r, rig_path, len(intro_cars))
        sets.append(node)
        holders[sig] = path
        spawns.append((world(r["end"][0], r["end"][1], 0.8), yaw_of(r["end_heading"])))
    signals = signal_heads(grid)
    for s in signals["children"]:
        if s["name"] in holders:
            s["components"][0]["holder"] = ref(holders[s["name"]])

    traffic = comp("TrafficSystem", maxCars=18, spawnRadius=190, despawnRadius=250, minSpawnDistance=75,
                   spawnInterval=0.3, carTemplates=[{"template": "Traffic Car %d" % k} for k in range(len(TRAFFIC_COLOURS))],
                   signals=[ref(MAP + "/Signals/" + s["name"]) for s in signals["children"]],
                   crossings=[ref(MAP + "/Crossings/Zebra %d/Crossing" % n) for n in range(len(zebras))] + list(route_crossings),
                   lanes=grid.lane_json())
    world_node = obj(ROOT, active=False, kids=[
        obj("Map", kids=[roads(), pavements(rng), markings(grid, doubles), signals,
                         obj("Crossings", kids=zebras), buildings(rng, parks), greenery(rng, parks),
                         furniture(grid, centres),
                         obj("Rules", kids=[speed_zones(grid, speed_keys), double_line_volumes(grid, doubles),
                                            warden_and_barrier(grid)])]),
        obj("Environment", active=False, kids=[obj("Traffic", comps=[traffic])]),
        obj("Intro Rig", kids=[obj("Intro Cars", kids=intro_cars)] + sets),
        intro_canvas(),
    ])
    intro = world_node["children"][3]["children"][0]
    intro["components"].append(comp(
        "CinematicCameraManager", indicationText=ref(ROOT + "/City Canvas/City Intro/Caption"),
        allVehiclesCutScenes=[ref(rig_path + "/Intro Cars/" + c["name"]) for c in intro_cars],
        levels=[ref(rig_path + "/" + s["name"]) for s in sets],
        LoadingScreen=ref(ROOT + "/City Canvas/City Intro/Loading"), CinematicWork=ref(rig_path),
        Environment=ref(ROOT + "/Environment")))
    templates = {"Traffic Car %d" % k: traffic_car("Traffic Car", c) for k, c in enumerate(TRAFFIC_COLOURS)}
    return world_node, spawns, templates
