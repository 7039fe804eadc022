"""The gameplay scene's interface: the six panels of the level controller and its prompts."""
import math

from nodes import button, call, comp, image, obj, panel, rect, ref, stretch, text

WHITE = (1, 1, 1, 1)
DIM = (0.02, 0.05, 0.1, 0.72)
GOLD = (1.0, 0.78, 0.1, 1)
GREEN = (0.18, 0.72, 0.3, 1)
RED = (0.85, 0.2, 0.2, 1)
BLUE = (0.16, 0.5, 0.9, 1)
GREY = (0.35, 0.38, 0.42, 1)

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
MUTED = (0.72, 0.76, 0.82, 1)
ACCENT = (1.0, 0.5, 0.12, 1)


def driving_panel():
    # Laid out on a canvas that keeps its height at 1080 units (its width runs from 1440 at 4:3
    # to 2340 at 19.5:9): each widget hangs from the corner or edge it belongs to.
    return panel("Driving Panel", (0, 0, 0, 0), [
        goal_pointer(),
        button("Pause", "II", 100, 90, 120, 120, ui("btnPause"), color=GREY, anchor=(0, 0), size=56),
        obj("Level Badge", comps=[rect(0, 70, 360, 90, anchor=(0.5, 0)), comp("Image", color=list(DIM))], kids=[
            text("LevelsCount", "1", 60, 0, 200, 90, size=56, color=GOLD),
            text("Caption", "LEVEL", -80, 0, 160, 90, size=40),
        ]),
        obj("HitPanel", active=False, comps=[rect(-200, 90, 320, 110, anchor=(1, 0)), comp("Image", color=list(DIM))], kids=[
            text("Caption", "HITS LEFT", -40, 0, 220, 110, size=36),
            text("Hit_Count", "3", 100, 0, 100, 110, size=64, color=GOLD),
        ]),
        obj("TimerforTimeMode", active=False, comps=[rect(0, 190, 300, 90, anchor=(0.5, 0)), comp("Image", color=list(DIM))], kids=[
            text("Clock", "00:00", 0, 0, 300, 90, size=60),
        ]),
        mini_map(),
        speedometer(),
        tutorial_hints(),
    ])


SPEEDO = "Canvas/Driving Panel/Speedometer/"
DIAL_TOP, DIAL_START, DIAL_END = 160, -135, 135


def speedometer():
    """Bottom right: a round dial to 160 km/h with its needle, the speed as a big number and
    the gear under it."""
    size, r_major, r_minor, r_label = 320, 136, 140, 104
    kids = [image("Rim", 0, 0, size, size, (1, 1, 1, 0.22), sprite="hud_rim")]
    for kmh in range(0, DIAL_TOP + 1, 10):
        a = math.radians(DIAL_START + (DIAL_END - DIAL_START) * kmh / DIAL_TOP)
        major = kmh % 40 == 0
        r = r_major if major else r_minor
        w, h = (6, 24) if major else (3, 12)
        kids.append(obj("Tick %d" % kmh, rot=(0, 0, math.degrees(a)), comps=[
            rect(round(r * math.sin(a), 1), round(-r * math.cos(a), 1), w, h),
            comp("Image", color=[1, 1, 1, 0.9 if major else 0.5], raycastTarget=False)]))
        if major:
            kids.append(text("Label %d" % kmh, str(kmh), round(r_label * math.sin(a), 1),
                             round(-r_label * math.cos(a), 1), 70, 36, size=24, color=MUTED))
    # The needle turns about the dial's centre: its pivot lies below its own rectangle, so it
    # sweeps the ring and leaves the figures in the middle clear.
    kids.append(obj("Needle", rot=(0, 0, DIAL_START), comps=[
        rect(0, 0, 14, 78, pivot=(0.5, 1 + 54 / 78.0)),
        comp("Image", color=list(ACCENT), sprite="hud_needle", raycastTarget=False)]))
    kids += [
        text("Speed", "0", 0, 6, 220, 96, size=84, color=WHITE),
        text("Unit", "km/h", 0, 62, 160, 34, size=26, color=MUTED),
        obj("Gear Box", comps=[rect(0, 118, 64, 54), comp("Image", color=[1, 1, 1, 0.12], sprite="button_round")],
            kids=[text("Gear", "N", 0, 0, 64, 54, size=42, color=GOLD)]),
    ]
    return obj("Speedometer", comps=[
        rect(-200, -200, size, size, anchor=(1, 1)), comp("Image", color=list(DIM), sprite="hud_disc"),
        comp("Speedometer", speedText=ref(SPEEDO + "Speed"), gearText=ref(SPEEDO + "Gear Box/Gear"),
             needle=ref(SPEEDO + "Needle"), dialTop=DIAL_TOP, startAngle=DIAL_START, endAngle=DIAL_END,
             gearColor=list(GOLD), reverseColor=[1, 0.35, 0.3, 1]),
    ], kids=kids)


