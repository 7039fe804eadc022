"""The ten city driving routes on the city map: for each level its task list, checkpoints, the
autopilot's drive line, signal and turn checkers at every junction it takes, and pedestrians who
cross its road; plus the city controller, its driving display and the rule components on the
map's speed zones, double lines, warden and barrier.

gen_gameplay.py calls city_level() for each level and city_controller() once; city.py hands
rules() its trigger volumes.
"""
import math

import city
from city import MAP, ROOT, E, N, S, W, half_width, lane_offsets, right_of, yaw_of
from nodes import ACCENT, GREEN, LIGHT, MUTED, button, call, comp, image, image_comp, obj, rect, ref, stretch, text

LEVEL_ROOT = ROOT + "/City Mode"
LANE_W = 3.5
CHECK_INTO = 20.0   # metres into a new road where its checkpoint stands
END_INTO = 60.0     # the route ends this far into its last road
FINISH_INTO = 45.0  # the last checkpoint
STEP = 20.0         # spacing of the drive line on straight roads

# The turns each level takes at the junctions after its start, hardest last. A turn that the map
# cannot take there (the edge of the grid, or a lane that does not turn that way) becomes the
# next one in TURN_ORDER that it can.
LEVEL_TURNS = [["R"], ["L"], ["S", "R"], ["R", "L"], ["L", "S"], ["S", "L"], ["R", "S", "L"],
               ["L", "R", "S"], ["S", "R", "L"], ["S", "R", "S"]]
TURN_ORDER = {"R": ["R", "S", "L"], "L": ["L", "S", "R"], "S": ["S", "R", "L"]}
PEDESTRIAN_FROM = 3  # levels from this number on have a pedestrian crossing their road
WARDEN_LEVELS = {4, 6, 8, 10}  # levels passing a car park whose guard and warden see them by

TASK_KIND = {"L": 0, "R": 1, "S": 2}  # Left, Right, TrafficLights
TASK_TEXT = {"L": "Indicate left and turn left at the signal",
             "R": "Indicate right and turn right at the signal",
             "S": "Wait for green and go straight on at the signal"}
TASK_ICON = {"L": "icon_left", "R": "icon_right", "S": "icon_signal"}
LETTER = "NESW"
HEADINGS = [N, E, S, W]


def heading_of(lane):
    (ax, az), (bx, bz) = lane["points"][0], lane["points"][-1]
    d = math.hypot(bx - ax, bz - az)
    return (round((bx - ax) / d), round((bz - az) / d))


def turned(h, turn):
    return {"S": h, "R": right_of(h), "L": (-h[1], h[0])}[turn]


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def dist(a, b):
    return math.hypot(b[0] - a[0], b[1] - a[1])


def lane_key(grid):
    keys = {}
    for key, ids in grid.segments.items():
        for lane in ids:
            keys[lane] = key
    return keys


def plan(grid, k):
    """The level's drive: start lane and pose, then per junction (turn, junction, heading in,
    lane in, turn lane, lane out)."""
    intro = city.intro_route(grid, *city.INTROS[k])
    lane = grid.lanes[intro["turn_lane"]]["next"][0]
    keys = lane_key(grid)
    start = intro["end"]
    legs = []
    turns = LEVEL_TURNS[k]
    for n, want in enumerate(turns):
        road, ja, h = keys[lane]
        jb = (ja[0] + h[0], ja[1] + h[1])
        inner = 1 <= jb[0] <= city.LINES - 2 and 1 <= jb[1] <= city.LINES - 2
        chosen = None
        for turn in TURN_ORDER[want]:
            out_h = turned(h, turn)
            for t in grid.lanes[lane]["next"]:
                target = grid.lanes[t]["next"][0]
                nj = (jb[0] + out_h[0], jb[1] + out_h[1])
                on_grid = 0 <= nj[0] < city.LINES and 0 <= nj[1] < city.LINES
                if heading_of(grid.lanes[target]) == out_h and on_grid:
                    chosen = (turn, t, target)
                    break
            if chosen:
                break
        if not chosen:
            raise SystemExit("city level %d: no way on at junction %s" % (k + 1, jb))
        turn, t, target = chosen
        # Only the inner junctions have signals, and so signal and turn checkers.
        legs.append({"turn": turn, "junction": jb, "signalled": inner, "h": h, "lane": lane, "turn_lane": t,
                     "out": target,
                     "out_h": heading_of(grid.lanes[target])})
        lane = target
    return start, intro["turn_lane"], legs


