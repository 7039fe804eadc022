"""The gameplay scene's interface: the six panels of the level controller and its prompts."""
import math

from nodes import (ACCENT, BLUE, CARD, GOLD, GREEN, LIGHT, MUTED, RED, SHADE, SLATE, button, call, comp,  # noqa: F401
                   image, image_comp, obj, panel, rect, ref, stretch, text)

WHITE = "#ffffff"
DIM = "#0e131bb8"  # behind a readout over the road
GREY = CARD
DANGER_SHADE = "#1c0a0ce0"  # behind the failed panel

QUOTES = [
    "Slow is smooth, and smooth is fast.",
    "Look where you want to go, not at what you fear to hit.",
    "A good driver is never in a hurry at the last metre.",
    "Mirrors first, then the wheel.",
    "Mud forgives the patient driver.",
    "Every cone you miss is a star you keep.",
]


def ui(call_name, arg=None):
    return [call("UIManager." + call_name, arg)]


KEYS = "W/S or arrows: drive   A/D: steer   Space: handbrake   Esc: pause"


def readout(name, x, y, w, h, kids, anchor=(0.5, 0), active=None):
    """A rounded dark plate under figures over the road (it lets touches through to the driving
    area)."""
    return obj(name, active=active, comps=[rect(x, y, w, h, anchor=anchor), image_comp(DIM, "button_round", raycast=False)],
               kids=kids)


def dialog(name, w, h, kids, shade=SHADE, components=(), y=0):
    """A modal panel: a dimmed screen that catches the pointer, and a framed box in the middle
    drawn first under the panel's own widgets (which keep their places as children of the panel)."""
    p = panel(name, shade, [image("Frame", 0, y, w, h, SLATE, sprite="dialog_frame")] + kids)
    p["components"] += list(components)
    return p


def driving_panel():
    # Laid out on a canvas that keeps its height at 1080 units (its width runs from 1440 at 4:3
    # to 2340 at 19.5:9): each widget hangs from the corner or edge it belongs to. The lower
    # corners belong to the touch controls; the mini-map and the speedometer sit above them.
    return panel("Driving Panel", (0, 0, 0, 0), [
        touch_controls(),
        goal_pointer(),
        button("Pause", "", 100, 90, 120, 120, ui("btnPause"), color=DIM, anchor=(0, 0), icon="icon_pause"),
        readout("Level Badge", 0, 70, 360, 90, [
            text("LevelsCount", "1", 60, 0, 200, 90, size=56, color=GOLD),
            text("Caption", "LEVEL", -80, 0, 160, 90, size=34, color=MUTED, bold=True),
        ]),
        # Its top below the ad banner of the top-right corner (50 units tall at most).
        readout("HitPanel", -200, 120, 320, 110, [
            text("Caption", "HITS LEFT", -40, 0, 220, 110, size=32, color=MUTED, bold=True),
            text("Hit_Count", "3", 100, 0, 100, 110, size=64, color=GOLD),
        ], anchor=(1, 0), active=False),
        readout("TimerforTimeMode", 0, 190, 300, 90, [
            text("Clock", "00:00", 0, 0, 300, 90, size=60, color=LIGHT),
        ], active=False),
        mini_map(),
        speedometer(),
        tutorial_hints(),
    ])


TOUCH = "Canvas/Driving Panel/Touch Controls/"


def touch_control(name, x, y, w, h, icon, icon_side, caption=None, anchor=(1, 1)):
    """A thumb-sized control held down to use: a dark plate (tinted while held), its icon and a
    small caption. A finger sliding off it lets go."""
    kids = [image("Icon", 0, -14 if caption else 0, icon_side, icon_side, LIGHT, sprite=icon, raycast=False)]
    if caption:
        kids.append(text("Caption", caption, 0, h / 2 - 26, w, 36, size=24, color=LIGHT, bold=True))
    return obj(name, active=False, comps=[rect(x, y, w, h, anchor=anchor), image_comp(DIM, "button_round"),
                                          comp("PointerHoldable", releaseOffControl=True)], kids=kids)


