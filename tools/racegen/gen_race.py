#!/usr/bin/env python3
"""Writes the race scene (build index 4): a drag strip along world -Z with its start line,
finish volume, stands and scenery, the garage's vehicles and the opponents, ten race levels with
their shift tables, the intro, the countdown, the race HUD and the result panel.

    python3 tools/racegen/gen_race.py        (from anywhere)

Outputs content/scenes/race.json and content/scenes/race/*.json (one file per vehicle).
"""
import copy
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "levelgen"))

import math  # noqa: E402

from nodes import (ACCENT, CARD, LIGHT, MUTED, SHADE, SLATE, button, call, comp, effects_player, image,  # noqa: E402
                   image_comp, obj, panel, rect, ref, rgba, stretch, text)
from props import ASPHALT, GRASS, LINE, box_collider, mesh, model, strip  # noqa: E402
from vehicles import GARAGE_MODELS, car_sounds, make_drawable, sound_sources, tag_colliders  # noqa: E402
import effects  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
CONTENT = os.path.join(ROOT, "content")

FINISH_Z = -400.0  # the strip runs from the start line at z = 0 towards -Z
PLAYER_X, AI_X = -3.0, 3.0
LEVELS = 10
AVATARS = ["avatar_%d" % k for k in range(6)]
FLAGS = ["America", "Pakistan", "India", "Canada", "UAE", "Russia", "France", "Iraq", "Malaysia", "Brazil",
         "Turkey"]

from canvas import BLUE, DIAL_END, DIAL_START, DIM, GOLD, GREEN, GREY, RED, WHITE, dial  # noqa: E402

TACHO_TOP = 7000
from gen_gameplay import write  # noqa: E402


def gh(op, arg=None):
    return call("GameHandler." + op, arg, target="Race Controller")


# ---- shift tables ----

def level_shift(n):
    """Window entry i runs from max - higher[i] to max - lower[i] (max 6000 on every car). The
    launch window (entry 0) is judged on the revs in neutral; entries 1-4 on gears 1-4. Windows
    narrow from 1400 RPM wide at level 1 to 500 at level 10, keeping their top near the redline."""
    width = 1400 - 100 * (n - 1)
    lower = [400 + 25 * (n - 1)] + [500 + 25 * (n - 1)] * 4
    higher = [lo + width for lo in lower]
    return {"lowerRPM": lower, "higherRPM": higher, "negativeRPM": 1500 + 50 * (n - 1)}


# ---- vehicles ----

def race_car(model, name, x, tag, player):
    with open(os.path.join(CONTENT, "vehicles", model + ".json")) as f:
        node = make_drawable(copy.deepcopy(json.load(f)))
    node["name"] = name
    node["active"] = False
    node["tag"] = tag
    node["position"] = [x, 0.6, 0]
    node["rotation"] = [0, 180, 0]
    tag_colliders(node, tag)
    for c in node["components"]:
        if c["type"] == "CarController":
            c["playerControlled"] = player
            # Drag-strip gearing: a tall top speed that the garage's figure scales.
            c["maxspeed"] = 240 if player else 250
            c["gearShiftingDelay"] = 0.25
            if not player:
                c["maxEngineTorque"] = 330
    # A vehicle file may bring its own traffic driver; the race sets its own.
    node["components"] = [c for c in node["components"] if c["type"] != "AIDriver"]
    # Engine, tyres and impacts, heard from where the camera is.
    node["components"].append(car_sounds())
    kids = node.setdefault("children", [])
    kids[:] = [k for k in kids if k["name"] != "All Audio Sources"] + [sound_sources()]
    if player:
        # A launch with spinning wheels leaves its marks on the strip; the brakes and reversing
        # lamps glow.
        effects.skid_marks(node)
        effects.lamp_glows(node)
    else:
        node["components"].append(comp("AIDriver", points=[[x, 0, FINISH_Z - 400]], targetSpeed=400, loop=False,
                                       reachRadius=5))
    return node


def vehicles():
    players, rivals = [], []
    for k, model in enumerate(GARAGE_MODELS):
        node = race_car(model, "Car %d" % k, PLAYER_X, "Player", True)
        rel = "scenes/race/car%d.json" % k
        write(rel, node)
        players.append({"include": rel})
    for k, model in enumerate(["rival_truck", "rally_hatch", "compact_suv"]):
        node = race_car(model, "Rival %d" % k, AI_X, "AI", False)
        rel = "scenes/race/rival%d.json" % k
        write(rel, node)
        rivals.append({"include": rel})
    return players, rivals