MAP = "Canvas/Driving Panel/Mini Map/"
MAP_CAMERA = "Mini Map Camera"


def mini_map():
    """Bottom left: what the top-down map camera sees, north up, with the player's arrow and the
    goal's pin (held at the rim when the goal lies off the map)."""
    return obj("Mini Map", comps=[
        rect(200, -200, 320, 320, anchor=(0, 1)), comp("Image", color=[0.05, 0.07, 0.1, 0.9], sprite="button_round"),
        comp("MiniMap", mapCamera=ref(MAP_CAMERA), player=ref(MAP + "Player"), goal=ref(MAP + "Goal")),
    ], kids=[
        image("Picture", 0, 0, 296, 296, WHITE, sprite="@minimap"),
        image("Frame", 0, 0, 320, 320, (1, 1, 1, 0.8), sprite="hud_frame"),
        image("Goal", 0, 0, 40, 40, GOLD, sprite="hud_pin"),
        image("Player", 0, 0, 40, 40, ACCENT, sprite="hud_arrow"),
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
        image("Arrow", 0, 0, 84, 84, GOLD, sprite="hud_arrow"),
        obj("Distance", comps=[rect(0, -78, 150, 46), comp("Image", color=list(DIM), sprite="button_round")], kids=[
            text("Text", "0 m", 0, 0, 150, 46, size=32, color=WHITE)]),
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


def stars(name, y):
    kids = []
    for k, dx in enumerate((-200, 0, 200)):
        kids.append(image("Slot %d" % (k + 1), dx, 0 if k != 1 else -30, 160, 160, (1, 1, 1, 0.18), sprite="star"))
        kids.append(image("Star %d" % (k + 1), dx, 0 if k != 1 else -30, 160, 160, GOLD, sprite="star",
                          active=False))
    return obj(name, comps=[rect(0, y, 700, 220)], kids=kids)


def pause_panel():
    return panel("Pause Panel", DIM, [
        text("Title", "PAUSED", 0, -300, 800, 120, size=96, color=GOLD),
        text("PauseQuoteText", QUOTES[0], 0, -160, 1300, 100, size=40),
        text("Keys", KEYS, 0, 420, 1300, 60, size=30, color=MUTED),
        button("Resume", "RESUME", 0, 0, 420, 110, ui("btnResume"), color=GREEN),
        button("Restart", "RESTART", 0, 140, 420, 110, ui("btnRestart"), color=BLUE),
        button("Menu", "MENU", 0, 280, 420, 110, ui("btnMenu"), color=GREY),
    ])


def complete_panel():
    # In city driving the panel's own component pays the route's reward and lights the stars.
    p = panel("Complete Panel", DIM, [
        text("Title", "LEVEL COMPLETE", 0, -380, 1200, 130, size=100, color=GOLD),
        stars("Stars", -180),
        obj("Reward", comps=[rect(0, 0, 520, 110), comp("Image", color=[0, 0, 0, 0.35])], kids=[
            image("Coin", -150, 0, 80, 80, GOLD, sprite="coin"),
            text("CoinsText", "500", 40, 0, 260, 110, size=72, color=GOLD),
        ]),
        button("Double", "WATCH AD: 2X COINS", 0, 150, 640, 100, ui("btnDoubleCoins"), color=(0.85, 0.45, 0.1, 1),
               size=40),
        button("Next", "NEXT", 300, 320, 360, 120, ui("btnNext"), color=GREEN, size=52),
        button("Restart", "RESTART", -100, 320, 300, 120, ui("btnRestart"), color=BLUE),
        button("Menu", "MENU", -450, 320, 260, 120, ui("btnMenu"), color=GREY),
    ])
    p["components"].append(comp("CompletePannel", rewardText=ref("Canvas/Complete Panel/Reward/CoinsText"),
                                star1=ref("Canvas/Complete Panel/Stars/Star 1"),
                                star2=ref("Canvas/Complete Panel/Stars/Star 2"),
                                star3=ref("Canvas/Complete Panel/Stars/Star 3")))
    return p


def failed_panel():
    return panel("Failed Panel", (0.2, 0.02, 0.02, 0.75), [
        text("Title", "LEVEL FAILED", 0, -300, 1200, 130, size=100, color=RED),
        text("Hint", "Take it slower and mind the obstacles.", 0, -160, 1200, 80, size=40),
        button("Restart", "RESTART", 0, 0, 420, 120, ui("btnRestart"), color=BLUE, size=52),
        button("Skip", "WATCH AD: SKIP LEVEL", 0, 150, 640, 100, ui("SkipLevel"), color=(0.85, 0.45, 0.1, 1), size=40),
        button("Menu", "MENU", 0, 300, 420, 110, ui("btnMenu"), color=GREY),
    ])


def loading_panel():
    return panel("Loading Panel", (0.03, 0.06, 0.12, 1), [
        text("Title", "LOADING...", 0, 0, 1000, 140, size=90, color=WHITE),
    ])


def start_panel():
    return panel("Start Panel", (0, 0, 0, 0.35), [
        text("Title", "GET READY", 0, -120, 1200, 140, size=110, color=GOLD),
        text("Hint", "Follow the arrow to the goal.", 0, 20, 1300, 80, size=44),
        text("Keys", KEYS, 0, 140, 1300, 60, size=30, color=(1, 1, 1, 0.85)),
    ], active=True)


def prompts():
    return [
        text("Hitch Prompt", "Back up to the trolley to hitch it", 0, 190, 1100, 90, size=48, color=GOLD,
             anchor=(0.5, 0), active=False),
        obj("Connected Prompt", active=False, comps=[rect(0, 190, 700, 120, anchor=(0.5, 0)),
                                                     comp("Image", color=list(DIM))], kids=[
            text("Praise", "WELL DONE", 0, 0, 700, 120, size=72, color=GREEN),
        ]),
        obj("CrashImage", active=False, comps=[stretch(), comp("Image", color=[0.9, 0.05, 0.05, 0.28])]),
    ]


def tutorial_hints():
    """The parking tutorial's hints and the mirror controls they point at (all hidden until a
    hint operation shows them)."""
    hint_texts = ["", "Tap here for the right mirror", "Tap here for the left mirror", "Tap here for the top view",
                  "The right mirror shows the kerb", "The left mirror shows the cones", "The top view shows the bay",
                  "Switch the controls here: buttons, tilt or wheel"]
    # Each hint next to what it points at, hanging from the same corner or edge: the mirror
    # buttons (right edge, the hint under them), the mirror view (top centre, the hint under it)
    # and the control switch (bottom left, the hint beside it).
    spots = ([((0.5, 0.5), 0, 330, 1300, 4)] + [((1, 0), -420, 690, 760, 5)] * 3 +
             [((0.5, 0), 0, 500, 900, 4)] * 3 + [((0, 1), 680, -420, 760, 3)])
    hints = [text("Hint %d" % k, t, x, y, w, 80, size=40, color=GOLD, align=align, anchor=anchor, active=False)
             for k, (t, (anchor, x, y, w, align)) in enumerate(zip(hint_texts, spots))]
    mirror = "Mirror Cameras/"

    def view(name, picture):
        return obj(name, active=False, comps=[rect(0, 0, 480, 215), comp("Image", color=[0.05, 0.07, 0.1, 0.95])],
                   kids=[image("Picture", 0, 0, 466, 201, (1, 1, 1, 1), sprite="@" + picture)])
    return obj("Tutorial", comps=[stretch()], kids=hints + [
        obj("Mirror Buttons", comps=[rect(-120, 495, 200, 300, anchor=(1, 0))], kids=[
            button("Right Mirror", "R", 0, -100, 180, 90, [call("MirrorCamera.Toggle", target=mirror + "Right")],
                   color=GREY),
            button("Left Mirror", "L", 0, 0, 180, 90, [call("MirrorCamera.Toggle", target=mirror + "Left")],
                   color=GREY),
            button("Top Mirror", "TOP", 0, 100, 180, 90, [call("MirrorCamera.Toggle", target=mirror + "Top")],
                   color=GREY),
        ]),
        obj("Mirrors", comps=[rect(0, 350, 480, 215, anchor=(0.5, 0))], kids=[
            view("Right View", "mirror_right"),
            view("Left View", "mirror_left"),
            view("Top View", "mirror_top"),
        ]),
        button("Control Switch", "CONTROLS", 150, -420, 220, 90, [], color=GREY, anchor=(0, 1), size=34),
    ])


PANEL_PATHS = ["Canvas/Driving Panel", "Canvas/Pause Panel", "Canvas/Complete Panel", "Canvas/Failed Panel",
               "Canvas/Loading Panel", "Canvas/Start Panel"]


def canvas():
    return obj("Canvas", comps=[comp("Canvas", referenceResolution=[1920, 1080], matchWidthOrHeight=1), stretch()],
               kids=[driving_panel(), pause_panel(), complete_panel(), failed_panel(), loading_panel(),
                     start_panel()] + prompts())


def ui_manager_fields(follow_cam_path, car_paths, confetti_paths):
    return comp(
        "UIManager",
        CrashImage=ref("Canvas/CrashImage"),
        TimerforTimeMode=ref("Canvas/Driving Panel/TimerforTimeMode"),
        HitPanel=ref("Canvas/Driving Panel/HitPanel"),
        doublerewardbtn=ref("Canvas/Complete Panel/Double"),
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