def touch_controls():
    """The touch controls in the lower corners (each at least 12 % of the screen's height): the
    steering buttons or the wheel bottom left, the pedals and the handbrake bottom right. Under
    them, an invisible zone over the whole screen: a press there brings the controls up."""
    return obj("Touch Controls", comps=[stretch(), comp(
        "MobileController", throttle=ref(TOUCH + "Throttle"), brake=ref(TOUCH + "Brake"),
        steerLeft=ref(TOUCH + "Steer Left"), steerRight=ref(TOUCH + "Steer Right"),
        handbrake=ref(TOUCH + "Handbrake"), wheel=ref(TOUCH + "Steering Wheel"),
        wheelRim=ref(TOUCH + "Steering Wheel/Rim"), drivingArea=ref(TOUCH + "Driving Area"),
        pressedColor=[0.95, 0.55, 0.16, 0.9])], kids=[
        obj("Driving Area", comps=[stretch(), comp("PointerHoldable")]),
        touch_control("Steer Left", 125, -130, 170, 180, "icon_steer_left", 100, anchor=(0, 1)),
        touch_control("Steer Right", 315, -130, 170, 180, "icon_steer_right", 100, anchor=(0, 1)),
        obj("Steering Wheel", active=False, comps=[rect(200, -200, 320, 320, anchor=(0, 1)),
                                                   image_comp(DIM, "hud_disc"), comp("PointerHoldable")],
            kids=[image("Rim", 0, 0, 300, 300, (1, 1, 1, 0.92), sprite="touch_wheel", raycast=False)]),
        touch_control("Throttle", -130, -180, 180, 280, "icon_pedal", 120, "GAS"),
        touch_control("Brake", -330, -140, 180, 200, "icon_brake", 100, "BRAKE"),
        touch_control("Handbrake", -130, -410, 180, 140, "icon_handbrake", 72, "HANDBRAKE"),
    ])


SPEEDO = "Canvas/Driving Panel/Speedometer/"
DIAL_TOP, DIAL_START, DIAL_END = 160, -135, 135


def dial(top, minor, major, figure=str, size=320, red_from=None, needle_color=ACCENT):
    """The rim, ticks, figures and needle of a round gauge reading 0 to `top` clockwise from
    DIAL_START to DIAL_END degrees. The figures sit outside the ticks and the needle ends inside
    them, so no figure is ever under the needle; ticks from `red_from` on are red."""
    k = size / 320.0
    r_major, r_minor, r_label = 108 * k, 114 * k, 138 * k
    kids = [image("Rim", 0, 0, size, size, (1, 1, 1, 0.22), sprite="hud_rim", raycast=False)]
    for value in range(0, top + 1, minor):
        a = math.radians(DIAL_START + (DIAL_END - DIAL_START) * value / top)
        is_major = value % major == 0
        r = r_major if is_major else r_minor
        w, h = (6, 24) if is_major else (3, 12)
        red = red_from is not None and value >= red_from
        tint = [1, 0.3, 0.25, 1] if red else [1, 1, 1, 0.9 if is_major else 0.5]
        kids.append(obj("Tick %d" % value, rot=(0, 0, math.degrees(a)), comps=[
            rect(round(r * math.sin(a), 1), round(-r * math.cos(a), 1), w, round(h * k, 1)),
            comp("Image", color=tint, raycastTarget=False)]))
        if is_major:
            kids.append(text("Label %d" % value, figure(value), round(r_label * math.sin(a), 1),
                             round(-r_label * math.cos(a), 1), 70, 36, size=22, color=MUTED))
    # The needle turns about the dial's centre: its pivot lies below its own rectangle, so it
    # sweeps the tick ring and leaves the figures in the middle clear.
    inner, length = 54 * k, 66 * k
    kids.append(obj("Needle", rot=(0, 0, DIAL_START), comps=[
        rect(0, 0, 14, round(length, 1), pivot=(0.5, round(1 + inner / length, 4))),
        image_comp(needle_color, "hud_needle", raycast=False)]))
    return kids