def race_sounds():
    """The voice lines (every shift plays one), the result music, the race's music loop and the
    countryside around the strip; all heard the same wherever the camera is."""
    def sound(name, clip, volume, loop=False):
        return obj(name, comps=[comp("AudioSource", clip=clip, volume=volume, loop=loop, playOnAwake=loop)])
    return [sound("Voice", "", 1.0), sound("Result Music", "result", 0.8),
            sound("Race Music", "music_level", 0.25, True), sound("Ambience", "ambient_countryside", 0.3, True)]


# ---- the strip and its surroundings ----

def tree(name, x, z, h):
    return obj(name, pos=(x, 0, z), kids=[
        obj("Trunk", pos=(0, h / 2, 0), comps=[mesh("cylinder", (0.5, h, 0.5), rgba(0.4, 0.27, 0.15))]),
        obj("Crown", pos=(0, h + 1.2, 0), comps=[mesh("sphere", (3.2, 3.2, 3.2), rgba(0.2, 0.45, 0.2))]),
    ])


GANTRY = "Drag Strip/Start Gantry/"
LAMPS = 3  # red lamps, one lit each second of the countdown; all turn green at the start


def start_gantry():
    """The start gantry over the line: two posts, a beam, and the start lights hanging from it
    in a dark housing, a column of lamps over each lane. Each lamp is a dark lens with its lit
    face over it, shown by the countdown (Race Canvas/Countdown) as it counts."""
    post = rgba(0.8, 0.8, 0.82)
    kids = [
        obj("Left Post", pos=(-7.5, 3.2, 0), comps=[mesh("box", (0.45, 6.4, 0.45), post)]),
        obj("Right Post", pos=(7.5, 3.2, 0), comps=[mesh("box", (0.45, 6.4, 0.45), post)]),
        obj("Beam", pos=(0, 6.4, 0), comps=[mesh("box", (15.4, 0.7, 0.6), rgba(0.85, 0.15, 0.1))]),
    ]
    for name, x in (("Left Lights", -1.6), ("Right Lights", 1.6)):
        lamps = [obj("Housing", comps=[mesh("box", (1.0, 3.1, 0.5), rgba(0.06, 0.06, 0.07))]),
                 obj("Stem", pos=(0, 1.8, 0), comps=[mesh("box", (0.2, 0.5, 0.2), rgba(0.2, 0.2, 0.22))])]
        for k in range(LAMPS + 1):
            green = k == LAMPS
            y = 1.05 - k * 0.7
            lit = rgba(0.2, 1.0, 0.35) if green else rgba(1.0, 0.12, 0.08)
            lamps.append(obj("Lamp %d" % (k + 1), pos=(0, y, 0.26), kids=[
                obj("Lens", comps=[mesh("cylinder", (0.5, 0.06, 0.5), rgba(0.15, 0.05, 0.05) if not green else
                                        rgba(0.04, 0.14, 0.06))], rot=(90, 0, 0)),
                obj("Lit", active=False, pos=(0, 0, 0.02), rot=(90, 0, 0),
                    comps=[dict(mesh("cylinder", (0.5, 0.06, 0.5), lit, unlit=True), castShadows=False)]),
            ]))
        kids.append(obj(name, pos=(x, 4.35, 0), kids=lamps))
    return obj("Start Gantry", pos=(0, 0, -3), kids=kids)


def lamp_activations():
    """The start lights through the countdown: red lamp k lit from second k, all the reds off and
    the green lamps lit at the start (second 3), which they keep once the countdown has gone."""
    acts = []
    for side in ("Left Lights", "Right Lights"):
        for k in range(LAMPS):
            acts.append({"target": ref(GANTRY + "%s/Lamp %d/Lit" % (side, k + 1)), "start": k, "end": LAMPS})
        acts.append({"target": ref(GANTRY + "%s/Lamp %d/Lit" % (side, LAMPS + 1)), "start": LAMPS, "end": 600})
    return acts


