"""The gameplay scene's interface: the six panels of the level controller and its prompts."""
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


def driving_panel():
    return panel("Driving Panel", (0, 0, 0, 0), [
        button("Pause", "II", 110, 90, 120, 120, ui("btnPause"), color=GREY, anchor=(0, 0), size=56),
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
        text("Keys", "W/S or arrows: drive   A/D: steer   Space: handbrake   Esc: pause", 0, -50, 1600, 60,
             size=30, color=(1, 1, 1, 0.85), anchor=(0.5, 1)),
        tutorial_hints(),
    ])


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
        text("PauseQuoteText", QUOTES[0], 0, -160, 1400, 100, size=40),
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
        text("Hint", "Follow the arrow to the goal.", 0, 20, 1400, 80, size=44),
    ], active=True)


def prompts():
    return [
        text("Hitch Prompt", "Back up to the trolley to hitch it", 0, 300, 1400, 90, size=48, color=GOLD,
             active=False),
        obj("Connected Prompt", active=False, comps=[rect(0, 300, 700, 120), comp("Image", color=list(DIM))], kids=[
            text("Praise", "WELL DONE", 0, 0, 700, 120, size=72, color=GREEN),
        ]),
        image("CrashImage", 0, 0, 1920, 1080, (0.9, 0.05, 0.05, 0.28), active=False),
    ]


def tutorial_hints():
    """The parking tutorial's hints and the mirror controls they point at (all hidden until a
    hint operation shows them)."""
    hint_texts = ["", "Tap here for the right mirror", "Tap here for the left mirror", "Tap here for the top view",
                  "The right mirror shows the kerb", "The left mirror shows the cones", "The top view shows the bay",
                  "Switch the controls here: buttons, tilt or wheel"]
    # Each hint next to what it points at: the mirror buttons (top right), the mirror view (top
    # left, the hint just under it) and the control switch (bottom left).
    spots = [(0, 330, 1300)] + [(330, -120, 840)] * 3 + [(-480, -170, 760)] * 3 + [(-480, 330, 860)]
    hints = [text("Hint %d" % k, t, x, y, w, 80, size=40, color=GOLD, active=False)
             for k, (t, (x, y, w)) in enumerate(zip(hint_texts, spots))]
    mirror = "Mirror Cameras/"

    def view(name, picture):
        return obj(name, active=False, comps=[rect(0, 0, 560, 250), comp("Image", color=[0.05, 0.07, 0.1, 0.95])],
                   kids=[image("Picture", 0, 0, 544, 234, (1, 1, 1, 1), sprite="@" + picture)])
    return obj("Tutorial", comps=[rect(0, 0, 1920, 1080)], kids=hints + [
        obj("Mirror Buttons", comps=[rect(-120, 430, 200, 330, anchor=(1, 0))], kids=[
            button("Right Mirror", "R", 0, -110, 180, 90, [call("MirrorCamera.Toggle", target=mirror + "Right")],
                   color=GREY),
            button("Left Mirror", "L", 0, 0, 180, 90, [call("MirrorCamera.Toggle", target=mirror + "Left")],
                   color=GREY),
            button("Top Mirror", "TOP", 0, 110, 180, 90, [call("MirrorCamera.Toggle", target=mirror + "Top")],
                   color=GREY),
        ]),
        obj("Mirrors", comps=[rect(480, 185, 560, 250, anchor=(0, 0))], kids=[
            view("Right View", "mirror_right"),
            view("Left View", "mirror_left"),
            view("Top View", "mirror_top"),
        ]),
        button("Control Switch", "CONTROLS", 140, -220, 220, 90, [], color=GREY, anchor=(0, 1), size=34),
    ])


PANEL_PATHS = ["Canvas/Driving Panel", "Canvas/Pause Panel", "Canvas/Complete Panel", "Canvas/Failed Panel",
               "Canvas/Loading Panel", "Canvas/Start Panel"]


def canvas():
    return obj("Canvas", comps=[comp("Canvas", referenceResolution=[1920, 1080]), stretch()],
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