def speedometer():
    """Top right, under the hits readout: a round dial to 160 km/h with its needle, the speed as
    a big number and the gear under it."""
    size = 250
    k = size / 320.0
    kids = dial(DIAL_TOP, 10, 40, size=size) + [
        text("Speed", "0", 0, round(6 * k), round(220 * k), round(96 * k), size=round(84 * k), color=LIGHT),
        text("Unit", "km/h", 0, round(62 * k), round(160 * k), round(34 * k), size=round(26 * k), color=MUTED),
        obj("Gear Box", comps=[rect(0, round(112 * k), 54, 46), image_comp("#ffffff1f", "button_round", raycast=False)],
            kids=[text("Gear", "N", 0, 0, 54, 46, size=36, color=GOLD)]),
    ]
    return obj("Speedometer", comps=[
        rect(-165, 315, size, size, anchor=(1, 0)), image_comp(DIM, "hud_disc", raycast=False),
        comp("Speedometer", speedText=ref(SPEEDO + "Speed"), gearText=ref(SPEEDO + "Gear Box/Gear"),
             needle=ref(SPEEDO + "Needle"), dialTop=DIAL_TOP, startAngle=DIAL_START, endAngle=DIAL_END,
             gearColor=GOLD, reverseColor=[1, 0.35, 0.3, 1]),
    ], kids=kids)


MAP = "Canvas/Driving Panel/Mini Map/"
MAP_CAMERA = "Mini Map Camera"


def mini_map():
    """Top left, under the pause button: what the top-down map camera sees, north up, with the
    player's arrow and the goal's pin (held at the rim when the goal lies off the map)."""
    return obj("Mini Map", comps=[
        rect(165, 290, 250, 250, anchor=(0, 0)), image_comp("#0d1219e6", "button_round", raycast=False),
        comp("MiniMap", mapCamera=ref(MAP_CAMERA), player=ref(MAP + "Player"), goal=ref(MAP + "Goal")),
    ], kids=[
        image("Picture", 0, 0, 232, 232, WHITE, sprite="@minimap", raycast=False),
        image("Frame", 0, 0, 250, 250, (1, 1, 1, 0.8), sprite="hud_frame", raycast=False),
        image("Goal", 0, 0, 34, 34, GOLD, sprite="hud_pin", raycast=False),
        image("Player", 0, 0, 34, 34, ACCENT, sprite="hud_arrow", raycast=False),
    ])


def mini_map_camera(car_paths):
    # High above the player's vehicle looking straight down (north at the top of its picture);
    # low enough that distance fog leaves its ground clear. Off until the map shows; a new
    # picture every third frame is plenty for a map.
    return obj(MAP_CAMERA, pos=(0, 38, 0), rot=(90, 0, 0), comps=[
        comp("Camera", fieldOfView=58, nearClipPlane=1, farClipPlane=80, depth=-20, targetTexture="minimap",
             targetSize=[256, 256], renderEvery=3, enabled=False),
        comp("miniCameraScript", MiniMapTarget=[ref(p) for p in car_paths]),
    ])


POINTER = "Canvas/Driving Panel/Goal Pointer/"


def goal_pointer():
    """Over the goal while it is in view, at the screen's edge pointing at it when it is not,
    with the metres to go."""
    return obj("Goal Pointer", active=False, comps=[rect(0, 0, 160, 160)], kids=[
        image("Arrow", 0, 0, 84, 84, GOLD, sprite="hud_arrow", raycast=False),
        obj("Distance", comps=[rect(0, -78, 150, 46), image_comp(DIM, "button_round", raycast=False)], kids=[
            text("Text", "0 m", 0, 0, 150, 46, size=32, color=LIGHT, bold=True)]),
    ])