def strip_node():
    length = -FINISH_Z + 160
    centre = -(length / 2) + 40
    kids = [
        obj("Asphalt", pos=(0, -0.25, centre), layer="Ground", comps=[
            mesh("box", (14, 0.5, length), ASPHALT, smoothness=0.2), box_collider((14, 0.5, length))]),
        strip("Centre Line", (0, 0, centre), length, width=0.2),
        strip("Left Edge", (-6.6, 0, centre), length, width=0.25),
        strip("Right Edge", (6.6, 0, centre), length, width=0.25),
        obj("Start Line", pos=(0, 0.02, -2.5), comps=[mesh("box", (13, 0.01, 0.6), LINE, unlit=True)]),
        obj("Finish Line", pos=(0, 0.02, FINISH_Z), kids=[
            obj("Square %d" % k, pos=(-6 + k, 0, 0), comps=[
                mesh("box", (1, 0.01, 1.2), rgba(0.05, 0.05, 0.05) if k % 2 else LINE, unlit=True)])
            for k in range(13)]),
        start_gantry(),
        obj("Finish Gantry", pos=(0, 0, FINISH_Z), kids=[
            obj("Left Post", pos=(-7.5, 3, 0), comps=[mesh("box", (0.4, 6, 0.4), rgba(0.8, 0.8, 0.82))]),
            obj("Right Post", pos=(7.5, 3, 0), comps=[mesh("box", (0.4, 6, 0.4), rgba(0.8, 0.8, 0.82))]),
            obj("Banner", pos=(0, 6, 0), comps=[mesh("box", (15.4, 1.2, 0.3), LINE)]),
        ]),
        obj("Finish", pos=(0, 1.5, FINISH_Z - 1), comps=[box_collider((14, 3, 1), trigger=True), comp("EndRace")]),
        obj("End Point", pos=(0, 0.6, FINISH_Z)),
        # Walls keep a wayward car on the strip.
        obj("Left Wall", pos=(-7.2, 0.5, centre), comps=[mesh("box", (0.4, 1, length), rgba(0.9, 0.9, 0.9)),
                                                         box_collider((0.4, 1, length))]),
        obj("Right Wall", pos=(7.2, 0.5, centre), comps=[mesh("box", (0.4, 1, length), rgba(0.9, 0.9, 0.9)),
                                                          box_collider((0.4, 1, length))]),
    ]
    # The grandstands and the hills behind them are one generated model (content/models/scenery).
    scenery = [obj("Stands", comps=[model("scenery/race")])]
    scenery += [tree("Tree L%d" % k, -22 - (k % 3) * 4, 20 - 25 * k, 5 + (k % 4)) for k in range(22)]
    scenery += [tree("Tree R%d" % k, 22 + (k % 3) * 4, 8 - 25 * k, 5 + ((k + 2) % 4)) for k in range(22)]
    return obj("Drag Strip", kids=kids + [obj("Scenery", kids=scenery)])


def level_node(n):
    """Each level dresses the strip its own way: banner colours and distance boards."""
    hue = [rgba(0.85, 0.2, 0.2), rgba(0.2, 0.45, 0.85), rgba(0.95, 0.75, 0.1), rgba(0.2, 0.7, 0.35),
           rgba(0.6, 0.25, 0.7)][(n - 1) % 5]
    kids = [obj("Board %d" % k, pos=(side * 9, 2.5, -100 * k), comps=[mesh("box", (0.3, 2, 3), hue)])
            for k in range(1, 4) for side in (-1, 1)]
    kids.append(obj("Level Flag", pos=(0, 8, FINISH_Z), comps=[mesh("box", (4 + n * 0.3, 1, 0.2), hue, unlit=True)]))
    return obj("Level %02d" % n, active=False, kids=kids)


# ---- interface ----

def label(name, value, x, y, w, h, size, color=LIGHT, anchor=(0.5, 0.5), active=None, bold=None):
    return text(name, value, x, y, w, h, size=size, color=color, anchor=anchor, active=active, bold=bold)


