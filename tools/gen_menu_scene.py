#!/usr/bin/env python3
"""Writes content/scenes/menu.json, the main menu scene ("MainMenu", build index 1).

The vehicles of the garage (names, prices, display specs, upgrade step prices) come from
content/garage/vehicles.json; the layout is laid out here on the 1920x1080 reference canvas
(y down, canvas units). Run from anywhere:

    python3 tools/gen_menu_scene.py
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
GARAGE = ROOT / "content" / "garage" / "vehicles.json"
OUT = ROOT / "content" / "scenes" / "menu.json"

# ---- look ----
BG = "#161c26"
PANEL = "#1f2735"
CARD = "#2a3447"
CARD_DARK = "#222b3a"
ACCENT = "#f28c28"
GREEN = "#36a86a"
BLUE = "#3a7bd5"
RED = "#c8463d"
GOLD = "#f5c542"
LIGHT = "#f2f4f7"
MUTED = "#9aa7b8"
SHADE = "#0b0f16d9"
LEVEL = "#3a4a60"
TRACK = "#121821"

CANVAS = "Menu Canvas"
PANELS = CANVAS + "/Panels"
MENU = "Menu"  # the controller object
GARAGE_PATH = PANELS + "/Garage"
UPGRADE_PATH = PANELS + "/Upgrade"

# Panel indices of MenuHandler.Refrence.
P_MAIN, P_GARAGE, P_SETTINGS, P_PARKING, P_OFFROAD, P_VERSUS, P_EXIT, P_URBAN = range(8)
P_LOADING, P_SHOP, P_PROFILE, P_UPGRADE, P_TROLLY, P_TIME, P_RACING, P_CITY = range(8, 16)

SELECTED_IMG = "level_open"
COMPLETED_IMG = "level_done"
LOCKED_IMG = "level_locked"


# ---- building blocks ----
def rect(x, y, w, h, anchor=(0, 0), pivot=None):
    """A widget at (x, y) from its anchor point in the parent, of size w x h."""
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot if pivot is not None else anchor),
            "anchoredPosition": [x, y], "sizeDelta": [w, h]}


def stretch(inset=0):
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [0, 0], "sizeDelta": [-2 * inset, -2 * inset]}


# Frames drawn nine-sliced: their borders in sprite pixels, as the art pipeline wrote them.
SLICES = json.loads((ROOT / "content" / "sprites" / "slices.json").read_text())
# Pictures that carry their own colours: drawn untinted whatever colour the widget names.
PICTURES = {"menu_background", "garage_background", "garage_stage", "loading_background", "loading_art",
            "versus_background", "level_open", "level_done", "level_locked", "garage_select_on",
            "garage_select_off", "flag_none", "promo_1", "promo_2", "promo_3"}
ENERGY = "#4fc3ff"  # energy is electric blue, never the coins' gold


def image(color="#ffffff", sprite="", raycast=True, fill=None):
    if sprite in PICTURES:
        color = "#ffffff"
    c = {"type": "Image", "color": color, "sprite": sprite}
    if sprite in SLICES:
        c["border"] = SLICES[sprite]
    if not raycast:
        c["raycastTarget"] = False
    if fill is not None:
        c["fillAmount"] = fill
    return c


def text(s, size=32, color=LIGHT, align=4, enabled=True, bold=None):
    c = {"type": "Text", "text": s, "fontSize": size, "color": color, "alignment": align}
    # Titles and figures are bold: large type, and text that is a number ("12", "1/", "15000").
    if bold if bold is not None else (size >= 36 or s.strip().rstrip("/").isdigit()):
        c["bold"] = True
    if not enabled:
        c["enabled"] = False
    return c


AUDIO = "Menu Audio"  # the effects player


def button(*calls, interactable=True):
    c = {"type": "Button", "onClick": list(calls)}
    if not interactable:
        c["interactable"] = False
    return c


def call(op, arg=None, target=MENU):
    b = {"call": op, "target": target}
    if arg is not None:
        b["arg"] = arg
    return b


def menu(op, arg=None):
    return call("MenuHandler." + op, arg)


def shop(op, arg=None):
    return call("ShopMenu." + op, arg, GARAGE_PATH)


def show(path):
    return call("ActiveSwitch.Show", None, path)


def hide(path):
    return call("ActiveSwitch.Hide", None, path)


def obj(name, *components, children=(), active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def ref(path):
    return {"ref": path}


def label(name, s, x, y, w, h, size=32, color=LIGHT, align=4, anchor=(0, 0)):
    return obj(name, rect(x, y, w, h, anchor), text(s, size, color, align))


def plain_button(name, caption, x, y, w, h, color, calls, size=34, anchor=(0, 0), icon=None,
                 active=True, extra=(), stacked=False):
    """A button with a caption, and an icon at its left (or above the caption when stacked)."""
    kids = []
    if icon and stacked:
        kids.append(obj("Icon", rect(0, 10, 44, 44, (0.5, 0), (0.5, 0)), image(LIGHT, icon, False)))
        kids.append(obj("Label", rect(0, 58, w, h - 62), text(caption, size, LIGHT, 4, bold=True)))
    elif icon:
        side = min(h - 36, 56)
        kids.append(obj("Icon", rect(18, 0, side, side, (0, 0.5), (0, 0.5)), image(LIGHT, icon, False)))
        kids.append(obj("Label", {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                  "pivot": [1, 0.5], "anchoredPosition": [-8, 0],
                                  "sizeDelta": [-(side + 34), 0]}, text(caption, size, LIGHT, 4, bold=True)))
    else:
        kids.append(obj("Label", stretch(), text(caption, size, LIGHT, 4, bold=True)))
    kids.extend(extra)
    return obj(name, rect(x, y, w, h, anchor), image(color, "button_round"), button(*calls),
               children=kids, active=active)


def back_button(target_panel, extra_calls=()):
    return plain_button("Back", "BACK", 40, 150, 200, 84, CARD,
                        [menu("EnableRefrence", target_panel), *extra_calls], icon="icon_back", size=30)


def dialog(name, w, h, children, active=False, components=()):
    """A centred dialog over a dimmed screen; the shade catches the pointer."""
    box = obj("Box", rect(0, 0, w, h, (0.5, 0.5)), image(PANEL, "dialog_frame"), children=children)
    return obj(name, stretch(), image(SHADE), {"type": "ActiveSwitch"}, *components,
               children=[box], active=active)


# ---- the mode table: identifiers, level counts and grid panels (src/core/modes.json) ----
def load_mode_table():
    data = json.loads((ROOT / "src" / "core" / "modes.json").read_text())
    return data["modes"], data["race"]


MODE_ROWS, RACE_ROW = load_mode_table()
# Levels by mode identifier (the drag race and free drive included).
LEVELS = {m["identifier"]: m["levels"] for m in MODE_ROWS if m["identifier"]}
LEVELS[RACE_ROW["identifier"]] = RACE_ROW["levels"]
LEVELS["FreeDrive"] = 0  # free drive has no grid and no counter
# Level counts by grid panel.
PANEL_LEVELS = {m["gridPanel"]: m["levels"] for m in MODE_ROWS if m["gridPanel"] >= 0}
PANEL_LEVELS[P_RACING] = RACE_ROW["levels"]
for _m, _panel in ((0, P_PARKING), (1, P_CITY), (2, P_OFFROAD), (3, P_TROLLY), (4, P_TIME), (5, P_URBAN)):
    assert MODE_ROWS[_m]["gridPanel"] == _panel, "mode %d: grid panel %r, the menu has %d" % (
        _m, MODE_ROWS[_m]["gridPanel"], _panel)


# ---- main panel: the mode cards ----
MODES = [
    # card title, button object name (the mode identifier), mode index, grid panel, levels,
    # lock field (None: never locked), unlock operation
    ("PARKING", "Parking", 0, P_PARKING, LEVELS["Parking"], None, None),
    ("CITY DRIVING", "CityDrivingSignals", 1, P_CITY, LEVELS["CityDrivingSignals"], "lockCityMode", "UnlockCityModeViaAds"),
    ("OFF-ROAD", "OffRoad", 2, P_OFFROAD, LEVELS["OffRoad"], "LockOffroadMode", "UnlockOffroadModeViaAds"),
    ("TROLLEY", "TrollyMode", 3, P_TROLLY, LEVELS["TrollyMode"], "LockTrolleyCarriageMode", "UnlockTrollyModeViaAds"),
    ("TIMED PARKING", "TimeModeParking", 4, P_TIME, LEVELS["TimeModeParking"], "lockTimeModeParking",
     "UnlockTimeModeParkingViaAds"),
    ("URBAN PARKING", "UrbanModeParking", 5, P_URBAN, LEVELS["UrbanModeParking"], "LockUrbanModeParking",
     "UnlockUrbanModeParkingViaAds"),
    ("DRAG RACE", "Racing", None, P_RACING, LEVELS["Racing"], None, None),
    ("FREE DRIVE", "FreeDrive", 6, None, LEVELS["FreeDrive"], None, None),
]
COUNTER_FIELD = {
    "Parking": "ParkingLevelText", "OffRoad": "OffroadLevelText", "TrollyMode": "TrollyLevelText",
    "TimeModeParking": "TimeModeLevelText", "UrbanModeParking": "UrbanModeLevelText",
    "CityDrivingSignals": "CityModeDrivingLevelText",
}
RACE_ENTRY = -1  # the drag race has no mode index; the mode table's stand-in for it
CARD_W, CARD_H, CARD_GAP = 340, 540, 40
MODES_PATH = PANELS + "/Main/Mode Scroller/Modes"


def card_path(ident):
    return f"{MODES_PATH}/{ident} Card"


def mode_card(i, title, ident, index, grid, levels, lock_field, unlock_op):
    if ident == "Racing":
        calls = [menu("SelectMode_2"), menu("AdCounter"), menu("EnableRefrence", grid)]
    elif ident == "FreeDrive":
        calls = [menu("SelectMode", index), menu("AdCounter"), menu("FreeMode")]
    else:
        calls = [menu("SelectMode", index), menu("SelectMode_2"), menu("AdCounter"),
                 menu("EnableRefrence", grid)]
    kids = [
        obj(ident, rect(12, 12, CARD_W - 24, 360), image("#ffffff", "mode_" + ident.lower()),
            button(*calls), children=[
                obj("Play", rect(-14, -14, 76, 76, (1, 1), (1, 1)), image(ACCENT, "button_round", False), children=[
                    obj("Icon", rect(4, 0, 40, 40, (0.5, 0.5), (0.5, 0.5)), image(LIGHT, "icon_play", False))])]),
        label("Title", title, 0, 384, CARD_W, 56, 36, LIGHT),
    ]
    if ident in COUNTER_FIELD:
        counter = obj("Level Counter", rect(0, 448, CARD_W, 70), children=[
            label("Label", "LEVEL", 24, 0, 120, 70, 26, MUTED, 3),
            label("Count", "   1/", 140, 0, 100, 70, 36, GOLD, 5),
            label("Total", str(levels), 240, 0, 90, 70, 36, LIGHT, 3),
        ], active=lock_field is None or ident == "CityDrivingSignals")
        kids.append(counter)
    elif ident == "Racing":
        kids.append(label("Hint", "BEAT THE RIVAL", 0, 448, CARD_W, 70, 26, MUTED))
    else:
        kids.append(label("Hint", "EXPLORE THE CITY", 0, 448, CARD_W, 70, 26, MUTED))
    if lock_field:
        kids.append(obj("Lock", stretch(), image(SHADE, "card_frame"), children=[
            obj("Padlock", rect(0, 110, 130, 130, (0.5, 0), (0.5, 0)), image(LIGHT, "icon_lock", False)),
            label("Caption", "LOCKED", 0, 260, CARD_W, 50, 32, LIGHT),
            plain_button("Coins Button", "15000", 16, 400, 150, 110, ACCENT, [menu(unlock_op, 0)], 28,
                         icon="icon_coin", stacked=True),
            plain_button("Video Button", "FREE", 174, 400, 150, 110, GREEN, [menu(unlock_op, 1)], 28,
                         icon="icon_video", stacked=True),
        ], active=ident != "CityDrivingSignals"))
    # Shown by ComingSoon while the mode table marks the mode not playable yet; the card's
    # button then takes no presses.
    kids.append(obj("Coming Soon", stretch(), image(SHADE, "card_frame"), children=[
        label("Caption", "COMING SOON", 0, 150, CARD_W, 60, 38, GOLD),
        label("Note", "IN A LATER UPDATE", 0, 214, CARD_W, 40, 24, LIGHT),
    ], active=False))
    path = card_path(ident)
    coming_soon = {"type": "ComingSoon", "modeIndex": RACE_ENTRY if index is None else index,
                   "label": ref(path + "/Coming Soon"), "buttons": [ref(f"{path}/{ident}")]}
    return obj(ident + " Card", rect(20 + i * (CARD_W + CARD_GAP), 10, CARD_W, CARD_H),
               image(CARD, "card_frame"), coming_soon, children=kids)


def main_panel():
    content_w = 20 + len(MODES) * (CARD_W + CARD_GAP)
    cards = [mode_card(i, *m) for i, m in enumerate(MODES)]
    bottom = [
        ("Garage Button", "GARAGE", ACCENT, [menu("StoreCamPos"), menu("EnableRefrence", P_GARAGE)],
         "icon_garage"),
        ("Shop Button", "SHOP", GREEN, [menu("EnableRefrence", P_SHOP)], "icon_coin"),
        ("Settings Button", "SETTINGS", CARD, [menu("EnableRefrence", P_SETTINGS)], "icon_gear"),
        ("More Games Button", "MORE GAMES", BLUE, [menu("MoreGamesButton")], "icon_more"),
        ("Exit Button", "EXIT", RED, [menu("ExitButton")], "icon_exit"),
    ]
    row = [plain_button(n, c, 60 + k * 364, 900, 340, 110, col, calls, 32, icon=ic)
           for k, (n, c, col, calls, ic) in enumerate(bottom)]
    return obj("Main", stretch(), children=[
        label("Title", "TRAILHEAD", 60, 130, 900, 90, 72, LIGHT, 3),
        label("Subtitle", "OFF-ROAD DRIVING & PARKING", 64, 214, 900, 40, 28, ACCENT, 3),
        obj("Mode Scroller", rect(0, 290, 1920, 570),
            {"type": "ScrollRect", "content": ref(MODES_PATH), "horizontal": True, "vertical": False},
            children=[obj("Modes", rect(0, 0, content_w, 560), children=cards)]),
        *row,
    ])


# ---- level grids ----
GRID_FIELDS = {
    # panel: (buttons field, unlock-all field, level operation)
    P_PARKING: ("Mode1_Levels", "ParkingLevelUnlockbtn", "Mode1_Level"),
    P_OFFROAD: ("Mode2_Levels", "OffroadModeLevelUnlockbtn", "Mode2_Level"),
    P_TROLLY: ("ModeTrolly_Levels", "TrolleyCarriageModeLevelUnlockbtn", "TrollyMode_Level"),
    P_TIME: ("timeModeParking_Levels", "TimeModeParkingLevelUnlockbtn", "TimeModeParking_Level"),
    P_URBAN: ("UrbanModeParking_Levels", "UrbanModeParkingLevelUnlockbtn", "ModeUrbanParking_Level"),
    P_CITY: ("CityModeDriving_Levels", "cityModeDrivingLevelUnlockbtn", "CityModeDriving_Level"),
    P_RACING: (None, None, "Mode3_Level"),
}
PANEL_NAMES = {
    P_MAIN: "Main", P_GARAGE: "Garage", P_SETTINGS: "Settings", P_PARKING: "Parking Levels",
    P_OFFROAD: "OffRoad Levels", P_VERSUS: "Versus", P_EXIT: "Exit", P_URBAN: "Urban Levels",
    P_LOADING: "Loading", P_SHOP: "Shop", P_PROFILE: "Profile", P_UPGRADE: "Upgrade",
    P_TROLLY: "Trolly Levels", P_TIME: "TimeMode Levels", P_RACING: "Racing Levels", P_CITY: "City Levels",
}
LEVEL_SIZE, LEVEL_STEP = 150, 170
PARKING_STEP = 200


def level_button(k, op, is_open):
    """A level tile: its number, a lock while locked, and the stars earned once completed (the
    menu shows and lights them from the saved progress)."""
    look = image(LEVEL, SELECTED_IMG if is_open else LOCKED_IMG)
    stars = [obj(f"Star {i + 1}", rect(-36 + i * 36, 0, 32, 32, (0.5, 0), (0.5, 0)), image(TRACK, "star_full", False))
             for i in range(3)]
    return obj(f"Level {k}", rect(0, 0, LEVEL_SIZE, LEVEL_SIZE), look,
               button(menu(op, k), interactable=is_open),
               children=[obj("Number", rect(0, -8, LEVEL_SIZE, 90, (0.5, 0.5), (0.5, 0.5)), text(str(k), 52, LIGHT, 4)),
                         obj("Lock", rect(-12, 12, 40, 40, (1, 0), (1, 0)), image(LIGHT, "icon_lock", False),
                             active=not is_open),
                         obj("Stars", rect(0, 104, LEVEL_SIZE, 32), children=stars, active=False)])


def place(o, x, y):
    o["components"][0]["anchoredPosition"] = [x, y]
    return o


def grid_panel(panel, title, levels, always_open=False):
    buttons_field, unlock_field, op = GRID_FIELDS[panel]
    name = PANEL_NAMES[panel]
    kids = [
        obj("Backdrop", stretch(), image(BG, "menu_background")),
        label("Header", title, 0, 40, 1920, 90, 60, LIGHT, 4),
        label("Hint", "CHOOSE A LEVEL", 0, 128, 1920, 40, 28, MUTED, 4),
        plain_button("Back", "BACK", 40, 40, 200, 84, CARD, [menu("EnableRefrence", P_MAIN)], 30,
                     icon="icon_back"),
    ]
    # The first level of a mode is always playable: its button is authored open, so it stays
    # pressable once the grid draws it completed.
    buttons = [level_button(k, op, always_open or k == 1) for k in range(1, levels + 1)]
    if panel == P_PARKING:
        # One long row that the menu slides toward the player's progress.
        for i, b in enumerate(buttons):
            place(b, i * PARKING_STEP, 0)
        strip_w = levels * PARKING_STEP
        kids.append(obj("Viewport", rect(0, 330, 1920, 300),
                        {"type": "ScrollRect", "content": ref(PANELS + "/Parking Levels/Viewport/Track"),
                         "horizontal": True, "vertical": False},
                        children=[obj("Track", rect(0, 0, strip_w + 320, 300), children=[
                            obj("Parking Slider", rect(160, 70, strip_w, LEVEL_SIZE), children=buttons)])]))
    else:
        cols = 10
        rows = (levels + cols - 1) // cols
        width = cols * LEVEL_STEP - (LEVEL_STEP - LEVEL_SIZE)
        top = 540 - (rows * LEVEL_STEP) // 2
        for i, b in enumerate(buttons):
            place(b, i % cols * LEVEL_STEP, i // cols * LEVEL_STEP)
        kids.append(obj("Grid", rect((1920 - width) // 2, top, width, rows * LEVEL_STEP), children=buttons))
    if unlock_field:
        kids.append(plain_button("Unlock All Levels", "UNLOCK ALL LEVELS", 0, -60, 620, 110, GREEN,
                                 [menu("UnlockAllLevelsViaAds")], 34, anchor=(0.5, 1), icon="icon_video"))
        kids[-1]["components"][0]["pivot"] = [0.5, 1]
    return obj(name, stretch(), children=kids, active=False)


# ---- garage ----
def garage_panel(vehicles, selected_sprite, unselected_sprite):
    n = len(vehicles)
    models = [obj(f"Vehicle {i}", rect(0, 20, 960, 480, (0.5, 0), (0.5, 0)),
                  image("#ffffff", f"vehicle_{i}", False), active=i == 0) for i in range(n)]
    select = []
    for i, v in enumerate(vehicles):
        select.append(obj(f"Select {i}", rect(i * 220, 73.995, 200, 160),
                          image("#00000000"), button(), children=[
                              obj("Frame", stretch(), image(CARD, selected_sprite if i == 0 else unselected_sprite)),
                              obj("Thumb", rect(10, 10, 180, 100), image("#ffffff", f"vehicle_{i}_thumb", False)),
                              obj("Name", rect(0, 112, 200, 44), text(v["name"].upper(), 22, LIGHT, 4)),
                          ]))
    spec_rows = []
    for k, (caption, fill_name) in enumerate([("TOP SPEED", "Top Speed"), ("ACCELERATION", "Acceleration"),
                                              ("BRAKES", "Brakes"), ("HANDLING", "Handling")]):
        spec_rows.append(obj(fill_name, rect(30, 70 + k * 100, 600, 90), children=[
            label("Label", caption, 0, 0, 400, 44, 28, MUTED, 3),
            label("Value", "0.0", 400, 0, 200, 44, 30, LIGHT, 5),
            obj("Bar", rect(0, 54, 600, 20), image(TRACK, "bar_track", False)),
            obj("Fill", rect(0, 54, 600, 20), image(ACCENT, "bar_fill", False, fill=0)),
        ]))
    return obj("Garage", stretch(), {
        "type": "ShopMenu",
        "Tarvo": [ref(f"{GARAGE_PATH}/Stage/Vehicle {i}") for i in range(n)],
        "Parent": ref(GARAGE_PATH),
        "CarImageUpgrade": [ref(f"{UPGRADE_PATH}/Picture/Vehicle {i}") for i in range(n)],
        "Buy": ref(GARAGE_PATH + "/Buy"),
        "BuyWatchVideoAd": ref(GARAGE_PATH + "/Watch Video"),
        "Next": ref(GARAGE_PATH + "/Next"),
        "SelectedCar": selected_sprite,
        "UnselectedCar": unselected_sprite,
        "BuyText": ref(GARAGE_PATH + "/Price"),
        "Prices": [v["price"] for v in vehicles],
        "SelectCarButtons": [ref(f"{GARAGE_PATH}/Selection Row/Select {i}") for i in range(n)],
        "Specs": [ref(f"{GARAGE_PATH}/Specs/{r}/Value") for r in ("Top Speed", "Acceleration", "Brakes", "Handling")],
        "TopSpeedFilled": ref(GARAGE_PATH + "/Specs/Top Speed/Fill"),
        "AccelerationFilled": ref(GARAGE_PATH + "/Specs/Acceleration/Fill"),
        "HandlingFilled": ref(GARAGE_PATH + "/Specs/Handling/Fill"),
        "BrakesFilled": ref(GARAGE_PATH + "/Specs/Brakes/Fill"),
        "TopSpeed": [v["display"]["topSpeed"] for v in vehicles],
        "Acceleration": [v["display"]["acceleration"] for v in vehicles],
        "Handling": [v["display"]["handling"] for v in vehicles],
        "Brakes": [v["display"]["brakes"] for v in vehicles],
        "TopSpeedFillAmount": [v["fill"]["topSpeed"] for v in vehicles],
        "AccelerationFillAmount": [v["fill"]["acceleration"] for v in vehicles],
        "HandlingFillAmount": [v["fill"]["handling"] for v in vehicles],
        "BrakesFillAmount": [v["fill"]["brakes"] for v in vehicles],
        "HeaderName": [v["name"] for v in vehicles],
        "NameText": [ref(GARAGE_PATH + "/Name"), ref(UPGRADE_PATH + "/Name")],
        "NotEnough": ref(CANVAS + "/Not Enough"),
        "upgradeBtn": ref(GARAGE_PATH + "/Upgrade Button"),
        "vehicleSpecs": [{
            "maxSpeed": 300, "engineTorque": 3500, "accleleration": 8.0, "weight": 1600,
            "enginePrices": v["steps"]["engine"], "chipTuningPrices": v["steps"]["chipTuning"],
            "exhaustPrices": v["steps"]["exhaust"], "bodyPrices": v["steps"]["body"],
        } for v in vehicles],
        "upgradeBar": ref(UPGRADE_PATH + "/Upgrade Bar"),
        "buyUpgradeBtn": ref(UPGRADE_PATH + "/Buy Step"),
        "buyUpgradeText": ref(UPGRADE_PATH + "/Buy Step/Price"),
        "topSpeedText": [ref(UPGRADE_PATH + "/Figures/Top Speed/Value")],
        "accelerationText": [ref(UPGRADE_PATH + "/Figures/Acceleration/Value")],
        "engineTorqueText": [ref(UPGRADE_PATH + "/Figures/Torque/Value")],
        "weightText": [ref(UPGRADE_PATH + "/Figures/Weight/Value")],
        "CarUpgradeProgress": ref(UPGRADE_PATH + "/Progress/Fill"),
    }, children=[
        obj("Backdrop", stretch(), image(BG, "garage_background")),
        obj("Stage", rect(60, 140, 1100, 560), image(CARD_DARK, "garage_stage"), children=models),
        obj("Name", rect(60, 712, 1100, 70), text(vehicles[0]["name"], 52, LIGHT, 3)),
        obj("Selection Row", rect(60, 790, 1100, 240), children=select),
        obj("Specs", rect(1200, 140, 660, 480), image(CARD, "card_frame"),
            children=[label("Header", "SPECS", 30, 14, 600, 50, 34, ACCENT, 3), *spec_rows]),
        obj("Price", rect(1200, 640, 660, 80), text("0", 48, GOLD, 4), children=[
            obj("Coin", rect(214, 0, 56, 56, (0, 0.5), (0, 0.5)), image(GOLD, "icon_coin", False))]),
        plain_button("Buy", "BUY", 1200, 740, 320, 110, ACCENT, [shop("BuyTarvo")], icon="icon_coin",
                     active=False),
        plain_button("Watch Video", "UNLOCK", 1540, 740, 320, 110, GREEN, [shop("BuyTarvoRewardedVideo")],
                     icon="icon_video", active=False),
        plain_button("Next", "SELECT", 1200, 740, 320, 110, GREEN,
                     [shop("SaveCurrent"), menu("MenuCamPos"), menu("EnableRefrence", P_MAIN)], icon="icon_check"),
        plain_button("Upgrade Button", "UPGRADE", 1540, 740, 320, 110, ACCENT,
                     [menu("EnableRefrence", P_UPGRADE), shop("SelectedUpgradeItem", 0)], icon="icon_wrench"),
        plain_button("Back", "BACK", 1540, 900, 320, 110, CARD,
                     [menu("MenuCamPos"), menu("EnableRefrence", P_MAIN)], icon="icon_back"),
    ], active=False)


def upgrade_panel(vehicles):
    n = len(vehicles)
    pictures = [obj(f"Vehicle {i}", rect(0, 0, 860, 430, (0.5, 0.5), (0.5, 0.5)),
                    image("#ffffff", f"vehicle_{i}", False), active=False) for i in range(n)]
    figures = []
    for k, (name, caption) in enumerate([("Top Speed", "TOP SPEED"), ("Acceleration", "ACCELERATION"),
                                         ("Torque", "TORQUE"), ("Weight", "WEIGHT")]):
        figures.append(obj(name, rect(30, 70 + k * 70, 800, 60), children=[
            label("Label", caption, 0, 0, 500, 60, 30, MUTED, 3),
            label("Value", "0", 500, 0, 300, 60, 36, LIGHT, 5)]))
    tabs = []
    for k, (name, caption, icon) in enumerate([("Engine", "ENGINE", "icon_engine"),
                                               ("Chip Tuning", "CHIP TUNING", "icon_chip"),
                                               ("Exhaust", "EXHAUST", "icon_exhaust"),
                                               ("Body", "BODY", "icon_body")]):
        tabs.append(obj(name, rect(k * 300, 0, 280, 150), image(CARD, "tab_frame"),
                        button(shop("SelectedUpgradeItem", k)), children=[
                            obj("Icon", rect(0, 16, 72, 72, (0.5, 0), (0.5, 0)), image(LIGHT, icon, False)),
                            label("Label", caption, 0, 96, 280, 44, 26, LIGHT)]))
    return obj("Upgrade", stretch(), children=[
        obj("Backdrop", stretch(), image(BG, "garage_background")),
        obj("Picture", rect(60, 140, 900, 480), image(CARD_DARK, "garage_stage"), children=pictures),
        obj("Name", rect(60, 632, 900, 64), text(vehicles[0]["name"], 48, LIGHT, 3)),
        obj("Figures", rect(1000, 140, 860, 370), image(CARD, "card_frame"),
            children=[label("Header", "PERFORMANCE", 30, 14, 800, 50, 34, ACCENT, 3), *figures]),
        obj("Progress", rect(1000, 530, 860, 90), children=[
            label("Label", "UPGRADE PROGRESS", 0, 0, 860, 40, 26, MUTED, 3),
            obj("Bar", rect(0, 50, 860, 28), image(TRACK, "bar_track", False)),
            obj("Fill", rect(0, 50, 860, 28), image(GOLD, "bar_fill", False, fill=0))]),
        obj("Upgrade Bar", rect(60, 820, 1180, 150), children=tabs),
        obj("Buy Step", rect(1300, 820, 560, 150), image(ACCENT, "button_round"), button(shop("BuyUpgradeVehicle")),
            children=[label("Label", "UPGRADE", 0, 14, 560, 60, 40, LIGHT),
                      obj("Price", rect(0, 80, 560, 56), text("0", 40, GOLD, 4)),
                      obj("Coin", rect(150, 80, 52, 52), image(GOLD, "icon_coin", False))]),
        plain_button("Back", "BACK", 1640, 680, 220, 90, CARD, [menu("EnableRefrence", P_GARAGE)], 30,
                     icon="icon_back"),
    ], active=False)


# ---- the other panels ----
def settings_panel():
    schemes = []
    for k, (name, caption, icon) in enumerate([("Buttons", "BUTTONS", "control_buttons"),
                                               ("Tilt", "TILT", "control_tilt"),
                                               ("Wheel", "WHEEL", "control_wheel")]):
        schemes.append(obj(name, rect(460 + k * 340, 300, 300, 240), image(CARD, "card_frame"),
                           button(menu("Controls", k)), children=[
                               obj("Icon", rect(0, 24, 130, 130, (0.5, 0), (0.5, 0)), image(LIGHT, icon, False)),
                               label("Label", caption, 0, 164, 300, 44, 30, LIGHT),
                               obj("Highlight", rect(0, 224, 300, 16), image("#ffffff", "bar_fill", False)),
                           ]))
    return obj("Settings", stretch(), children=[
        obj("Backdrop", stretch(), image(BG, "menu_background")),
        label("Header", "SETTINGS", 0, 40, 1920, 90, 60, LIGHT),
        plain_button("Back", "BACK", 40, 40, 200, 84, CARD, [menu("EnableRefrence", P_MAIN)], 30, icon="icon_back"),
        label("Controls Label", "CONTROLS", 460, 230, 1000, 56, 36, ACCENT, 3),
        *schemes,
        labelled_icon(label("Sound Label", "SOUND", 460, 580, 400, 90, 36, ACCENT, 3), "icon_sound"),
        obj("Sound Switch", rect(860, 580, 110, 90), image(CARD, "switch_frame"), button(menu("SoundToggle")),
            children=[obj("CheckMark", rect(10, 10, 90, 70), image(GREEN, "icon_check", False))]),
        *sound_settings(),
        plain_button("Rate Button", "RATE US", 460, 900, 480, 110, BLUE, [show(CANVAS + "/Rate Us")],
                     icon="icon_star"),
        plain_button("Privacy Button", "PRIVACY", 980, 900, 480, 110, CARD,
                     [menu("OpenURL", "https://trailhead.example/privacy")], icon="icon_link"),
    ], active=False)


def labelled_icon(o, icon):
    """A label with an icon just left of its text."""
    o["children"] = [obj("Icon", rect(-66, 0, 52, 52, (0, 0.5), (0, 0.5)), image(ACCENT, icon, False))]
    return o


def sound_settings():
    """The effects and music switches, the sound output choice and the two volume sliders."""
    def switch(name, op, arg, x, y):
        return obj(name, rect(x, y, 110, 90), image(CARD, "switch_frame"), button(call("_audioClips." + op, arg, AUDIO)),
                   children=[obj("On", rect(10, 10, 90, 70), image(GREEN, "icon_check", False))])

    def slider(name, op, x, y, value):
        return obj(name, rect(x, y, 480, 50), {"type": "Slider", "value": value,
                                                "onValueChanged": [call("_audioClips." + op, None, AUDIO)]})
    base = PANELS + "/Settings/"
    return [
        label("Effects Label", "EFFECTS", 1010, 580, 300, 90, 36, ACCENT, 3),
        switch("Effects Switch", "SoundController", None, 1350, 580),
        labelled_icon(label("Music Label", "MUSIC", 460, 690, 400, 90, 36, ACCENT, 3), "icon_music"),
        switch("Music Switch", "MusicController", 0, 860, 690),
        label("Output Label", "OUTPUT", 1010, 690, 300, 90, 36, ACCENT, 3),
        obj("Sound Output", rect(1250, 700, 210, 70), image(LIGHT), {"type": "Dropdown", "options": ["ON", "OFF"]}),
        label("Effects Volume Label", "EFFECTS VOLUME", 460, 790, 480, 40, 26, MUTED, 3),
        slider("Effects Volume", "setVolume", 460, 830, 0.8),
        label("Music Volume Label", "MUSIC VOLUME", 980, 790, 480, 40, 26, MUTED, 3),
        slider("Music Volume", "setMusic", 980, 830, 0.5),
    ]


def menu_audio():
    """The effects player (its own source is the effects channel) with the music channel."""
    base = PANELS + "/Settings/"
    return obj(AUDIO, {"type": "AudioSource", "volume": 0.8}, {
        "type": "_audioClips",
        "_Source": ref(AUDIO),
        "_Clips": ["click", "back", "coin", "opponent_found", "star"],
        "AS_Sound": ref(AUDIO),
        "AS_Music": ref(AUDIO + "/Music"),
        "volumeSlider": ref(base + "Effects Volume"),
        "musicSlider": ref(base + "Music Volume"),
        "soundOnMark": ref(base + "Effects Switch/On"),
        "musicOnMark": ref(base + "Music Switch/On"),
        "clickClip": 0,
    }, {"type": "SoundControl", "soundDropdown": ref(base + "Sound Output")}, children=[
        obj("Music", {"type": "AudioSource", "clip": "music_menu", "volume": 0.5, "loop": True, "playOnAwake": True}),
    ])


# ---- versus matchmaking (the racing part) ----
VERSUS = PANELS + "/Versus"
FLAGS = ["America", "Pakistan", "India", "Canada", "UAE", "Russia", "France", "Iraq", "Malaysia", "Brazil",
         "Turkey"]
VERSUS_AVATARS = [f"avatar_{i}" for i in range(6)]
RANKS = 8
# Opponent names by country list (the lists' field names are the matchmaking screen's).
OPPONENT_NAMES = {
    "USA": ["Jake_Turbo", "Mason77", "Tyler.R", "BigRig_Bob", "Ava_Speed", "Cody Nitro"],
    "PAK": ["Ali_Racer", "Hamza.K", "Usman99", "Bilal Drift", "Zain_X", "Ayesha.R"],
    "IND": ["Arjun_V8", "Rohan.S", "Vikram77", "Priya_Fast", "Kabir.D", "Ishaan"],
    "Canada": ["Liam_North", "Noah.B", "Maple_Max", "Ethan.K", "Chloe_Revs", "Owen44"],
    "Saudia": ["Omar_Dunes", "Khalid.F", "Faisal_GT", "Saeed77", "Yousef.R", "Noor_Speed"],
    "Russia": ["Ivan_Boost", "Dmitri.K", "Sasha_V", "Nikolai88", "Olga.R", "Maxim_T"],
    "France": ["Louis_Vite", "Hugo.M", "Lea_Turbo", "Jules75", "Theo.R", "Camille_G"],
    "Iraq": ["Haider_GT", "Mustafa.A", "Ammar_77", "Zaid.K", "Rana_Speed", "Karim.H"],
    "Malayasia": ["Amir_Laju", "Hafiz.R", "Siti_Drift", "Farid88", "Irfan.Z", "Aiman_GT"],
    "Brazil": ["Joao_Veloz", "Pedro.S", "Lucas_V8", "Rafa99", "Bia.Turbo", "Thiago.M"],
    "Turkey": ["Emre_Hiz", "Burak.K", "Can_Turbo", "Mert06", "Elif.R", "Kerem_GT"],
}


def versus_panel():
    # The matchmaking screen (menu panel 5) and its controller.
    mm = {
        "type": "MatchMaking",
        "Flag": FLAGS, "Avatar": VERSUS_AVATARS, "Images": VERSUS_AVATARS,
        **OPPONENT_NAMES,
        "OpponentRankBar": [ref(f"{VERSUS}/Opponent/Ranks/Rank {i}") for i in range(RANKS)],
        "Rank": [f"rank_{i}" for i in range(RANKS)],
        "Flagopponent": ref(f"{VERSUS}/Opponent/Flag"),
        "OpponentImage": ref(f"{VERSUS}/Opponent/Picture"),
        "OpponentAvatar": ref(f"{VERSUS}/Opponent/Avatar"),
        "FlagPlayer": ref(f"{VERSUS}/Player/Flag"),
        "AvatarPlayer": ref(f"{VERSUS}/Player/Avatar"),
        "OpponentName": ref(f"{VERSUS}/Opponent/Name"),
        "PlayerName": ref(f"{VERSUS}/Player/Name"),
        "WaitingText": ref(f"{VERSUS}/Waiting"),
        "Getname": ref(f"{VERSUS}/Profile/Name Input"),
        "Showname": ref(f"{VERSUS}/Profile/Shown Name"),
        "FlagDropDown": ref(f"{VERSUS}/Profile/Flags"),
        "AvatarDropDown": ref(f"{VERSUS}/Profile/Avatars"),
        "FlagButton": ref(f"{VERSUS}/Profile/Flag Button"),
        "AvatarButton": ref(f"{VERSUS}/Profile/Avatar Button"),
        "PlayerFlag": ref(f"{VERSUS}/Profile/Flag Button"),
        "PlayerAvatar": ref(f"{VERSUS}/Profile/Avatar Button"),
        "ProfilePanel": ref(f"{VERSUS}/Profile"),
    }

    def mmc(op, arg=None):
        return call("MatchMaking." + op, arg, VERSUS)

    ranks = [obj(f"Rank {i}", rect(0, 0, 90, 90, (0.5, 0), (0.5, 0)), image("#ffffff", f"rank_{i}", False),
                 active=i == 0) for i in range(RANKS)]
    flags = [obj(f, rect(20 + (i % 4) * 110, 20 + (i // 4) * 80, 96, 64), image("#ffffff", f),
                 button(mmc("SelectedFlagImage"))) for i, f in enumerate(FLAGS)]
    avatars = [obj(a, rect(20 + (i % 3) * 140, 20 + (i // 3) * 140, 120, 120), image("#ffffff", a),
                   button(mmc("SelectedAvatarImage"))) for i, a in enumerate(VERSUS_AVATARS)]
    profile = obj("Profile", stretch(), image(SHADE), {"type": "ActiveSwitch"}, children=[
        obj("Box", rect(0, 0, 1100, 760, (0.5, 0.5)), image(PANEL, "dialog_frame")),
        label("Title", "VERSUS PROFILE", 0, 180, 1920, 80, 52, LIGHT),
        obj("Shown Name", rect(560, 290, 800, 70), text("", 44, GOLD, 4)),
        obj("Name Input", rect(660, 380, 600, 90), image("#e8ecf2", "input_frame"),
            {"type": "InputField", "characterLimit": 16}, active=False),
        plain_button("Edit", "EDIT NAME", 660, 490, 290, 90, BLUE, [mmc("EditStats")], 30),
        obj("Flag Button", rect(990, 490, 120, 80), image("#ffffff", "America"), button(mmc("DropDownFlags", True))),
        obj("Avatar Button", rect(1140, 480, 110, 110), image("#ffffff", "avatar_0"),
            button(mmc("DropDownAvatar", True))),
        obj("Flags", rect(480, 600, 460, 260), image(CARD_DARK), children=flags, active=False),
        obj("Avatars", rect(980, 600, 440, 300), image(CARD_DARK), children=avatars, active=False),
        plain_button("Save", "SAVE", 660, 880, 290, 90, GREEN, [mmc("UpdateName")], 32),
        plain_button("Back", "BACK", 970, 880, 290, 90, CARD, [mmc("ProfileBack")], 32),
    ], active=False)
    return obj("Versus", stretch(), mm, children=[
        obj("Backdrop", stretch(), image(BG, "versus_background")),
        label("Header", "FINDING AN OPPONENT", 0, 60, 1920, 90, 60, LIGHT),
        obj("Player", rect(260, 260, 520, 560), image(CARD, "card_frame"), children=[
            obj("Avatar", rect(0, 40, 280, 280, (0.5, 0), (0.5, 0)), image("#ffffff", "avatar_0")),
            obj("Flag", rect(0, 340, 120, 80, (0.5, 0), (0.5, 0)), image("#ffffff", "America")),
            label("Name", "YOU", 0, 440, 520, 70, 40, LIGHT)]),
        label("VS", "VS", 0, 480, 300, 120, 96, ACCENT, 4, (0.5, 0)),
        obj("Opponent", rect(1140, 260, 520, 560), image(CARD, "card_frame"), children=[
            obj("Avatar", rect(0, 40, 280, 280, (0.5, 0), (0.5, 0)), image("#ffffff", "avatar_1")),
            obj("Picture", rect(-190, 40, 100, 100, (0.5, 0), (0.5, 0)), image("#ffffff", "avatar_2")),
            obj("Flag", rect(0, 340, 120, 80, (0.5, 0), (0.5, 0)), image("#ffffff", "Canada")),
            obj("Ranks", rect(190, 40, 90, 90, (0.5, 0), (0.5, 0)), children=ranks),
            label("Name", "SEARCHING...", 0, 440, 520, 70, 40, LIGHT)]),
        label("Waiting", "SEARCHING FOR A DRIVER...", 0, 900, 1920, 70, 40, MUTED),
        plain_button("Profile Button", "PROFILE", 1640, 40, 240, 84, CARD, [show(VERSUS + "/Profile")], 30),
        profile,
    ], active=False)


def exit_panel():
    return obj("Exit", stretch(), image(SHADE), children=[
        obj("Box", rect(0, 0, 900, 460, (0.5, 0.5)), image(PANEL, "dialog_frame"), children=[
            label("Question", "LEAVE THE GAME?", 0, 60, 900, 80, 52, LIGHT),
            label("Note", "Your progress is saved.", 0, 150, 900, 50, 30, MUTED),
            plain_button("Yes", "EXIT", 60, 270, 240, 110, RED, [menu("Exit")]),
            plain_button("Rate", "RATE US", 330, 270, 240, 110, BLUE, [show(CANVAS + "/Rate Prompt")]),
            plain_button("No", "STAY", 600, 270, 240, 110, GREEN, [menu("EnableRefrence", P_MAIN)]),
        ])], active=False)


def loading_panel():
    return obj("Loading", stretch(), children=[
        obj("Backdrop", stretch(), image(BG, "loading_background")),
        obj("Art", rect(0, -60, 1200, 600, (0.5, 0.5)), image(CARD_DARK, "loading_art", False)),
        label("Caption", "LOADING...", 0, -180, 1920, 90, 60, LIGHT, 4, (0.5, 1)),
        label("Tip", "Tip: hitting an obstacle four times fails a parking level.", 0, -100, 1920, 50, 30,
              MUTED, 4, (0.5, 1)),
    ], active=False)


def shop_panel():
    def offer(name, x, title, note, caption, color, calls, icon):
        return obj(name, rect(x, 260, 700, 560), image(CARD, "card_frame"), children=[
            obj("Icon", rect(0, 50, 200, 200, (0.5, 0), (0.5, 0)),
                image(ENERGY if icon == "icon_energy" else GOLD, icon, False)),
            label("Title", title, 0, 280, 700, 70, 48, LIGHT),
            label("Note", note, 0, 350, 700, 50, 28, MUTED),
            plain_button("Button", caption, 150, 420, 400, 110, color, calls, 34)])
    return obj("Shop", stretch(), children=[
        obj("Backdrop", stretch(), image(BG, "menu_background")),
        label("Header", "COINS & ENERGY", 0, 40, 1920, 90, 60, LIGHT),
        plain_button("Back", "BACK", 40, 40, 200, 84, CARD, [menu("EnableRefrence", P_MAIN)], 30, icon="icon_back"),
        offer("Energy Offer", 180, "+1 ENERGY", "Refills by itself over time.", "5000",
              ACCENT, [menu("BuyEnergyByCoins")], "icon_energy"),
        offer("Coins Offer", 1040, "+1000 COINS", "Watch a short video.", "FREE",
              GREEN, [menu("EarnFreeCoins")], "icon_coin_pile"),
    ], active=False)


AVATARS = 6


def profile_panel():
    avatars = [obj(f"Avatar {i}", rect(1000 + (i % 3) * 230, 260 + (i // 3) * 230, 200, 200),
                   image("#ffffff", f"avatar_{i}"), button(call("ProfileHandler.SetProfileImage", i)))
               for i in range(AVATARS)]
    return obj("Profile", stretch(), children=[
        obj("Backdrop", stretch(), image(BG, "menu_background")),
        label("Header", "PROFILE", 0, 40, 1920, 90, 60, LIGHT),
        plain_button("Back", "BACK", 40, 40, 200, 84, CARD, [menu("EnableRefrence", P_MAIN)], 30, icon="icon_back"),
        obj("Photo", rect(260, 260, 420, 420), image("#ffffff", "avatar_0")),
        obj("Name", rect(160, 700, 620, 70), text("", 44, LIGHT, 4)),
        obj("Name Input", rect(160, 800, 620, 96), image("#e8ecf2", "input_frame"),
            {"type": "InputField", "characterLimit": 16}),
        plain_button("Confirm", "SAVE NAME", 160, 920, 620, 100, GREEN, [call("ProfileHandler.SetUsername")], 34),
        label("Avatars Label", "CHOOSE AN AVATAR", 1000, 190, 700, 56, 34, ACCENT, 3),
        *avatars,
    ], active=False)


def profile_bar():
    return obj("Profile Bar", rect(0, 0, 1920, 110), image(PANEL, "bar_background"), children=[
        obj("Avatar", rect(24, 15, 80, 80), image("#ffffff", "avatar_0"), button(menu("ActiveProfile"))),
        obj("User Name", rect(120, 12, 380, 44), text("", 32, LIGHT, 3)),
        obj("Versus Name", rect(120, 58, 300, 40), text("", 26, MUTED, 3)),
        obj("Flag", rect(430, 62, 54, 36), image("#ffffff", "flag_none")),
        obj("Energy", rect(900, 20, 560, 70), image(TRACK, "pill_frame"), children=[
            obj("Icon", rect(10, 5, 60, 60), image(ENERGY, "icon_energy", False)),
            obj("Value", rect(80, 0, 120, 70), text("0", 36, LIGHT, 3)),
            obj("Countdown", rect(200, 0, 260, 70), text("00:00:00", 30, MUTED, 4)),
            obj("Add", rect(480, 5, 70, 60), image(GREEN, "button_round"), button(menu("EnableRefrence", P_SHOP)),
                children=[obj("Label", stretch(), text("+", 44, LIGHT, 4))]),
        ]),
        obj("Coins", rect(1490, 20, 320, 70), image(TRACK, "pill_frame"), children=[
            obj("Icon", rect(10, 5, 60, 60), image(GOLD, "icon_coin", False)),
            obj("Value", rect(80, 0, 160, 70), text("0", 36, LIGHT, 3)),
            obj("Add", rect(240, 5, 70, 60), image(GREEN, "button_round"), button(menu("EnableRefrence", P_SHOP)),
                children=[obj("Label", stretch(), text("+", 44, LIGHT, 4))]),
        ]),
        obj("Settings", rect(1830, 20, 70, 70), image(CARD, "icon_gear"), button(menu("EnableRefrence", P_SETTINGS))),
    ])


def stars_row(prefix, op, target):
    stars = []
    for i in range(5):
        stars.append(obj(f"Star {i + 1}", rect(60 + i * 140, 170, 120, 120), image(TRACK, "star_empty"),
                         button(call(op, i, target)), children=[
                             obj("Filled", stretch(), image(GOLD, "star_full", False), active=False)]))
    return stars


def rate_us():
    path = CANVAS + "/Rate Us"
    return dialog("Rate Us", 820, 620, [
        label("Title", "ENJOYING TRAILHEAD?", 0, 50, 820, 80, 46, LIGHT),
        *stars_row("Rate", "MenuHandler.RateUsStars", MENU),
        obj("Message", rect(0, 320, 820, 60), text("Tap a star to rate the game.", 32, MUTED, 4)),
        obj("Rate Button", rect(210, 420, 400, 110), image(ACCENT, "button_round"), button(interactable=False),
            children=[obj("Label", stretch(), text("OK", 36, LIGHT, 4))]),
        plain_button("Close", "X", 720, 20, 80, 80, CARD, [hide(path)], 40),
    ])


def rate_prompt():
    path = CANVAS + "/Rate Prompt"
    box = dialog("Rate Prompt", 820, 620, [
        label("Title", "HOW DO YOU LIKE IT?", 0, 50, 820, 80, 46, LIGHT),
        *stars_row("Prompt", "RateUsHandler.ClickedStarIndex", path),
        plain_button("Back Button", "MAYBE LATER", 210, 420, 400, 110, CARD, [call("RateUsHandler.Close", None, path)]),
        plain_button("Store Button", "RATE NOW", 210, 420, 400, 110, ACCENT,
                     [call("RateUsHandler.RateUSDone", None, path)], active=False),
    ], components=[{
        "type": "RateUsHandler",
        "StarsArray": [ref(f"{path}/Box/Star {i + 1}/Filled") for i in range(5)],
        "BackButton": ref(path + "/Box/Back Button"),
        "RateUsButton": ref(path + "/Box/Store Button"),
        "storeLinkPrefix": "https://store.example/apps/",
    }])
    return box


def overlays():
    not_enough = dialog("Not Enough", 820, 480, [
        obj("Icon", rect(0, 40, 120, 120, (0.5, 0), (0.5, 0)), image(GOLD, "icon_coin_pile", False)),
        label("Title", "NOT ENOUGH COINS", 0, 170, 820, 70, 46, LIGHT),
        label("Note", "Win levels or watch a video for free coins.", 0, 240, 820, 50, 28, MUTED),
        plain_button("Get Coins", "GET COINS", 60, 330, 330, 110, GREEN,
                     [hide(CANVAS + "/Not Enough"), menu("EnableRefrence", P_SHOP)], 32),
        plain_button("OK", "OK", 430, 330, 330, 110, CARD, [hide(CANVAS + "/Not Enough")], 32),
    ])
    more_games = dialog("More Games", 1200, 700, [
        label("Title", "MORE GAMES", 0, 40, 1200, 80, 52, LIGHT),
        *[obj(f"Tile {i + 1}", rect(60 + i * 370, 160, 340, 400), image(CARD, f"promo_{i + 1}")) for i in range(3)],
        plain_button("Close", "X", 1100, 20, 80, 80, CARD, [menu("CloseMoreGamesPanel")], 40),
    ])
    indication = dialog("Indication", 900, 420, [
        label("Title", "TIP", 0, 40, 900, 70, 48, ACCENT),
        label("Message", "Win levels to earn coins and open the next modes.", 0, 140, 900, 60, 32, LIGHT),
        plain_button("OK", "GOT IT", 300, 260, 300, 110, GREEN, [menu("CloseIndicationPannel")], 32),
    ])
    cover = obj("Loading Ad Cover", rect(0, 0, 1920, 90, (0, 1), (0, 1)), image("#000000aa", "", False), children=[
        obj("Label", stretch(), text("LOADING...", 30, MUTED, 4))])
    return [rate_us(), rate_prompt(), not_enough, more_games, indication, cover]


def menu_handler():
    def lv(field_panel, levels):
        name = PANEL_NAMES[field_panel]
        if field_panel == P_PARKING:
            base = f"{PANELS}/{name}/Viewport/Track/Parking Slider"
        else:
            base = f"{PANELS}/{name}/Grid"
        return [ref(f"{base}/Level {k}") for k in range(1, levels + 1)]

    def unlock_btn(panel):
        return ref(f"{PANELS}/{PANEL_NAMES[panel]}/Unlock All Levels")

    h = {
        "type": "MenuHandler",
        "Refrence": [ref(f"{PANELS}/{PANEL_NAMES[i]}") for i in range(16)],
        "profilePanel": ref(CANVAS + "/Profile Bar"),
        "moregamePannel": ref(CANVAS + "/More Games"),
        "indicationPannel": ref(CANVAS + "/Indication"),
        "loadingAdScreen": ref(CANVAS + "/Loading Ad Cover"),
        "SelectedImg": SELECTED_IMG,
        "CompletedImg": COMPLETED_IMG,
        "CashTexts": [ref(CANVAS + "/Profile Bar/Coins/Value")],
        "_Camera": ref("Menu Camera"),
        "rotationPos": [3.5, 1.2, -4.0],
        "menuCanvas": ref(CANVAS),
        "menuCam": ref("Race Camera"),
        "scrollRect": ref(PANELS + "/Main/Mode Scroller"),
        "contentPanel": ref(MODES_PATH),
        "parkingSlider": ref(PANELS + "/Parking Levels/Viewport/Track/Parking Slider"),
        "shopMenuReference": ref(GARAGE_PATH),
        "ControlButtons": [ref(f"{PANELS}/Settings/{n}") for n in ("Buttons", "Tilt", "Wheel")],
        "flagProfile": ref(CANVAS + "/Profile Bar/Flag"),
        "nameProfile": ref(CANVAS + "/Profile Bar/Versus Name"),
        "Stars": [ref(f"{CANVAS}/Rate Us/Box/Star {i + 1}/Filled") for i in range(5)],
        "RateUsPanel": ref(CANVAS + "/Rate Us"),
        "RateUsButton": ref(CANVAS + "/Rate Us/Box/Rate Button"),
        "RateUsText": ref(CANVAS + "/Rate Us/Box/Message"),
        "RateUsButtonText": ref(CANVAS + "/Rate Us/Box/Rate Button/Label"),
        "CheckMark": ref(PANELS + "/Settings/Sound Switch/CheckMark"),
        "storePageUrl": "https://store.example/apps/trailhead",
    }
    for panel in (P_PARKING, P_OFFROAD, P_TROLLY, P_TIME, P_URBAN, P_CITY):
        levels = PANEL_LEVELS[panel]
        buttons_field, unlock_field, _ = GRID_FIELDS[panel]
        h[buttons_field] = lv(panel, levels)
        h[unlock_field] = unlock_btn(panel)
    for title, ident, index, grid, levels, lock_field, unlock_op in MODES:
        if ident in COUNTER_FIELD:
            h[COUNTER_FIELD[ident]] = ref(card_path(ident) + "/Level Counter")
        if lock_field:
            h[lock_field] = ref(card_path(ident) + "/Lock")
    return h


def build():
    garage = json.loads(GARAGE.read_text())
    vehicles = garage["vehicles"]
    panels = {
        P_MAIN: main_panel(),
        P_GARAGE: garage_panel(vehicles, garage["selectedSprite"], garage["unselectedSprite"]),
        P_SETTINGS: settings_panel(),
        P_PARKING: grid_panel(P_PARKING, "PARKING", PANEL_LEVELS[P_PARKING]),
        P_OFFROAD: grid_panel(P_OFFROAD, "OFF-ROAD", PANEL_LEVELS[P_OFFROAD]),
        P_VERSUS: versus_panel(),
        P_EXIT: exit_panel(),
        P_URBAN: grid_panel(P_URBAN, "URBAN PARKING", PANEL_LEVELS[P_URBAN]),
        P_LOADING: loading_panel(),
        P_SHOP: shop_panel(),
        P_PROFILE: profile_panel(),
        P_UPGRADE: upgrade_panel(vehicles),
        P_TROLLY: grid_panel(P_TROLLY, "TROLLEY", PANEL_LEVELS[P_TROLLY]),
        P_TIME: grid_panel(P_TIME, "TIMED PARKING", PANEL_LEVELS[P_TIME]),
        P_RACING: grid_panel(P_RACING, "DRAG RACE", PANEL_LEVELS[P_RACING], always_open=True),
        P_CITY: grid_panel(P_CITY, "CITY DRIVING", PANEL_LEVELS[P_CITY]),
    }
    canvas = obj(CANVAS, {"type": "Canvas", "referenceResolution": [1920, 1080]}, stretch(), children=[
        obj("Background", stretch(), image(BG, "menu_background")),
        obj("Panels", stretch(), children=[panels[i] for i in range(16)]),
        profile_bar(),
        *overlays(),
    ])
    scene = {
        "name": "MainMenu",
        "objects": [
            obj("Menu Camera", {"type": "Camera", "fieldOfView": 50}),
            obj("Race Camera", {"type": "Camera", "depth": 1}, active=False),
            obj("EventSystem", {"type": "EventSystem"}),
            menu_audio(),
            obj(MENU, menu_handler(), {
                "type": "EnergyManager",
                "energyText": ref(CANVAS + "/Profile Bar/Energy/Value"),
                "timerText": [ref(CANVAS + "/Profile Bar/Energy/Countdown")],
                "maxEnergy": 100,
                "maxTimeToWait": 300000,
            }, {
                "type": "ProfileHandler",
                "MainProfilePhoto": ref(CANVAS + "/Profile Bar/Avatar"),
                "ProfilePhoto": ref(PANELS + "/Profile/Photo"),
                "MainProfileText": ref(CANVAS + "/Profile Bar/User Name"),
                "ProfileText": ref(PANELS + "/Profile/Name"),
                "inputfield": ref(PANELS + "/Profile/Name Input"),
                "Avatars": [ref(f"{PANELS}/Profile/Avatar {i}") for i in range(AVATARS)],
            }),
            canvas,
        ],
    }
    return scene


def dump(v, indent=0, width=120):
    """JSON with every value that fits on one line kept on one line."""
    flat = json.dumps(v, separators=(", ", ": "))
    if len(flat) <= width or not isinstance(v, (dict, list)) or not v:
        return flat
    pad = " " * (indent + 2)
    if isinstance(v, list):
        items = [pad + dump(x, indent + 2, width) for x in v]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(k) + ": " + dump(x, indent + 2, width)
             for k, x in v.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def main():
    OUT.write_text(dump(build()) + "\n")
    print(f"wrote {OUT.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