def goal_beacon():
    """The goal's marker in the world: a tall see-through column, seen from the start over the
    whole level and from above on the mini-map; the GoalPointer moves it onto the current goal."""
    return obj("Goal Beacon", active=False, kids=[
        obj("Column", pos=(0, 14, 0), comps=[comp("MeshRenderer", shape="cylinder", size=[1.4, 30, 1.4],
                                                 material={"color": [1.0, 0.82, 0.1, 0.3], "transparent": True,
                                                           "unlit": True}, castShadows=False)]),
    ])


def goal_pointer_controller():
    return obj("Goal Pointer", comps=[comp(
        "GoalPointer", beacon=ref("Goal Beacon"), pointer=ref("Canvas/Driving Panel/Goal Pointer"),
        arrow=ref(POINTER + "Arrow"), distanceText=ref(POINTER + "Distance/Text"), view=ref("Main Camera"),
        screenMin=[0.06, 0.17], screenMax=[0.94, 0.62])])


def stars(name, y, scale=1.0):
    # The middle star a little larger and higher; the unearned slots show as dark stars.
    kids = []
    for k, dx in enumerate((-190, 0, 190)):
        side, dy = (170, -24) if k == 1 else (140, 0)
        side, dy, dx = round(side * scale), round(dy * scale), round(dx * scale)
        kids.append(image("Slot %d" % (k + 1), dx, dy, side, side, "#0b0f1699", sprite="star_empty"))
        kids.append(image("Star %d" % (k + 1), dx, dy, side, side, GOLD, sprite="star_full", active=False))
    return obj(name, comps=[rect(0, y, 700, 220)], kids=kids)


def pause_panel():
    return dialog("Pause Panel", 1240, 860, [
        text("Title", "PAUSED", 0, -330, 800, 110, size=88, color=LIGHT),
        text("PauseQuoteText", QUOTES[0], 0, -228, 1140, 80, size=36, color=MUTED, bold=False),
        # Escape (the phone's back key) resumes.
        button("Resume", "RESUME", 0, -80, 520, 110, ui("btnResume"), color=GREEN, icon="icon_play",
               extra=[comp("EscapeButton")]),
        button("Restart", "RESTART", 0, 50, 520, 110, ui("btnRestart"), color=BLUE, icon="icon_restart"),
        button("Menu", "MENU", 0, 180, 520, 110, ui("btnMenu"), color=CARD, icon="icon_home"),
        text("Keys", KEYS, 0, 330, 1140, 60, size=28, color=MUTED),
    ])


def complete_panel():
    """Two framed strips over a light shade: the title, stars and reward at the top, the buttons at
    the bottom, and the parked vehicle in view between them. In city driving the panel's own
    component pays the route's reward and lights the stars."""
    p = panel("Complete Panel", "#0b0f1640", [
        image("Top Frame", 0, -355, 1240, 350, "#1f2735eb", sprite="dialog_frame"),
        text("Title", "LEVEL COMPLETE", 0, -475, 1160, 90, size=72, color=GOLD),
        stars("Stars", -350, scale=0.75),
        obj("Reward", comps=[rect(0, -237, 440, 80), image_comp("#0b0f1680", "input_frame")], kids=[
            image("Coin", -130, 0, 64, 64, GOLD, sprite="coin"),
            text("CoinsText", "500", 40, 0, 240, 80, size=60, color=GOLD),
        ]),
        image("Bottom Frame", 0, 375, 1240, 270, "#1f2735eb", sprite="dialog_frame"),
        button("Double", "WATCH AD: 2X COINS", 0, 300, 640, 90, ui("btnDoubleCoins"), color=ACCENT, size=36,
               icon="icon_video"),
        button("Replay", "REPLAY", 460, 300, 260, 90, watch_last(), color=CARD, size=36, icon="icon_play"),
        button("Next", "NEXT", 350, 430, 400, 110, ui("btnNext"), color=GREEN, size=52, icon="icon_next"),
        button("Restart", "RESTART", -50, 430, 340, 110, ui("btnRestart"), color=BLUE, size=42, icon="icon_restart"),
        button("Menu", "MENU", -390, 430, 300, 110, ui("btnMenu"), color=CARD, size=42, icon="icon_home"),
    ])
    p["components"].append(comp("CompletePannel", rewardText=ref("Canvas/Complete Panel/Reward/CoinsText"),
                                star1=ref("Canvas/Complete Panel/Stars/Star 1"),
                                star2=ref("Canvas/Complete Panel/Stars/Star 2"),
                                star3=ref("Canvas/Complete Panel/Stars/Star 3")))
    return p