def hud():
    # Top centre, and the clock at the right under the ad banner; apart on a 4:3 screen too.
    bars = obj("Distance Bars", comps=[rect(0, 70, 820, 110, anchor=(0.5, 0)), image_comp(DIM, "button_round")], kids=[
        label("You", "YOU", -330, -25, 120, 50, 28, MUTED, bold=True),
        image("Player Track", 60, -25, 600, 24, "#ffffff33", sprite="bar_track"),
        image("Player Bar", 60, -25, 600, 24, GREEN, fill=0),
        label("Rival", "RIVAL", -330, 25, 120, 50, 28, MUTED, bold=True),
        image("AI Track", 60, 25, 600, 24, "#ffffff33", sprite="bar_track"),
        image("AI Bar", 60, 25, 600, 24, RED, fill=0),
    ])
    verdicts = [label(name, caption, 0, -220, 900, 140, 110, colour, active=False)
                for name, caption, colour in (("Perfect", "PERFECT SHIFT!", GREEN), ("Early", "EARLY SHIFT", GOLD),
                                              ("Late", "LATE SHIFT", RED))]
    clock = obj("Clock", comps=[rect(-170, 120, 260, 90, anchor=(1, 0)), image_comp(DIM, "button_round")], kids=[
        label("Timer", "0:00.00", 0, 0, 260, 90, 50, bold=True)])
    # Top left, where the levels have theirs; Escape and leaving the window pause too.
    pause = button("Pause", "", 100, 90, 120, 120, [gh("PauseRace")], color=DIM, anchor=(0, 0), icon="icon_pause")
    node = panel("HUD", (0, 0, 0, 0), [bars, clock, pause, *verdicts], active=True)
    # Over the driving controls: lets the pointer through to the buttons below.
    node["components"][1]["raycastTarget"] = False
    return node


def result_panel():
    def side(name, x, avatar, title_colour):
        return obj(name, comps=[rect(x, -40, 560, 620), image_comp(SLATE, "card_frame")], kids=[
            image("Avatar Frame", 0, -160, 276, 276, title_colour, sprite="card_frame"),
            image("Avatar", 0, -160, 260, 260, WHITE, sprite=avatar),
            label("Name", "", 0, 20, 520, 70, 44, title_colour),
            image("Rewards", 0, 150, 500, 170, "#0b0f1680", sprite="input_frame"),
            image("Reward Coin", -200, 110, 44, 44, GOLD, sprite="coin"),
            label("Reward Caption", "REWARD", -80, 110, 200, 50, 28, MUTED, bold=True),
            label("Reward", "0", 130, 110, 220, 60, 44, GOLD),
            image("Bonus Star", -200, 190, 44, 44, GOLD, sprite="icon_star"),
            label("Bonus Caption", "BONUS", -80, 190, 200, 50, 28, MUTED, bold=True),
            label("Bonus", "+0", 130, 190, 220, 60, 44, GOLD),
        ])
    return panel("Result", SHADE, [
        image("Frame", 0, 0, 1400, 1020, "#161c26f2", sprite="dialog_frame"),
        label("Won", "YOU WON!", 0, -425, 1200, 130, 100, GOLD, active=False),
        label("Lost", "YOU LOST", 0, -425, 1200, 130, 100, RED, active=False),
        side("Winner", -330, AVATARS[0], GOLD),
        side("Loser", 330, AVATARS[1], LIGHT),
        obj("VS Badge", comps=[rect(0, -40, 140, 140), image_comp(ACCENT, "button_round")], kids=[
            label("VS", "VS", 0, 0, 140, 140, 64, LIGHT)]),
        button("Next", "NEXT RACE", 420, 400, 400, 110, [gh("Next")], color=GREEN, active=False, icon="icon_next"),
        button("Retry", "REMATCH", 0, 400, 380, 110, [gh("Restart")], color=BLUE, active=False, icon="icon_restart"),
        button("Upgrade", "UPGRADE", 420, 400, 400, 110, [gh("UpgradeVehicle")], color=ACCENT, active=False,
               icon="icon_wrench"),
        button("Menu", "MENU", -420, 400, 380, 110, [gh("MainMenu")], color=CARD, icon="icon_home"),
        obj("Coins Shine", active=False, comps=[rect(-330, 305, 400, 60)], kids=[
            image("Coins", -110, 0, 56, 56, GOLD, sprite="icon_coin_pile"),
            label("Text", "+ COINS", 20, 0, 300, 60, 40, GOLD)]),
    ])


def loading_panel():
    return panel("Loading", WHITE, [
        label("Caption", "LOADING...", 0, -80, 1200, 120, 80),
        obj("Bar", comps=[rect(0, 80, 900, 40), image_comp("#ffffff33", "bar_track"),
                          comp("Slider", minValue=0, maxValue=1, value=0)]),
        label("Progress", "0%", 0, 160, 400, 80, 50, GOLD, bold=True),
    ], sprite="loading_background")