def drive_line(grid, start, legs):
    pts = [start]
    for leg in legs:
        (sx, sz), (ex, ez) = grid.lanes[leg["lane"]]["points"]
        n = max(1, int(dist(pts[-1], (ex, ez)) // STEP))
        # Evenly along the lane to its stop line.
        a = pts[-1]
        for s in range(1, n):
            pts.append(lerp(a, (ex, ez), s / n))
        pts.append((ex, ez))
        pts += grid.lanes[leg["turn_lane"]]["points"][1:]
    last = grid.lanes[legs[-1]["out"]]["points"]
    for s in (CHECK_INTO, FINISH_INTO, END_INTO):
        pts.append(lerp(last[0], last[1], s / dist(last[0], last[1])))
    out = []
    for p in pts:
        if not out or dist(out[-1], p) > 0.5:
            out.append(p)
    return out


def trigger(name, x, z, yaw, size, components, kids=None):
    return obj(name, pos=city.world(x, z, 1.0), rot=(0, yaw, 0),
               comps=[comp("BoxCollider", size=list(size), isTrigger=True)] + components, kids=kids)


def pedestrian(name, grid, leg, base):
    """Someone who steps off the kerb and crosses the road on a zebra crossing 120 m before the
    junction as the player comes near; traffic stops for them on it too."""
    (sx, sz), (ex, ez) = grid.lanes[leg["lane"]]["points"]
    h = leg["h"]
    road, ja, _ = lane_key(grid)[leg["lane"]]
    hw = half_width(road[1])
    along = max(0.3, 1 - 120.0 / dist((sx, sz), (ex, ez)))
    mx, mz = lerp((sx, sz), (ex, ez), along)
    r = right_of(h)
    # The road's centre line beside that point, then from the right-hand edge across to the far one.
    _, _, inset = city.lane_edge(grid, leg["lane"])
    back = hw - inset
    cx, cz = mx - r[0] * back, mz - r[1] * back
    a = (cx + r[0] * (hw - 0.6), cz + r[1] * (hw - 0.6))
    b = (cx - r[0] * (hw + 0.2), cz - r[1] * (hw + 0.2))
    path = base + "/Rules/" + name
    node = city.person(name, city.world(a[0], a[1]), (0.55, 0.2, 0.6, 1), walker=comp(
        "CharacterMove", destination=ref(path + " Destination"), moveDistance=35, stepHeight=0.3,
        ragDoll=ref(path + " Limp Body"), hipBoneRagDoll=ref(path + " Limp Body")),
        extra=[comp("Rigidbody", isKinematic=True, useGravity=False),
               comp("CapsuleCollider", radius=0.35, height=1.8, center=[0, 0.9, 0], isTrigger=True)])
    # The animator bobs the body, not the walker, so the walk moves the whole figure.
    anim = [c for c in node["components"] if c["type"] == "Animator"]
    node["components"] = [c for c in node["components"] if c["type"] != "Animator"]
    node["children"][0].setdefault("components", []).extend(anim)
    stripes = []
    for k in range(int(hw * 2 / 1.0)):
        o = -hw + 0.5 + k * 1.0
        if k % 2 == 0:
            stripes.append(city.paint("Stripe %d" % k, cx + r[0] * o, cz + r[1] * o, 0.5, 3.5, city.LINE, yaw_of(h)))
    crossing = obj(name + " Crossing", pos=city.world(cx, cz, 1.0), rot=(0, yaw_of(h), 0), comps=[
        # Over the lanes only: the pedestrian waits at the edge and ends on the far kerb, outside it.
        comp("TrafficCrossing", size=[2 * hw - 1.4, 3, 4], walkers=[ref(path)])], kids=stripes)
    return [node,
            obj(name + " Destination", pos=city.world(b[0], b[1])),
            obj(name + " Limp Body", active=False, comps=[
                comp("Rigidbody", mass=70), comp("BoxCollider", size=[0.5, 0.3, 1.7]),
                comp("MeshRenderer", shape="box", size=[0.5, 0.3, 1.7], material={"color": [0.55, 0.2, 0.6, 1]})]),
            crossing]


def route_crossings():
    """The zebra crossings of the city routes' pedestrians, for the map's traffic to stop at."""
    return [ref("%s/Level %02d/Rules/Pedestrian Crossing" % (LEVEL_ROOT, k + 1))
            for k in range(10) if k + 1 >= PEDESTRIAN_FROM]


def city_level(k, spawn):
    """City level k's object under the map's root: spawn point, task list, checkpoints, drive
    line and the checkers of its junctions."""
    grid = city.Grid()
    start, _, legs = plan(grid, k)
    name = "Level %02d" % (k + 1)
    base = LEVEL_ROOT + "/" + name
    pos, yaw = spawn
    tasks, task_pts, cps, rules = [], [], [], []
    for n, leg in enumerate(legs):
        out = grid.lanes[leg["out"]]["points"]
        i, j = leg["junction"]
        exit_pt = lerp(out[0], out[1], 6.0 / dist(out[0], out[1]))
        task_pts.append(obj("T%d" % n, pos=city.world(exit_pt[0], exit_pt[1])))
        tasks.append({"task": TASK_KIND[leg["turn"]], "point": ref(base + "/Task Points/T%d" % n),
                      "tasks": TASK_TEXT[leg["turn"]] if leg["signalled"] else
                      "Indicate and turn %s at the corner" % {"L": "left", "R": "right", "S": "ahead"}[leg["turn"]],
                      "taskIcon": TASK_ICON[leg["turn"]]})
        cp = lerp(out[0], out[1], CHECK_INTO / dist(out[0], out[1]))
        cps.append((cp, leg["out_h"]))
        if not leg["signalled"]:
            continue
        # The stop line of the approach, and the exit the route takes out of the junction.
        end = grid.lanes[leg["lane"]]["points"][-1]
        h = leg["h"]
        signal = "Signal %d-%d %s" % (i, j, LETTER[HEADINGS.index(h)])
        rules.append(trigger("Signal Check %d" % n, end[0] + h[0] * 1.0, end[1] + h[1] * 1.0, yaw_of(h),
                             (LANE_W, 3, 1.0), [comp("SignalChecker", redLight=ref(MAP + "/Signals/" + signal + "/Red"))]))
        oh = leg["out_h"]
        rules.append(trigger("Turn Check %d" % n, out[0][0] + oh[0] * 2.0, out[0][1] + oh[1] * 2.0, yaw_of(oh),
                             (LANE_W, 3, 1.0), [comp("EntryPointChecker")]))
    last = grid.lanes[legs[-1]["out"]]["points"]
    fin = lerp(last[0], last[1], FINISH_INTO / dist(last[0], last[1]))
    task_pts.append(obj("T%d" % len(legs), pos=city.world(fin[0], fin[1])))
    tasks.append({"task": 10, "point": ref(base + "/Task Points/T%d" % len(legs)),
                  "tasks": "Drive to the finish and stop", "taskIcon": "icon_finish"})
    cp_nodes = []
    for n, (p, h) in enumerate(cps):
        cp_nodes.append(trigger("CP%d" % n, p[0], p[1], yaw_of(h), (8, 3, 1.5),
                                [comp("CheckPointsTriggered", isGenerateNewTask=True)],
                                kids=[obj("Marker", pos=(0, 1.5, 0), comps=[comp(
                                    "MeshRenderer", shape="box", size=[7.5, 3, 0.3],
                                    material={"color": [0.1, 0.8, 1.0, 0.35], "transparent": True, "unlit": True},
                                    castShadows=False)])]))
    cp_nodes.append(trigger("CP%d" % len(cps), fin[0], fin[1], yaw_of(legs[-1]["out_h"]), (8, 3, 1.5),
                            [comp("CheckPointsTriggered", isGenerateNewTask=False)],
                            kids=[obj("Marker", pos=(0, 1.5, 0), comps=[comp(
                                "MeshRenderer", shape="box", size=[7.5, 3, 0.3],
                                material={"color": [0.2, 1.0, 0.3, 0.4], "transparent": True, "unlit": True},
                                castShadows=False)])]))
    if k + 1 >= PEDESTRIAN_FROM:
        rules += pedestrian("Pedestrian", grid, legs[0], base)
    if k + 1 in WARDEN_LEVELS:
        # A car park at the corner just past the first junction: its guard raises the barrier
        # and its warden waves as the car goes by.
        edge, h, inset = city.lane_edge(grid, legs[1]["lane"])
        rules.append(city.car_park("Car Park", base + "/Rules/Car Park", edge, h, lane_lat=inset))
    line = drive_line(grid, start, legs)
    return obj(name, active=False, comps=[comp("LevelIndications", allTasks=tasks)], kids=[
        obj("SpawnPoint", pos=pos, rot=(0, yaw, 0)),
        obj("Task Points", kids=task_pts),
        obj("Checkpoints", comps=[comp("CheckPointsHandler",
                                       checkPoints=[ref(base + "/Checkpoints/CP%d" % n) for n in range(len(cp_nodes))])],
            kids=cp_nodes),
        obj("Route", kids=[obj("F%02d" % n, pos=city.world(x, z)) for n, (x, z) in enumerate(line)]),
        obj("Rules", kids=rules),
    ])


# ---- the controller and its display ----

DIM = "#0e131bb8"
TOP_ROW = 190  # the task, just under the level badge and the counters and above the mirrors
ALERT_X, ALERT_Y = 440, 310  # a fine's pop-up at -ALERT_X under its counter, a bonus's at +ALERT_X
GOLD = "#f5c542"
UI = ROOT + "/City Display/City UI"


def city_call(name):
    return [call("CityHandler." + name)]


def counter(name, caption, x, colour):
    # Along the top bar, either side of the level badge (the bottom corners hold the mini-map
    # and the speedometer), their tops below the ad banner of the top-right corner.
    return obj(name, comps=[rect(x, 90, 250, 100, anchor=(0.5, 0)), image_comp(DIM, "button_round")], kids=[
        text("Caption", caption, 0, -28, 250, 40, size=26, color=MUTED, bold=True),
        text("Value", "0", 0, 14, 250, 60, size=52, color=colour),
    ])


def bool_animator(param, pulse):
    return comp("Animator", entry="Idle", parameters=[{"name": param}], states=[
        {"name": "Idle"}, {"name": "Pulse", "offset": [0, pulse, 0], "duration": 0.35, "loop": True}],
        transitions=[{"from": "Idle", "to": "Pulse", "conditions": [{"parameter": param}]},
                     {"from": "Pulse", "to": "Idle", "conditions": [{"parameter": param, "value": False}]}])


def indicator(name, x, op, sprite):
    """An indicator button: a white arrow on a dark plate, with an amber one over it that blinks
    with the car's lamps."""
    node = button(name, "", x, -430, 170, 130, [call(op)], color=DIM, anchor=(0.5, 1))
    node.setdefault("children", []).extend([
        image("Arrow", 0, 0, 120, 92, (1, 1, 1, 0.95), sprite=sprite, raycast=False),
        image("Lamp", 0, 0, 120, 92, (1.0, 0.62, 0.05, 1), sprite=sprite, active=False, raycast=False)])
    return node


def city_display():
    """The city driving display over the driving panel: fine and bonus counters, the task's
    distance and icon, the route bar, indicators, the seat belt, the start-engine prompt and the
    alert pop-up."""
    return obj("City Display", comps=[comp("Canvas", referenceResolution=[1920, 1080], sortingOrder=2,
                                           matchWidthOrHeight=1), stretch()],
               kids=[obj("City UI", comps=[stretch(), comp(
                   "GamePlayUIHandler", UICity=ref(UI + "/Counters"), SeatBelt=ref(UI + "/Seat Belt"),
                   challanCounter=ref(UI + "/Counters/Fines/Value"), bonusesText=ref(UI + "/Counters/Bonus/Value"),
                   alertPopUp=ref(UI + "/Alert"), alertText=ref(UI + "/Alert/Text"),
                   alertAmount=ref(UI + "/Alert/Amount"), fineAlertAt=[-ALERT_X, ALERT_Y],
                   bonusAlertAt=[ALERT_X, ALERT_Y],
                   alertImage=ref(UI + "/Alert/Icon"), challanSprite="icon_fine", bonusSprite="icon_bonus",
                   leftIndicatorButton=ref(UI + "/Left Indicator"), rightIndicatorButton=ref(UI + "/Right Indicator")),
                   comp("IndicatorLamps", left=ref(UI + "/Left Indicator/Lamp"), right=ref(UI + "/Right Indicator/Lamp"))],
                   kids=[
                       obj("Counters", active=False, comps=[stretch()], kids=[
                           counter("Fines", "TICKETS", -400, (1, 0.35, 0.3, 1)),
                           counter("Bonus", "BONUS", 400, GOLD),
                       ]),
                       obj("Task", comps=[rect(0, TOP_ROW, 360, 100, anchor=(0.5, 0)), image_comp(DIM, "button_round")], kids=[
                           image("Icon", -120, 0, 72, 72, (1, 1, 1, 1), sprite="icon_finish"),
                           text("Distance", "0 M", 50, 0, 240, 90, size=56, color=LIGHT),
                       ]),
                       # The slider draws its own track, fill and knob from the route progress.
                       obj("Route Bar", comps=[rect(0, -110, 500, 24, anchor=(0.5, 1)),
                                               comp("Slider", interactable=False)]),
                       indicator("Left Indicator", -350, "UIManager.LeftIndicatorButton", "icon_left"),
                       indicator("Right Indicator", 350, "UIManager.RightIndicatorButton", "icon_right"),
                       button("Seat Belt", "BELT", -200, -190, 190, 110, city_call("SeatBeltButton"),
                              color=ACCENT, anchor=(0.5, 1), size=40, active=False,
                              extra=[bool_animator("isActive", 8)]),
                       obj("Belt Sign", active=False, comps=[rect(0, -310, 620, 90, anchor=(0.5, 1)),
                                                             image_comp("#b3261ed9", "button_round"),
                                                             bool_animator("isActive", 6)],
                           kids=[text("Text", "FASTEN YOUR SEAT BELT", 0, 0, 620, 90, size=44)]),
                       # At the left edge's middle, clear of the car in the lower middle of the
                       # screen and of the mini-map and the control switch below it.
                       button("Start Engine", "START ENGINE", 260, -40, 400, 150, city_call("StartEngine"),
                              color=GREEN, anchor=(0, 0.5), size=42, active=False, icon="icon_power"),
                       # Under the fine counter for a fine, under the bonus counter for a bonus
                       # (GamePlayUIHandler moves it), clear of the road and the goal between.
                       obj("Alert", active=False, comps=[rect(-ALERT_X, ALERT_Y, 540, 130, anchor=(0.5, 0)),
                                                         image_comp("#0e131be6", "button_round")], kids=[
                           image("Icon", -220, -22, 64, 64, (1, 1, 1, 1)),
                           text("Amount", "", 30, -24, 420, 56, size=40, color=GOLD, align=3),
                           text("Text", "", 0, 32, 510, 50, size=24, color=LIGHT),
                       ]),
                   ])])


def city_controller():
    """The city controller with the level list, and its display."""
    return [
        obj("City Controller", comps=[
            comp("LevelManager", Levels=[ref(LEVEL_ROOT + "/Level %02d" % (k + 1)) for k in range(10)]),
            comp("CityHandler", Bonus=ref(UI + "/Counters/Bonus/Value"), Challan=ref(UI + "/Counters/Fines/Value"),
                 gameplayUI=ref(UI), startEngineUI=ref(UI + "/Start Engine"),
                 loadingPannel=ref("Canvas/Loading Panel"), levelManager=ref(ROOT + "/City Controller"),
                 seatBeltButton=ref(UI + "/Seat Belt"), seatBeltIndication=ref(UI + "/Belt Sign"),
                 taskDistanceText=ref(UI + "/Task/Distance"), taskDistanceIcon=ref(UI + "/Task/Icon"),
                 JeepSlider=ref(UI + "/Route Bar"),
                 unusedLevelWidgets=[ref("Canvas/Driving Panel/Tutorial/Mirror Buttons"),
                                     ref("Canvas/Driving Panel/Goal Pointer/Distance")],
                 scoringWidgets=[ref(UI + "/Counters"), ref(UI + "/Task"), ref(UI + "/Route Bar"),
                                 ref(UI + "/Seat Belt")],
                 goalPointer=ref("Goal Pointer")),
        ]),
        city_display(),
    ]