def failed_panel():
    """The failed panel; from a level's second failure it offers the autopilot's drive ("Show Me",
    shown by the ShowMe component while it is on offer)."""
    return dialog("Failed Panel", 1240, 860, [
        text("Title", "LEVEL FAILED", 0, -360, 1160, 120, size=88, color=RED),
        text("Hint", "Take it slower and mind the obstacles.", 0, -255, 1140, 80, size=38, color=MUTED, bold=False),
        button("Restart", "RESTART", 0, -120, 520, 120, ui("btnRestart"), color=BLUE, size=52, icon="icon_restart"),
        button("Show Me", "SHOW ME: 100 COINS", 0, 10, 640, 100,
               [call("ShowMe.Press", target="Canvas/Failed Panel")], color=GREEN, size=38, active=False,
               icon="icon_next"),
        button("Skip", "WATCH AD: SKIP LEVEL", 0, 130, 640, 100, ui("SkipLevel"), color=ACCENT, size=38,
               icon="icon_video"),
        button("Menu", "MENU", 0, 250, 520, 110, ui("btnMenu"), color=CARD, icon="icon_home"),
        button("Replay", "REPLAY", 450, 250, 260, 110, watch_last(), color=CARD, size=36, icon="icon_play"),
    ], shade=DANGER_SHADE, y=-10, components=[comp("ShowMe", button=ref("Canvas/Failed Panel/Show Me"))])


VIEWER = "Canvas/Replay Viewer"


def watch_last():
    """Watches the run just finished (the result panels' "REPLAY")."""
    return [call("ReplayViewer.WatchLast", target=VIEWER)]


def replay_viewer():
    """While a run is watched: a strip at the bottom (between the touch controls' corners) with what
    is shown (camera, paused or playing, speed, time) and the watch's controls. The viewer itself
    stays active to show it."""
    def control(name, label, x, op, w=140):
        return button(name, label, x, 40, w, 76, [call("ReplayViewer." + op, target=VIEWER)], color=CARD, size=28)
    strip = readout("Overlay", 0, -120, 980, 190, [
        text("Label", "follow   PLAYING   1x   0:00 / 0:00", 0, -48, 940, 64, size=34, color=GOLD, bold=True),
        control("Camera", "CAMERA", -375, "NextCamera", w=180),
        control("Back", "-10 S", -205, "Back"),
        control("Pause", "PAUSE", -55, "TogglePause"),
        control("Forward", "+10 S", 95, "Forward"),
        control("Slower", "SLOWER", 250, "Slower", w=150),
        control("Faster", "FASTER", 410, "Faster", w=150),
    ], anchor=(0.5, 1), active=False)
    return obj("Replay Viewer", comps=[stretch(), comp("ReplayViewer", overlay=ref(VIEWER + "/Overlay"),
                                                       label=ref(VIEWER + "/Overlay/Label"))], kids=[strip])


LOADING = "Canvas/Loading Panel/"