def pause_panel():
    """Over the race while it is paused (time stands still): on again, the same race from the
    line, or the menu. Escape (the phone's back key) is RESUME."""
    return panel("Pause Panel", SHADE, [
        image("Frame", 0, 0, 1000, 700, "#161c26f2", sprite="dialog_frame"),
        label("Title", "PAUSED", 0, -240, 800, 110, 88),
        button("Resume", "RESUME", 0, -70, 520, 110, [gh("ResumeRace")], color=GREEN, icon="icon_play",
               extra=[comp("EscapeButton")]),
        button("Restart", "RESTART", 0, 60, 520, 110, [gh("RestartRace")], color=BLUE, icon="icon_restart"),
        button("Menu", "MENU", 0, 190, 520, 110, [gh("MainMenu")], color=CARD, icon="icon_home"),
    ])


def backdrop(name, caption, colour):
    return panel(name, colour, [label("Caption", caption, 0, 0, 1600, 200, 150, LIGHT)])


def tutorial_panels():
    """On the driving controls' canvas, under the buttons they point at (the tutorial moves a
    button last among its siblings to draw it above its hint)."""
    throttle = panel("Throttle Hint", "#0b0f168c", [
        image("Frame", 0, -120, 1500, 330, "#1f2735e6", sprite="card_frame"),
        label("Text", "TAP TO HOLD THE THROTTLE - THE GAME KEEPS IT DOWN", 0, -180, 1400, 90, 46, GOLD),
        button("Go", "GOT IT", 0, -40, 360, 110, [call("RacingModeTutorial.PlayRace", target="Tutorial")], color=GREEN,
               icon="icon_check"),
    ])
    gear = panel("Gear Hint", "#0b0f168c", [
        image("Frame", 0, -180, 1300, 150, "#1f2735e6", sprite="card_frame"),
        label("Text", "THE NEEDLE IS GREEN: SHIFT UP NOW!", 0, -180, 1200, 90, 52, GOLD),
    ])
    return obj("Tutorial Panels", comps=[stretch()], kids=[throttle, gear])


def countdown():
    """The countdown's digit in a plate under the distance bars, clear of the vehicles below it,
    one a second in step with the gantry's lights; the race starts at the end of the third."""
    steps = [label(name, caption, 0, 0, 240, 190, 140, colour, active=False)
             for name, caption, colour in (("3", "3", WHITE), ("2", "2", WHITE), ("1", "1", WHITE), ("Go", "GO!", GREEN))]
    base = "Race Canvas/Countdown/Plate/"
    shown = [{"target": ref(base + name), "start": k, "end": k + 1} for k, name in enumerate(("3", "2", "1", "Go"))]
    timeline = comp("TimelinePlayer", duration=4.0, playOnAwake=True, activations=shown + lamp_activations(),
                    signals=[{"time": 3.0, "fire": [call("RaceCountDown.FinishCountDown", target="Race Controller")]}])
    plate = obj("Plate", comps=[rect(0, 300, 240, 190, anchor=(0.5, 0)), image_comp(DIM, "button_round")], kids=steps)
    return obj("Countdown", active=False, comps=[stretch(), timeline], kids=[plate])


def race_canvas():
    # Above the driving controls: the result panel covers them once they are back.
    c = obj("Race Canvas", comps=[comp("Canvas", referenceResolution=[1920, 1080], sortingOrder=2,
                                       matchWidthOrHeight=1), stretch()], kids=[
        hud(), result_panel(), loading_panel(),
        backdrop("Won Backdrop", "VICTORY", (0.1, 0.45, 0.15, 0.9)),
        backdrop("Lost Backdrop", "DEFEAT", (0.45, 0.1, 0.1, 0.9)),
        countdown(),
        pause_panel(),
        obj("Start Panel", comps=[rect(0, -300, 900, 100), image_comp(DIM, "button_round"),
                                  comp("Animator", enabled=False)], kids=[
            label("Text", "GET READY", 0, 0, 900, 100, 60, GOLD)]),
    ])
    return c


def controls_canvas():
    # A round tachometer to 7000 RPM (red from the 6000 redline), its needle tinted by the race:
    # green inside the shift window, red outside. The band under the figures shows the window
    # between its two red zones, the lower one growing from the left and the upper one (turned
    # half round) from the right.
    size = 380
    tacho = "Controls Canvas/Tachometer/"
    needle_color = RED
    tach = obj("Tachometer", comps=[
        rect(-230, -230, size, size, anchor=(1, 1)), image_comp(DIM, "hud_disc"),
        comp("DashboardDisplay", speedLabel=ref(tacho + "Speed"), rpmLabel=ref(tacho + "RPM"),
             gearLabel=ref(tacho + "Gear Box/Gear"), rpmIndicator=ref(tacho + "Needle"), rpmNeedle=ref(tacho + "Needle"),
             rpmTop=TACHO_TOP, needleStart=DIAL_START, needleEnd=DIAL_END)], kids=dial(
        TACHO_TOP, 500, 1000, figure=lambda v: str(v // 1000), size=size, red_from=6000, needle_color=needle_color) + [
        label("RPM", "800", 0, -12, 220, 80, 64, bold=True),
        label("RPM Caption", "RPM", 0, 38, 160, 30, 22, MUTED, bold=True),
        image("Band", 0, 72, 160, 14, GREEN),
        image("Red Clockwise", 0, 72, 160, 14, RED, fill=0.45),
        obj("Red AntiClockwise", rot=(0, 0, 180), comps=[rect(0, 72, 160, 14), image_comp(RED, fill=0.3)]),
        obj("Gear Box", comps=[rect(-44, 124, 64, 54), image_comp("#ffffff1f", "button_round")],
            kids=[label("Gear", "N", 0, 0, 64, 54, 42, GOLD)]),
        label("Speed", "0", 36, 116, 100, 40, 34, bold=True),
        label("Speed Caption", "KM/H", 36, 142, 100, 22, 18, MUTED, bold=True),
    ])
    # The throttle in the bottom-left corner, the shift button over the tachometer in the other.
    # The race clears the button's own picture (it stays a touch area), so the pedal is drawn by
    # a plate under its caption.
    play = obj("Play", comps=[rect(260, -200, 300, 200, anchor=(0, 1)), image_comp(GREEN, "button_round"),
                              comp("ThrottleButton", value=1.0)], kids=[
        image("Plate", 0, 0, 300, 200, GREEN, sprite="button_round", raycast=False),
        image("Pedal", 0, -30, 100, 100, LIGHT, sprite="icon_pedal", raycast=False),
        label("Label", "GAS", 0, 48, 300, 80, 56)])
    gear = button("Gear Up", "SHIFT UP", -230, -530, 340, 150,
                  [gh("PlayerGearUp"), call("RacingModeTutorial.EnableRace", target="Tutorial")],
                  color=GREEN, anchor=(1, 1), size=54, active=False)
    arrows = [obj("Shift Arrow %d" % k, comps=[rect(-230, -650 - 40 * k, 80, 30, anchor=(1, 1)),
                                              image_comp(GOLD, "button_round")])
              for k in range(2)]
    return obj("Controls Canvas", active=False, comps=[comp("Canvas", referenceResolution=[1920, 1080], sortingOrder=1,
                                                           matchWidthOrHeight=1), stretch()], kids=[tutorial_panels(), tach, play, gear, *arrows])


def intro():
    """The intro: the camera comes down the strip from high over the first stands towards the two
    vehicles at the line, between the stands all the way, then hands over to the race camera
    (the Timeline signal)."""
    rc = "Race Controller"
    return obj("Intro", comps=[comp("TimelinePlayer", duration=3.2, playOnAwake=True, activations=[
        # The start panel's "get ready" until the countdown takes over.
        {"target": ref("Race Canvas/Start Panel"), "start": 0.8, "end": 3.0},
    ], signals=[
        {"time": 0.0, "fire": [call("Animator.SetTrigger", "Sweep", target="Intro/Intro Camera")]},
        {"time": 2.0, "fire": [call("RaceCountDown.Tyre", target=rc)]},
        {"time": 3.0, "fire": [call("RaceCountDown.Timeline", target=rc)]},
    ])], kids=[
        obj("Intro Camera", pos=(-4, 15, -62), rot=(13, 4, 0), comps=[
            comp("Camera", fieldOfView=55, farClipPlane=800, depth=2),
            comp("Animator", clips=[{"trigger": "Sweep", "moveBy": [5, -11, 48], "rotateBy": [2, -8, 0],
                                     "duration": 3.0}])]),
        obj("Wheel Spin", comps=[comp("Animator", clips=[{"trigger": "Spin", "rotateBy": [360, 0, 0], "duration": 1}])]),
    ])


def main():
    players, rivals = vehicles()
    car_paths = ["Player Vehicles/Car %d" % k for k in range(len(players))]
    rival_paths = ["AI Vehicles/Rival %d" % k for k in range(len(rivals))]
    with open(os.path.join(CONTENT, "garage", "vehicles.json")) as f:
        garage = json.load(f)
    specs = [{"maxSpeed": 300, "engineTorque": 3500, "accleleration": 8.0, "weight": 1600}
             for _ in garage["vehicles"]]

    controller = comp(
        "GameHandler",
        Refrence=[ref("Race Canvas/HUD"), ref("Race Canvas/Result"), ref("Race Canvas/Loading")],
        Player_SUVs=[ref(p) for p in car_paths],
        AI_SUVs=[ref(p) for p in rival_paths],
        PlayerReward=ref("Race Canvas/Result/Winner/Reward"),
        OpponentReward=ref("Race Canvas/Result/Loser/Reward"),
        PlayerBonus=ref("Race Canvas/Result/Winner/Bonus"),
        OpponentBonus=ref("Race Canvas/Result/Loser/Bonus"),
        _PlayerReward=[1000, 1200, 1500], _PlayerRewardOnFail=[100, 150, 200],
        _OpponentReward=[1000, 1200, 1500], _OpponentRewardOnFail=[100, 150, 200],
        _PlayerBonus=[200, 250, 300], _PlayerBonusOnFail=[20, 30, 50],
        _OpponentBonus=[200, 250, 300], _OpponentBonusOnFail=[20, 30, 50],
        WinnerName=ref("Race Canvas/Result/Winner/Name"),
        LoserName=ref("Race Canvas/Result/Loser/Name"),
        ResultToShow=[ref("Race Canvas/Result/Won"), ref("Race Canvas/Result/Lost")],
        _Next=ref("Race Canvas/Result/Next"), _Retry=ref("Race Canvas/Result/Retry"),
        upgrade=ref("Race Canvas/Result/Upgrade"),
        Play=ref("Controls Canvas/Play"), gearUp=ref("Controls Canvas/Gear Up"),
        gearChangeIndicator=[ref("Controls Canvas/Shift Arrow %d" % k) for k in range(2)],
        AvatarPlayer=ref("Race Canvas/Result/Winner/Avatar"),
        AvatarOpponent=ref("Race Canvas/Result/Loser/Avatar"),
        Avatar=AVATARS,
        CountingPanel=ref("Race Canvas/Start Panel"),
        levels=[ref("Levels/Level %02d" % n) for n in range(1, LEVELS + 1)],
        levelShift=[level_shift(n) for n in range(1, LEVELS + 1)],
        Perfect=ref("Race Canvas/HUD/Perfect"), Early=ref("Race Canvas/HUD/Early"), Late=ref("Race Canvas/HUD/Late"),
        aiImage=ref("Race Canvas/HUD/Distance Bars/AI Bar"),
        playerImage=ref("Race Canvas/HUD/Distance Bars/Player Bar"),
        endPoint=ref("Drag Strip/End Point"),
        redClockwise=ref("Controls Canvas/Tachometer/Red Clockwise"),
        redAntiClockwise=ref("Controls Canvas/Tachometer/Red AntiClockwise"),
        timeline=ref("Intro"),
        vehicleSpecs=specs,
        resultBg=[ref("Race Canvas/Won Backdrop"), ref("Race Canvas/Lost Backdrop")],
        countDown=ref("Race Canvas/Countdown"),
        LoadingBar=ref("Race Canvas/Loading/Bar"),
        ProgressText=ref("Race Canvas/Loading/Progress"),
        finishCam=ref("Finish Camera"),
        controlsCanvas=ref("Controls Canvas"),
        canvas=ref("Race Canvas"),
        energyCam=ref("Energy Camera"), energyParticle=ref("Energy Camera/Sparks"),
        pausePanel=ref("Race Canvas/Pause Panel"),
        resultAnimation=ref("Race Canvas/Result"),
        OpponentNames=["Rival"], Flag=FLAGS,
    )
    result_anim = comp("TimelinePlayer", duration=1.5, playOnAwake=False, activations=[
        {"target": ref("Race Canvas/Result/Coins Shine"), "start": 0.0, "end": 1.5}])

    scene = {
        "name": "Race",
        "objects": [
            obj("Race Controller", comps=[controller, comp("RaceCountDown"),
                                          comp("VoiceDialogs", _Clips=["voice%02d" % k for k in range(12)],
                                               _Source=ref("Race Controller/Voice"),
                                               _MusicSource=ref("Race Controller/Result Music"),
                                               _BGSound=ref("Race Controller/Race Music"))],
                kids=race_sounds()),
            # Leaving for the menu plays the back effect; the gear button makes its own sound.
            effects_player("UI Audio", back=["Menu"], quiet=["Gear Up"]),
            obj("Timeline Manager", comps=[comp("TimeLineManager", ControlsCanvas=ref("Controls Canvas"),
                                                timeLine=ref("Intro"), countDown=ref("Race Canvas/Countdown"),
                                                vehicles=[], Tyres=[ref("Intro/Wheel Spin")],
                                                followCam=ref("Main Camera"))]),
            obj("Tutorial", comps=[comp("RacingModeTutorial",
                                        tutorialPanels=[ref("Controls Canvas/Tutorial Panels/Throttle Hint"),
                                                        ref("Controls Canvas/Tutorial Panels/Gear Hint")],
                                        gasBtn=ref("Controls Canvas/Play"), gearBtn=ref("Controls Canvas/Gear Up"),
                                        countDown=ref("Race Canvas/Countdown"))]),
            obj("Race Clock", comps=[comp("CountDown", TimerText=ref("Race Canvas/HUD/Clock/Timer"))]),
            intro(),
            # The race camera places the view; the package's follow camera only takes the
            # intro's hand-over (TimeLineManager) and stays switched off.
            obj("Main Camera", active=False, pos=(PLAYER_X, 3, 8), rot=(10, 180, 0), comps=[
                comp("Camera", fieldOfView=58, farClipPlane=800, depth=1),
                comp("FollowCamera", playerCar=ref(car_paths[0]), distance=8.5, height=2.6, rotationDamping=3,
                     minimumFOV=58, maximumFOV=72, pitchAngle=4, enabled=False),
                comp("RaceCamera", distance=8.5, height=2.6, pitchAngle=4, minimumFOV=58, maximumFOV=72)]),
            obj("Finish Camera", active=False, pos=(11, 4, FINISH_Z - 14), rot=(10, 320, 0), comps=[
                comp("Camera", fieldOfView=50, farClipPlane=800, depth=3)]),
            obj("Energy Camera", active=False, pos=(0, 6, 12), rot=(15, 180, 0), comps=[
                comp("Camera", fieldOfView=50, depth=4)], kids=[
                obj("Sparks", active=False, pos=(0, 0, -4), comps=[
                    comp("ParticleSystem", playOnAwake=True, loop=True, emissionRate=60, lifetime=1.0, startSpeed=3,
                         spread=60, gravity=0, startSize=0.12, endSize=0.02, startColor=rgba(1, 0.85, 0.2, 1),
                         endColor=rgba(1, 0.85, 0.2, 0))])]),
            obj("Sun", comps=[comp("Light", direction=[-0.3, -1.0, -0.4], intensity=1.1)]),
            # The ground runs far past the finish: the throttle stays held after the result, and a
            # sand bank stops the car at the end of the run-off.
            obj("Ground", pos=(0, -0.6, -600), layer="Ground", comps=[
                mesh("box", (400, 1, 1700), GRASS, smoothness=0.05), box_collider((400, 1, 1700))]),
            obj("Sand Bank", pos=(0, 1.5, -1350), comps=[
                mesh("box", (60, 3, 8), rgba(0.8, 0.7, 0.45)), box_collider((60, 3, 8))]),
            strip_node(),
            obj("Levels", kids=[level_node(n) for n in range(1, LEVELS + 1)]),
            obj("Player Vehicles", kids=players),
            obj("AI Vehicles", kids=rivals),
            race_canvas(),
            controls_canvas(),
        ],
    }
    # The result animation lives on the result panel itself.
    canvas = scene["objects"][-2]
    result = next(k for k in canvas["children"] if k["name"] == "Result")
    result["components"].append(result_anim)
    write("scenes/race.json", scene)
    print("wrote content/scenes/race.json and %d vehicle files" % (len(players) + len(rivals)))


if __name__ == "__main__":
    main()