def loading_panel():
    """The picture of the game, the next level's load filling a bar with its percentage, a tip."""
    return panel("Loading Panel", WHITE, [
        image("Art", 0, -150, 1000, 500, "#222b3a", sprite="loading_art", raycast=False),
        text("Title", "LOADING...", 0, 170, 1000, 100, size=64, color=LIGHT),
        image("Bar", 0, 260, 900, 36, "#ffffff33", sprite="bar_track", raycast=False, kids=[
            image("Fill", 0, 0, 900, 36, GOLD, sprite="bar_fill", fill=0, raycast=False)]),
        text("Progress", "0%", 0, 320, 300, 60, size=40, color=GOLD, bold=True),
        text("Tip", "Tip: the arrow at the edge of the screen points the way to the goal.", 0, 400, 1500, 50, size=30,
             color=MUTED, bold=False),
    ], sprite="loading_background")


def start_panel():
    # Above the vehicle, which sits in the lower middle third.
    return panel("Start Panel", "#0b0f1659", [
        image("Frame", 0, -150, 1400, 400, "#1f2735d9", sprite="card_frame"),
        text("Title", "GET READY", 0, -250, 1200, 140, size=110, color=GOLD),
        text("Hint", "Follow the arrow to the goal.", 0, -120, 1300, 80, size=44, color=LIGHT),
        text("Keys", KEYS, 0, -30, 1300, 60, size=30, color=MUTED),
    ], active=True)


def prompts():
    return [
        text("Hitch Prompt", "Back up to the trolley to hitch it", 0, 190, 1100, 90, size=48, color=GOLD,
             anchor=(0.5, 0), active=False),
        obj("Connected Prompt", active=False, comps=[rect(0, 190, 700, 120, anchor=(0.5, 0)),
                                                     image_comp(DIM, "button_round")], kids=[
            text("Praise", "WELL DONE", 0, 0, 700, 120, size=72, color=GREEN),
        ]),
        obj("CrashImage", active=False, comps=[stretch(), comp("Image", color=[0.9, 0.05, 0.05, 0.28])]),
        # Over every panel: a watch-a-video button that found no video to play says so.
        obj("No Video", active=False, comps=[rect(0, -170, 1100, 150, anchor=(0.5, 1)),
                                             image_comp("#1f2735f2", "dialog_frame", raycast=False)], kids=[
            image("Icon", -450, 0, 80, 80, ACCENT, sprite="icon_video", raycast=False),
            text("Title", "NO VIDEO RIGHT NOW", 40, -28, 900, 60, size=44, color=GOLD),
            text("Note", "Check your connection and try again in a moment.", 40, 30, 900, 50, size=30, color=LIGHT,
                 bold=False),
        ]),
    ]


def tutorial_hints():
    """The parking tutorial's hints and the mirror controls they point at (all hidden until a
    hint operation shows them)."""
    hint_texts = ["", "Tap here for the right mirror", "Tap here for the left mirror", "Tap here for the top view",
                  "The right mirror shows the kerb", "The left mirror shows the cones", "The top view shows the bay",
                  "Switch the controls here: buttons, tilt or wheel"]
    # Each hint next to what it points at, hanging from the same corner or edge: the mirror
    # buttons (top right, the hint under them), the mirror view (top centre, the hint under it)
    # and the control switch (bottom left, the hint beside it).
    spots = ([((0.5, 0.5), 0, 330, 1300, 4)] + [((1, 0), -420, 530, 760, 5)] * 3 +
             [((0.5, 0), 0, 500, 900, 4)] * 3 + [((0, 1), 680, -420, 760, 3)])
    hints = [text("Hint %d" % k, t, x, y, w, 80, size=40, color=GOLD, align=align, anchor=anchor, active=False,
                  bold=True)
             for k, (t, (anchor, x, y, w, align)) in enumerate(zip(hint_texts, spots))]
    mirror = "Mirror Cameras/"

    def view(name, picture):
        return obj(name, active=False, comps=[rect(0, 0, 480, 215), image_comp("#0d1219f2", "input_frame")],
                   kids=[image("Picture", 0, 0, 462, 197, WHITE, sprite="@" + picture)])
    return obj("Tutorial", comps=[stretch()], kids=hints + [
        # Left of the speedometer, clear of the mirror view in the middle on a 4:3 screen.
        obj("Mirror Buttons", comps=[rect(-390, 330, 200, 300, anchor=(1, 0))], kids=[
            button("Right Mirror", "R", 0, -100, 180, 90, [call("MirrorCamera.Toggle", target=mirror + "Right")],
                   color=DIM, icon="icon_mirror"),
            button("Left Mirror", "L", 0, 0, 180, 90, [call("MirrorCamera.Toggle", target=mirror + "Left")],
                   color=DIM, icon="icon_mirror"),
            button("Top Mirror", "TOP", 0, 100, 180, 90, [call("MirrorCamera.Toggle", target=mirror + "Top")],
                   color=DIM, icon="icon_mirror", size=38),
        ]),
        obj("Mirrors", comps=[rect(0, 350, 480, 215, anchor=(0.5, 0))], kids=[
            view("Right View", "mirror_right"),
            view("Left View", "mirror_left"),
            view("Top View", "mirror_top"),
        ]),
        button("Control Switch", "CONTROLS", 160, -420, 240, 90, ui("ControlChanger"), color=DIM, anchor=(0, 1),
               size=24, icon="control_buttons"),
    ])


PANEL_PATHS = ["Canvas/Driving Panel", "Canvas/Pause Panel", "Canvas/Complete Panel", "Canvas/Failed Panel",
               "Canvas/Loading Panel", "Canvas/Start Panel"]


def canvas():
    return obj("Canvas", comps=[comp("Canvas", referenceResolution=[1920, 1080], matchWidthOrHeight=1), stretch()],
               kids=[driving_panel(), pause_panel(), complete_panel(), failed_panel(), loading_panel(),
                     start_panel()] + prompts() + [replay_viewer()])


def ui_manager_fields(follow_cam_path, car_paths, confetti_paths):
    return comp(
        "UIManager",
        CrashImage=ref("Canvas/CrashImage"),
        TimerforTimeMode=ref("Canvas/Driving Panel/TimerforTimeMode"),
        HitPanel=ref("Canvas/Driving Panel/HitPanel"),
        doublerewardbtn=ref("Canvas/Complete Panel/Double"),
        noVideoNotice=ref("Canvas/No Video"),
        failedHint=ref("Canvas/Failed Panel/Hint"),
        loadingBar=ref(LOADING + "Bar/Fill"),
        loadingProgress=ref(LOADING + "Progress"),
        Panels=[ref(p) for p in PANEL_PATHS],
        YellowStars=[ref("Canvas/Complete Panel/Stars/Star %d" % k) for k in (1, 2, 3)],
        Confeti_Particles=[ref(p) for p in confetti_paths],
        Restart=[ref("Canvas/Pause Panel/Restart"), ref("Canvas/Complete Panel/Restart"),
                 ref("Canvas/Failed Panel/Restart")],
        CoinsText=ref("Canvas/Complete Panel/Reward/CoinsText"),
        LevelsCount=ref("Canvas/Driving Panel/Level Badge/LevelsCount"),
        Hit_Count=ref("Canvas/Driving Panel/HitPanel/Hit_Count"),
        PauseQuoteText=ref("Canvas/Pause Panel/PauseQuoteText"),
        toChainTextPromptMsg=ref("Canvas/Hitch Prompt"),
        trollyConnectedPromptMsg=ref("Canvas/Connected Prompt/Praise"),
        FollowCam=ref(follow_cam_path),
        Quotes=QUOTES,
        Cars=[ref(p) for p in car_paths],
    )
