#!/usr/bin/env python3
"""Writes content/scenes/menu.json, the main menu scene ("MainMenu", build index 1).

The vehicles of the garage (names, prices, display specs, upgrade step prices) come from
content/garage/vehicles.json; the layout is laid out here on the 1920x1080 reference canvas
(y down, canvas units). Run from anywhere:

    python3 tools/gen_menu_scene.py
"""
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tools" / "levelgen"))
from nodes import (ACCENT, BLUE, CARD, EFFECT_CLIPS, ENERGY, GOLD, GREEN, LIGHT, MUTED, NAVY, RED, SHADE,  # noqa: E402
                   SLATE, image_comp, is_bold)
GARAGE = ROOT / "content" / "garage" / "vehicles.json"
OUT = ROOT / "content" / "scenes" / "menu.json"

# ---- look (the shared colour tokens are in tools/levelgen/nodes.py) ----
BG = NAVY
PANEL = SLATE
CARD_DARK = "#222b3a"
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


# ---- layout ----
# The canvas expands: it scales so the whole 1920x1080 reference fits on the screen, and the
# spare room (the sides of a wide phone, the top and bottom of a 4:3 screen) goes where each
# widget's anchor sends it. Widgets are written at their place on the reference layout and held
# to the corner, edge or centre of the screen they belong to (`at`).
REF_W, REF_H = 1920, 1080
ANCHORS = {"tl": (0, 0), "t": (0.5, 0), "tr": (1, 0), "l": (0, 0.5), "c": (0.5, 0.5), "r": (1, 0.5),
           "bl": (0, 1), "b": (0.5, 1), "br": (1, 1)}
# The ad network draws its banner (320 x 50) in the top-right corner of the screen, and the
# medium rectangle (300 x 250) right under it, both in units of this canvas. No control goes in
# that corner: the top bar's right-hand controls end AD_W short of the edge, and nothing of a
# panel reaches above AD_H inside the AD_W strip at the right.
AD_W, AD_H = 340, 310


# ---- building blocks ----
def rect(x, y, w, h, anchor=(0, 0), pivot=None):
    """A widget at (x, y) from its anchor point in the parent, of size w x h."""
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot if pivot is not None else anchor),
            "anchoredPosition": [x, y], "sizeDelta": [w, h]}


def at(x, y, w, h, where="tl", parent=(REF_W, REF_H)):
    """A widget whose top-left corner is at (x, y) on the reference layout of its parent (the whole
    screen unless told), held to the `where` anchor of that parent."""
    ax, ay = ANCHORS[where]
    return rect(x + ax * w - ax * parent[0], y + ay * h - ay * parent[1], w, h, (ax, ay))


def band(y, h, where="t", left=0, right=0):
    """A widget across the whole width (less `left` and `right`), its top at y on the reference
    layout, held to the top, middle ("c") or bottom of the screen."""
    ay = {"t": 0, "c": 0.5, "b": 1}[where]
    return {"type": "RectTransform", "anchorMin": [0, ay], "anchorMax": [1, ay], "pivot": [0, ay],
            "anchoredPosition": [left, y + ay * h - ay * REF_H], "sizeDelta": [-(left + right), h]}


def widening(x, y, w, h):
    """A widget at (x, y, w, h) on the reference layout, held to the middle height, whose left
    and right edges keep their distances from the screen's sides: it grows on wider screens."""
    return {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "pivot": [0, 0.5],
            "anchoredPosition": [x, y + h / 2 - REF_H / 2], "sizeDelta": [-(REF_W - w), h]}


def stretch(inset=0):
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [0, 0], "sizeDelta": [-2 * inset, -2 * inset]}


# Pictures that carry their own colours: drawn untinted whatever colour the widget names.
PICTURES = {"menu_background", "garage_background", "garage_stage", "loading_background", "loading_art",
            "versus_background", "level_open", "level_done", "level_locked", "garage_select_on",
            "garage_select_off", "flag_none", "promo_1", "promo_2", "promo_3"}
def image(color="#ffffff", sprite="", raycast=True, fill=None):
    return image_comp("#ffffff" if sprite in PICTURES else color, sprite, raycast, fill)


def text(s, size=32, color=LIGHT, align=4, enabled=True, bold=None):
    c = {"type": "Text", "text": s, "fontSize": size, "color": color, "alignment": align}
    if bold if bold is not None else is_bold(s, size):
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


def label(name, s, x, y, w, h, size=32, color=LIGHT, align=4, anchor=(0, 0), where=None):
    place = at(x, y, w, h, where) if where else rect(x, y, w, h, anchor)
    return obj(name, place, text(s, size, color, align))


def header(name, s, y, h, size, color=LIGHT):
    """A title across the screen, held to the top."""
    return obj(name, band(y, h), text(s, size, color, 4))


ESCAPE = {"type": "EscapeButton"}  # Escape (the phone's back key) presses this button


def plain_button(name, caption, x, y, w, h, color, calls, size=34, anchor=(0, 0), icon=None,
                 active=True, extra=(), stacked=False, where=None, escape=False):
    """A button with a caption, and an icon at its left (or above the caption when stacked);
    `escape`: the one Escape presses while it is on screen (the panel's Back, a dialog's Close)."""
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
    place = at(x, y, w, h, where) if where else rect(x, y, w, h, anchor)
    comps = [place, image(color, "button_round"), button(*calls)] + ([ESCAPE] if escape else [])
    return obj(name, *comps, children=kids, active=active)


def back_button(target_panel):
    """The back button of a full-screen panel, in its top-left corner."""
    return plain_button("Back", "BACK", 40, 40, 200, 84, CARD, [menu("EnableRefrence", target_panel)], 30,
                        icon="icon_back", where="tl", escape=True)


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
# The menu controller's per-mode names (the rows' "menu"): by mode identifier.
MENU_NAMES = {m["identifier"]: m["menu"] for m in MODE_ROWS if m["menu"]}


# ---- main panel: the mode cards ----
def card(title, ident, index, grid):
    """A mode card: its title, button object name (the mode identifier), mode index, grid panel,
    levels, and the lock field and unlock operation of the mode table's row (None: never
    locked)."""
    names = MENU_NAMES.get(ident) or {}
    return (title, ident, index, grid, LEVELS[ident], names.get("lock") or None, names.get("unlockOp") or None)


MODES = [
    card("PARKING", "Parking", 0, P_PARKING),
    card("CITY DRIVING", "CityDrivingSignals", 1, P_CITY),
    card("OFF-ROAD", "OffRoad", 2, P_OFFROAD),
    card("TROLLEY", "TrollyMode", 3, P_TROLLY),
    card("TIMED PARKING", "TimeModeParking", 4, P_TIME),
    card("URBAN PARKING", "UrbanModeParking", 5, P_URBAN),
    card("DRAG RACE", "Racing", None, P_RACING),
    card("FREE DRIVE", "FreeDrive", 6, None),
]
COUNTER_FIELD = {ident: names["counter"] for ident, names in MENU_NAMES.items()}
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
        # The shade covers the picture, so the mode's name stays readable under it, and the
        # two ways to open the mode sit where the level counter goes once it is open.
        kids.append(obj("Lock", rect(0, 0, CARD_W, 384), image(SHADE), children=[
            obj("Padlock", rect(0, 90, 130, 130, (0.5, 0), (0.5, 0)), image(LIGHT, "icon_lock", False)),
            label("Caption", "LOCKED", 0, 240, CARD_W, 50, 32, LIGHT),
            plain_button("Coins Button", "15000", 14, 446, 152, 80, ACCENT, [menu(unlock_op, 0)], 22,
                         icon="icon_coin"),
            plain_button("Video Button", "FREE", 174, 446, 152, 80, GREEN, [menu(unlock_op, 1)], 26,
                         icon="icon_video"),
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
    return obj(ident + " Card", rect(40 + i * (CARD_W + CARD_GAP), 0, CARD_W, CARD_H),
               image(CARD, "card_frame"), coming_soon, children=kids)


def main_panel():
    content_w = 40 + len(MODES) * (CARD_W + CARD_GAP)
    cards = [mode_card(i, *m) for i, m in enumerate(MODES)]
    bottom = [
        ("Garage Button", "GARAGE", ACCENT, [menu("StoreCamPos"), menu("EnableRefrence", P_GARAGE)],
         "icon_garage"),
        ("Shop Button", "SHOP", GREEN, [menu("EnableRefrence", P_SHOP)], "icon_coin"),
        ("Settings Button", "SETTINGS", CARD, [menu("EnableRefrence", P_SETTINGS)], "icon_gear"),
        ("More Games Button", "MORE GAMES", BLUE, [menu("MoreGamesButton")], "icon_more"),
        ("Exit Button", "EXIT", RED, [menu("ExitButton")], "icon_exit"),
    ]
    # On the main panel Escape (the phone's back key) asks whether to leave, as EXIT does.
    # The bottom row, centred along the bottom edge.
    step, width = 364, 340
    left = (REF_W - (len(bottom) * step - (step - width))) // 2
    row = [plain_button(n, c, left + k * step, 910, width, 110, col, calls, 32, icon=ic, where="b",
                        escape=n == "Exit Button")
           for k, (n, c, col, calls, ic) in enumerate(bottom)]
    # The mode row spans the screen's width at its middle height, clear of the ad corner above
    # it; a drag or the wheel moves it, a bar under the cards and shaded edges show it does.
    scroller = {"type": "ScrollRect", "content": ref(MODES_PATH), "horizontal": True, "vertical": False,
                "scrollSensitivity": 160, "showScrollbar": True, "scrollbarColor": ACCENT, "fadeColor": BG}
    return obj("Main", stretch(), children=[
        label("Title", "TRAILHEAD", 60, 130, 900, 90, 72, LIGHT, 3, where="tl"),
        label("Subtitle", "OFF-ROAD DRIVING & PARKING", 64, 214, 900, 40, 28, ACCENT, 3, where="tl"),
        # A promotion icon, right of the title and clear of the ad corner.
        obj("Promotion Icon", at(1440, 110, 110, 130, "t"), image(CARD, "promo_2"),
            button(call("CrossPromitionAD.OnClick", None, PANELS + "/Main/Promotion Icon")),
            {"type": "CrossPromitionAD", "fields": {"type": 0}, "screenName": 0, "defaultSprite": "promo_2",
             "defaultURL": PROMO_LINKS[1]},
            children=[label("Caption", "NEW GAME", -20, 136, 150, 32, 22, ACCENT)]),
        obj("Mode Scroller", band(AD_H, 580, "c"), image("#00000000"), scroller,
            children=[obj("Modes", rect(0, 0, content_w, 560), children=cards)]),
        *row,
    ])


# ---- level grids ----
# panel: (buttons field, unlock-all field, level operation), from the mode table's rows; the drag
# race's grid has no fields of its own.
GRID_FIELDS = {m["gridPanel"]: (m["menu"]["buttons"], m["menu"]["unlockAllButton"], m["menu"]["levelOp"])
               for m in MODE_ROWS if m["menu"]}
GRID_FIELDS[P_RACING] = (None, None, "Mode3_Level")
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
        header("Header", title, 40, 90, 60),
        header("Hint", "CHOOSE A LEVEL", 128, 40, 28, MUTED),
        back_button(P_MAIN),
    ]
    # The first level of a mode is always playable: its button is authored open, so it stays
    # pressable once the grid draws it completed.
    buttons = [level_button(k, op, always_open or k == 1) for k in range(1, levels + 1)]
    if panel == P_PARKING:
        # Three rows filled column by column in a view that scrolls sideways, so the slide the
        # menu gives it towards the player's progress (x - 30 units a completed level) keeps the
        # current level's column in view.
        rows = 3
        for i, b in enumerate(buttons):
            place(b, i // rows * PARKING_STEP, i % rows * LEVEL_STEP)
        cols = (levels + rows - 1) // rows
        strip_w = cols * PARKING_STEP - (PARKING_STEP - LEVEL_SIZE)
        height = rows * LEVEL_STEP - (LEVEL_STEP - LEVEL_SIZE)
        kids.append(obj("Viewport", band(AD_H + 10, height + 60, "c"), image("#00000000"),
                        {"type": "ScrollRect", "content": ref(PANELS + "/Parking Levels/Viewport/Track"),
                         "horizontal": True, "vertical": False, "scrollSensitivity": 160,
                         "showScrollbar": True, "scrollbarColor": ACCENT, "fadeColor": BG},
                        children=[obj("Track", rect(0, 0, strip_w + 320, height + 40), children=[
                            obj("Parking Slider", rect(160, 10, strip_w, height), children=buttons)])]))
    else:
        # Ten to a row; a short mode (city driving's ten) in two rows of five.
        cols = 10 if levels > 10 else 5
        rows = (levels + cols - 1) // cols
        width = cols * LEVEL_STEP - (LEVEL_STEP - LEVEL_SIZE)
        # Centred a little below the middle, so the top row stays out of the ad corner.
        top = max(AD_H, 560 - (rows * LEVEL_STEP) // 2)
        for i, b in enumerate(buttons):
            place(b, i % cols * LEVEL_STEP, i // cols * LEVEL_STEP)
        kids.append(obj("Grid", at((REF_W - width) // 2, top, width, rows * LEVEL_STEP, "c"), children=buttons))
    if unlock_field:
        kids.append(plain_button("Unlock All Levels", "UNLOCK ALL LEVELS", (REF_W - 620) // 2, 910, 620, 110,
                                 GREEN, [menu("UnlockAllLevelsViaAds")], 34, icon="icon_video", where="b"))
    return obj(name, stretch(), children=kids, active=False)


# ---- garage ----
# The garage shows the chosen vehicle live: its 3D model (the one it drives with in the levels)
# turns on a stage far below the menu, and a camera that lives only while the garage or the
# upgrade panel is open draws it into the picture "@garage_preview" that both panels show.
PREVIEW = "garage_preview"
STAGE_AT = [0, -400, 0]
STAGE_PATH = "Garage Stage/Turntable"
GRAVITY = 9.81


def placed(o, position=None, rotation=None):
    if position is not None:
        o["position"] = list(position)
    if rotation is not None:
        o["rotation"] = list(rotation)
    return o


def driven_figures(i):
    """Garage vehicle i as it comes: its top speed (km/h), peak torque (N·m) and mass (kg) from
    the car the levels drive (content/scenes/gameplay/car<i>.json)."""
    car = json.loads((ROOT / "content" / "scenes" / "gameplay" / f"car{i}.json").read_text())
    ctl = next(c for c in car["components"] if c["type"] == "CarController")
    mass = next(c for c in car["components"] if c["type"] == "Rigidbody").get("mass", 1500)
    return ctl["maxspeed"], ctl["maxEngineTorque"], mass


def stage_vehicle(i):
    """Garage vehicle i as it drives (content/scenes/gameplay/car<i>.json): its body, glass and
    lamps, and its wheels where they sit when it stands still."""
    car = json.loads((ROOT / "content" / "scenes" / "gameplay" / f"car{i}.json").read_text())
    kids = {k["name"]: k for k in car.get("children", [])}
    mass = next(c for c in car["components"] if c["type"] == "Rigidbody").get("mass", 1500)
    parts = [obj(part["name"], *[c for c in part.get("components", []) if c["type"] == "ModelRenderer"])
             for part in kids["Model"].get("children", [])]
    wheels = kids["Wheels"].get("children", [])
    for w in wheels:
        wc = next(c for c in w["components"] if c["type"] == "WheelCollider")
        travel = wc["suspensionDistance"]
        squeeze = min(travel, mass * GRAVITY / max(1, len(wheels)) / wc["suspensionSpring"]["spring"])
        x, y, z = w["position"]
        tyre = [c for t in w.get("children", []) for wheel in t.get("children", [])
                for c in wheel.get("components", []) if c["type"] == "ModelRenderer"]
        parts.append(placed(obj(w["name"], *tyre), (x, y - travel + squeeze, z)))
    return obj(f"Vehicle {i}", children=parts, active=i == 0)


def garage_stage(n):
    floor = {"type": "MeshRenderer", "shape": "cylinder", "size": [7.5, 0.2, 7.5],
             "material": {"color": [0.42, 0.46, 0.52]}}
    ring = {"type": "MeshRenderer", "shape": "cylinder", "size": [7.9, 0.16, 7.9],
            "material": {"color": [0.95, 0.55, 0.16]}}
    ground = {"type": "MeshRenderer", "shape": "box", "size": [60, 0.2, 40], "castShadows": False,
              "material": {"color": [0.2, 0.23, 0.28]}}
    wall = {"type": "MeshRenderer", "shape": "box", "size": [60, 24, 0.5], "castShadows": False,
            "material": {"color": [0.3, 0.36, 0.45]}}
    return placed(obj("Garage Stage", children=[
        placed(obj("Ground", ground), (0, -0.3, 6)),
        placed(obj("Ring", ring), (0, -0.1, 0)),
        placed(obj("Floor", floor), (0, -0.06, 0)),
        placed(obj("Wall", wall), (0, 10, 14)),
        # Front three-quarters first, then round it goes.
        obj("Turntable", {"type": "Turntable", "degreesPerSecond": 24, "angle": 210},
            children=[stage_vehicle(i) for i in range(n)]),
    ]), STAGE_AT)


def preview_camera():
    """Under a panel, so it draws only while that panel is open; the panel objects sit at the
    origin, so its position is the world's."""
    eye = [STAGE_AT[0], STAGE_AT[1] + 2.9, STAGE_AT[2] - 9.6]
    return placed(obj("Preview Camera", {"type": "Camera", "fieldOfView": 30, "targetTexture": PREVIEW,
                                         "targetSize": [1024, 512], "nearClipPlane": 0.3,
                                         "farClipPlane": 60}),
                  eye, (11, 0, 0))


def garage_panel(vehicles, selected_sprite, unselected_sprite):
    n = len(vehicles)
    models = [obj("Preview", rect(0, 20, 960, 480, (0.5, 0), (0.5, 0)), image("#ffffff", "@" + PREVIEW, False))]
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
        spec_rows.append(obj(fill_name, rect(30, 70 + k * 76, 600, 74), children=[
            label("Label", caption, 0, 0, 400, 44, 28, MUTED, 3),
            label("Value", "0.0", 360, 0, 240, 44, 30, LIGHT, 5),
            obj("Bar", rect(0, 54, 600, 20), image(TRACK, "bar_track", False)),
            obj("Fill", rect(0, 54, 600, 20), image(ACCENT, "bar_fill", False, fill=0)),
        ]))
    return obj("Garage", stretch(), {
        "type": "ShopMenu",
        "Tarvo": [ref(f"{STAGE_PATH}/Vehicle {i}") for i in range(n)],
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
        "TopSpeed": [driven_figures(i)[0] for i in range(n)],
        "Acceleration": [v["display"]["zeroTo100"] for v in vehicles],
        "Torque": [driven_figures(i)[1] for i in range(n)],
        "Weight": [driven_figures(i)[2] for i in range(n)],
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
        # The stage grows with the screen's width; the name and the choice of vehicle stay at the
        # left, the figures and the buttons at the right, clear of the ad corner.
        obj("Stage", widening(60, 140, 1100, 560), image(CARD_DARK, "garage_stage"), children=models),
        obj("Name", at(60, 712, 1100, 70, "l"), text(vehicles[0]["name"], 52, LIGHT, 3)),
        obj("Selection Row", at(60, 790, 1100, 240, "l"), children=select),
        obj("Specs", at(1200, AD_H + 10, 660, 380, "r"), image(CARD, "card_frame"),
            children=[label("Header", "SPECS", 30, 14, 600, 50, 34, ACCENT, 3), *spec_rows]),
        obj("Price", at(1200, 710, 660, 70, "r"), text("0", 48, GOLD, 4), children=[
            obj("Coin", rect(214, 0, 56, 56, (0, 0.5), (0, 0.5)), image(GOLD, "icon_coin", False))]),
        plain_button("Buy", "BUY", 1200, 790, 320, 110, ACCENT, [shop("BuyTarvo")], icon="icon_coin",
                     active=False, where="r"),
        plain_button("Watch Video", "UNLOCK", 1540, 790, 320, 110, GREEN, [shop("BuyTarvoRewardedVideo")],
                     icon="icon_video", active=False, where="r"),
        plain_button("Next", "SELECT", 1200, 790, 320, 110, GREEN,
                     [shop("SaveCurrent"), menu("MenuCamPos"), menu("EnableRefrence", P_MAIN)], icon="icon_check",
                     where="r"),
        plain_button("Upgrade Button", "UPGRADE", 1540, 790, 320, 110, ACCENT,
                     [menu("EnableRefrence", P_UPGRADE), shop("SelectedUpgradeItem", 0)], icon="icon_wrench",
                     where="r"),
        plain_button("Back", "BACK", 1540, 920, 320, 100, CARD,
                     [menu("MenuCamPos"), menu("EnableRefrence", P_MAIN)], icon="icon_back", where="r", escape=True),
        preview_camera(),
    ], active=False)


def upgrade_panel(vehicles):
    n = len(vehicles)
    pictures = [obj(f"Vehicle {i}", rect(0, 0, 860, 430, (0.5, 0.5), (0.5, 0.5)),
                    image("#ffffff", "@" + PREVIEW, False), active=False) for i in range(n)]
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
        obj("Picture", widening(60, 140, 900, 480), image(CARD_DARK, "garage_stage"), children=pictures),
        obj("Name", at(60, 632, 900, 64, "l"), text(vehicles[0]["name"], 48, LIGHT, 3)),
        obj("Figures", at(1000, AD_H + 10, 860, 370, "r"), image(CARD, "card_frame"),
            children=[label("Header", "PERFORMANCE", 30, 14, 800, 50, 34, ACCENT, 3), *figures]),
        obj("Progress", at(1000, 700, 860, 90, "r"), children=[
            label("Label", "UPGRADE PROGRESS", 0, 0, 860, 40, 26, MUTED, 3),
            obj("Bar", rect(0, 50, 860, 28), image(TRACK, "bar_track", False)),
            obj("Fill", rect(0, 50, 860, 28), image(GOLD, "bar_fill", False, fill=0))]),
        obj("Upgrade Bar", at(60, 850, 1180, 150, "bl"), children=tabs),
        obj("Buy Step", at(1300, 850, 560, 150, "br"), image(ACCENT, "button_round"), button(shop("BuyUpgradeVehicle")),
            children=[label("Label", "UPGRADE", 0, 14, 560, 60, 40, LIGHT),
                      obj("Price", rect(0, 80, 560, 56), text("0", 40, GOLD, 4)),
                      obj("Coin", rect(150, 80, 52, 52), image(GOLD, "icon_coin", False))]),
        plain_button("Back", "BACK", 1000, 150, 240, 90, CARD, [menu("EnableRefrence", P_GARAGE)], 30,
                     icon="icon_back", where="r", escape=True),
        preview_camera(),
    ], active=False)


# ---- the other panels ----
def settings_panel():
    schemes = []
    for k, (name, caption, icon) in enumerate([("Buttons", "BUTTONS", "control_buttons"),
                                               ("Tilt", "TILT", "control_tilt"),
                                               ("Wheel", "WHEEL", "control_wheel")]):
        schemes.append(obj(name, at(460 + k * 340, 300, 300, 240, "c"), image(CARD, "card_frame"),
                           button(menu("Controls", k)), children=[
                               obj("Icon", rect(0, 24, 130, 130, (0.5, 0), (0.5, 0)), image(LIGHT, icon, False)),
                               label("Label", caption, 0, 164, 300, 44, 30, LIGHT),
                               obj("Highlight", rect(0, 224, 300, 16), image("#ffffff", "bar_fill", False)),
                           ]))
    return obj("Settings", stretch(), {
        "type": "ControlSettings", "tiltNote": ref(SETTINGS + "/Tilt Note"),
        "alwaysShowMark": ref(SETTINGS + "/Always Show Switch/On"),
        "showMeMark": ref(SETTINGS + "/Show Me Switch/On"),
        "sensitivitySlider": ref(SETTINGS + "/Tilt Sensitivity"), "keysDialog": ref(SETTINGS + "/Keys Dialog"),
        "cells": [ref(f"{SETTINGS}/Keys Dialog/Box/{a}/{c}/Label") for a in DRIVE_ACTIONS for c in KEY_COLUMNS],
        "message": ref(SETTINGS + "/Keys Dialog/Box/Message")}, children=[
        obj("Backdrop", stretch(), image(BG, "menu_background")),
        header("Header", "SETTINGS", 40, 90, 60),
        back_button(P_MAIN),
        label("Controls Label", "CONTROLS", 460, 230, 1000, 56, 36, ACCENT, 3, where="c"),
        *schemes,
        # Shown by ControlSettings where the device has no accelerometer.
        label("Tilt Note", "NO TILT SENSOR HERE", 800, 546, 300, 30, 22, MUTED, 4, where="c"),
        *touch_settings(),
        labelled_icon(label("Sound Label", "SOUND", 460, 580, 400, 90, 36, ACCENT, 3, where="c"), "icon_sound"),
        obj("Sound Switch", at(860, 580, 110, 90, "c"), image(CARD, "switch_frame"), button(menu("SoundToggle")),
            children=[obj("CheckMark", rect(10, 10, 90, 70), image(GREEN, "icon_check", False))]),
        *sound_settings(),
        *graphics_settings(),
        # Whether a level's failed panel offers "Show Me" (the saved "ShowMe").
        obj("Show Me Switch", at(1480, 930, 110, 80, "c"), image(CARD, "switch_frame"),
            button(settings_call("ToggleShowMe")),
            children=[obj("On", rect(10, 10, 90, 60), image(GREEN, "icon_check", False))]),
        label("Show Me Label", "SHOW ME HINT", 1610, 930, 250, 80, 28, LIGHT, 3, where="c"),
        plain_button("Rate Button", "RATE US", 460, 900, 480, 110, BLUE, [show(CANVAS + "/Rate Us")],
                     icon="icon_star", where="c"),
        plain_button("Privacy Button", "PRIVACY", 980, 900, 480, 110, CARD,
                     [menu("OpenURL", "https://trailhead.example/privacy")], icon="icon_link", where="c"),
        # Last, so that it covers the rest of the panel.
        keys_dialog(),
    ], active=False)


SETTINGS = PANELS + "/Settings"
DRIVE_ACTIONS = ["Throttle", "Brake", "Steer Left", "Steer Right", "Handbrake"]
KEY_COLUMNS = ["Key", "Second Key", "Pad"]


def settings_call(op, arg=None):
    return call("ControlSettings." + op, arg, SETTINGS)


def touch_settings():
    """Right of the scheme cards, below the ads' corner: the touch controls' "always show"
    switch, the tilt sensitivity, and the button that opens the driving keys."""
    return [
        label("Touch Label", "TOUCH CONTROLS", 1480, 300, 380, 40, 26, ACCENT, 3, where="c"),
        obj("Always Show Switch", at(1480, 350, 110, 90, "c"), image(CARD, "switch_frame"),
            button(settings_call("ToggleAlwaysShow")),
            children=[obj("On", rect(10, 10, 90, 70), image(GREEN, "icon_check", False))]),
        label("Always Show Label", "ALWAYS SHOW", 1610, 350, 250, 90, 28, LIGHT, 3, where="c"),
        label("Tilt Sensitivity Label", "TILT SENSITIVITY", 1480, 452, 380, 36, 24, MUTED, 3, where="c"),
        obj("Tilt Sensitivity", at(1480, 492, 380, 50, "c"),
            {"type": "Slider", "value": 0.2727, "onValueChanged": [settings_call("SetTiltSensitivity")]}),
        plain_button("Keys Button", "DRIVING KEYS", 1480, 580, 380, 90, CARD, [settings_call("OpenKeys")], 30,
                     icon="icon_wrench", where="c"),
    ]


def graphics_settings():
    """Below the touch controls: the quality level's button (automatic, then each level) and the
    render scale slider, each with the setting in force as its text (GraphicsPanel)."""
    def graphics_call(op):
        return call("GraphicsPanel." + op, None, SETTINGS + "/Graphics")
    return [obj("Graphics", at(1480, 690, 380, 300, "c"), {
        "type": "GraphicsPanel", "qualityText": ref(SETTINGS + "/Graphics/Quality Button/Label"),
        "scaleText": ref(SETTINGS + "/Graphics/Render Scale Label"),
        "scaleSlider": ref(SETTINGS + "/Graphics/Render Scale")}, children=[
        label("Graphics Label", "GRAPHICS", 0, 0, 380, 40, 26, ACCENT, 3),
        obj("Quality Button", rect(0, 48, 380, 80), image(CARD, "button_round"), button(graphics_call("CycleQuality")),
            children=[obj("Label", stretch(), text("QUALITY: AUTO", 26, LIGHT, 4, bold=True))]),
        label("Render Scale Label", "RENDER SCALE: 100 %", 0, 146, 380, 36, 24, MUTED, 3),
        obj("Render Scale", rect(0, 186, 380, 50),
            {"type": "Slider", "value": 1.0, "onValueChanged": [graphics_call("SetRenderScale")]}),
    ])]


def keys_dialog():
    """The driving keys: a row per action with its key, second key and pad button; a press on
    one waits for the new key. The message says what happened (or why a key was refused)."""
    rows = [label("Header " + c, c.upper(), 400 + 270 * k, 120, 250, 40, 24, MUTED, 4) for k, c in
            enumerate(KEY_COLUMNS)]
    for k, action in enumerate(DRIVE_ACTIONS):
        y = 175 + k * 92
        cells = [obj(c, rect(400 + 270 * j, 0, 250, 76), image(CARD, "button_round"),
                     button(settings_call("Rebind", k * len(KEY_COLUMNS) + j)),
                     children=[obj("Label", stretch(), text("-", 30, LIGHT, 4, bold=True))])
                 for j, c in enumerate(KEY_COLUMNS)]
        rows.append(obj(action, rect(0, y, 1240, 76), children=[
            label("Name", action.upper(), 50, 0, 330, 76, 30, LIGHT, 3), *cells]))
    box = obj("Box", rect(0, 0, 1240, 860, (0.5, 0.5)), image(PANEL, "dialog_frame"), children=[
        label("Title", "DRIVING KEYS", 0, 30, 1240, 70, 48, LIGHT, 4),
        *rows,
        label("Message", "", 40, 640, 1160, 50, 28, GOLD, 4),
        plain_button("Reset", "RESET TO DEFAULTS", 200, 720, 420, 100, CARD, [settings_call("ResetKeys")], 30,
                     icon="icon_restart"),
        plain_button("Close", "DONE", 660, 720, 380, 100, GREEN, [settings_call("CloseKeys")], 34,
                     icon="icon_check"),
    ])
    return obj("Keys Dialog", stretch(), image(SHADE), children=[box], active=False)


def labelled_icon(o, icon):
    """A label with an icon just left of its text."""
    o["children"] = [obj("Icon", rect(-66, 0, 52, 52, (0, 0.5), (0, 0.5)), image(ACCENT, icon, False))]
    return o


def sound_settings():
    """The effects and music switches, the sound output choice and the two volume sliders."""
    def switch(name, op, arg, x, y):
        return obj(name, at(x, y, 110, 90, "c"), image(CARD, "switch_frame"), button(call("_audioClips." + op, arg, AUDIO)),
                   children=[obj("On", rect(10, 10, 90, 70), image(GREEN, "icon_check", False))])

    def slider(name, op, x, y, value):
        return obj(name, at(x, y, 480, 50, "c"), {"type": "Slider", "value": value,
                                                "onValueChanged": [call("_audioClips." + op, None, AUDIO)]})
    base = PANELS + "/Settings/"
    return [
        label("Effects Label", "EFFECTS", 1010, 580, 300, 90, 36, ACCENT, 3, where="c"),
        switch("Effects Switch", "SoundController", None, 1350, 580),
        labelled_icon(label("Music Label", "MUSIC", 460, 690, 400, 90, 36, ACCENT, 3, where="c"), "icon_music"),
        switch("Music Switch", "MusicController", 0, 860, 690),
        label("Output Label", "OUTPUT", 1010, 690, 300, 90, 36, ACCENT, 3, where="c"),
        obj("Sound Output", at(1250, 700, 210, 70, "c"), image(LIGHT), {"type": "Dropdown", "options": ["ON", "OFF"]}),
        label("Effects Volume Label", "EFFECTS VOLUME", 460, 790, 480, 40, 26, MUTED, 3, where="c"),
        slider("Effects Volume", "setVolume", 460, 830, 0.8),
        label("Music Volume Label", "MUSIC VOLUME", 980, 790, 480, 40, 26, MUTED, 3, where="c"),
        slider("Music Volume", "setMusic", 980, 830, 0.5),
    ]


def menu_audio():
    """The effects player (its own source is the effects channel) with the music channel."""
    base = PANELS + "/Settings/"
    return obj(AUDIO, {"type": "AudioSource", "volume": 0.8}, {
        "type": "_audioClips",
        "_Source": ref(AUDIO),
        "_Clips": EFFECT_CLIPS,
        "AS_Sound": ref(AUDIO),
        "AS_Music": ref(AUDIO + "/Music"),
        "volumeSlider": ref(base + "Effects Volume"),
        "musicSlider": ref(base + "Music Volume"),
        "soundOnMark": ref(base + "Effects Switch/On"),
        "musicOnMark": ref(base + "Music Switch/On"),
        "clickClip": 0,
        # The buttons that close a panel or go back.
        "backClip": 1,
        "backButtons": ["Back", "Back Button", "Close", "No"],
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
        obj("Box", rect(0, 0, 1100, 840, (0.5, 0.5)), image(PANEL, "dialog_frame")),
        label("Title", "VERSUS PROFILE", 0, 180, 1920, 80, 52, LIGHT, where="c"),
        obj("Shown Name", at(560, 290, 800, 70, "c"), text("", 44, GOLD, 4)),
        obj("Name Input", at(660, 380, 600, 90, "c"), image("#e8ecf2", "input_frame"),
            {"type": "InputField", "characterLimit": 16}, active=False),
        plain_button("Edit", "EDIT NAME", 660, 490, 290, 90, BLUE, [mmc("EditStats")], 30, where="c"),
        obj("Flag Button", at(990, 490, 120, 80, "c"), image("#ffffff", "America"), button(mmc("DropDownFlags", True))),
        obj("Avatar Button", at(1140, 480, 110, 110, "c"), image("#ffffff", "avatar_0"),
            button(mmc("DropDownAvatar", True))),
        obj("Flags", at(480, 600, 460, 260, "c"), image(CARD_DARK), children=flags, active=False),
        obj("Avatars", at(980, 600, 440, 300, "c"), image(CARD_DARK), children=avatars, active=False),
        plain_button("Save", "SAVE", 660, 850, 290, 90, GREEN, [mmc("UpdateName")], 32, where="c"),
        plain_button("Back", "BACK", 970, 850, 290, 90, CARD, [mmc("ProfileBack")], 32, where="c", escape=True),
    ], active=False)
    return obj("Versus", stretch(), mm, children=[
        obj("Backdrop", stretch(), image(BG, "versus_background")),
        header("Header", "FINDING AN OPPONENT", 60, 90, 60),
        obj("Player", at(260, AD_H + 10, 520, 560, "c"), image(CARD, "card_frame"), children=[
            obj("Avatar", rect(0, 40, 280, 280, (0.5, 0), (0.5, 0)), image("#ffffff", "avatar_0")),
            obj("Flag", rect(0, 340, 120, 80, (0.5, 0), (0.5, 0)), image("#ffffff", "America")),
            label("Name", "YOU", 0, 440, 520, 70, 40, LIGHT)]),
        label("VS", "VS", 810, 530, 300, 120, 96, ACCENT, 4, where="c"),
        obj("Opponent", at(1140, AD_H + 10, 520, 560, "c"), image(CARD, "card_frame"), children=[
            obj("Avatar", rect(0, 40, 280, 280, (0.5, 0), (0.5, 0)), image("#ffffff", "avatar_1")),
            obj("Picture", rect(-190, 40, 100, 100, (0.5, 0), (0.5, 0)), image("#ffffff", "avatar_2")),
            obj("Flag", rect(0, 340, 120, 80, (0.5, 0), (0.5, 0)), image("#ffffff", "Canada")),
            obj("Ranks", rect(190, 40, 90, 90, (0.5, 0), (0.5, 0)), children=ranks),
            label("Name", "SEARCHING...", 0, 440, 520, 70, 40, LIGHT)]),
        obj("Waiting", band(910, 70, "b"), text("SEARCHING FOR A DRIVER...", 40, MUTED, 4)),
        plain_button("Profile Button", "PROFILE", 40, 40, 240, 84, CARD, [show(VERSUS + "/Profile")], 30,
                     where="tl"),
        profile,
    ], active=False)


def exit_panel():
    return obj("Exit", stretch(), image(SHADE), children=[
        obj("Box", rect(0, 0, 900, 460, (0.5, 0.5)), image(PANEL, "dialog_frame"), children=[
            label("Question", "LEAVE THE GAME?", 0, 60, 900, 80, 52, LIGHT),
            label("Note", "Your progress is saved.", 0, 150, 900, 50, 30, MUTED),
            plain_button("Yes", "EXIT", 60, 270, 240, 110, RED, [menu("Exit")]),
            plain_button("Rate", "RATE US", 330, 270, 240, 110, BLUE, [show(CANVAS + "/Rate Prompt")]),
            plain_button("No", "STAY", 600, 270, 240, 110, GREEN, [menu("EnableRefrence", P_MAIN)], escape=True),
        ]),
        quit_promotion(),
    ], active=False)


def quit_promotion():
    """A promotion strip under the exit question; it appears 2 seconds after the panel."""
    path = PANELS + "/Exit/Promotion"
    return obj("Promotion", rect(0, 330, 900, 150, (0.5, 0.5)), button(call("CrossPromitionGeneric.OnClick", None, path)),
               {"type": "CrossPromitionGeneric", "fields": {"type": 1}, "screenName": 6,
                "link": PROMO_LINKS[1], "title": "DesertJump", "content": ref(path + "/Content")},
               children=[obj("Content", stretch(), image(CARD, "card_frame"), children=[
                   obj("Picture", rect(16, 15, 102, 120), image(CARD, "promo_2", False)),
                   label("Title", "BEFORE YOU GO: TRY DESERT JUMP", 140, 25, 740, 60, 34, LIGHT, 3),
                   label("Note", "Another off-road game from our studio", 140, 85, 740, 40, 26, MUTED, 3),
               ])])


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
        return obj(name, at(x, AD_H + 10, 700, 560, "c"), image(CARD, "card_frame"), children=[
            obj("Icon", rect(0, 50, 200, 200, (0.5, 0), (0.5, 0)),
                image(ENERGY if icon == "icon_energy" else GOLD, icon, False)),
            label("Title", title, 0, 280, 700, 70, 48, LIGHT),
            label("Note", note, 0, 350, 700, 50, 28, MUTED),
            plain_button("Button", caption, 150, 420, 400, 110, color, calls, 34)])
    return obj("Shop", stretch(), children=[
        obj("Backdrop", stretch(), image(BG, "menu_background")),
        header("Header", "COINS & ENERGY", 40, 90, 60),
        back_button(P_MAIN),
        offer("Energy Offer", 180, "+1 ENERGY", "Refills by itself over time.", "5000",
              ACCENT, [menu("BuyEnergyByCoins")], "icon_energy"),
        offer("Coins Offer", 1040, "+1000 COINS", "Watch a short video.", "FREE",
              GREEN, [menu("EarnFreeCoins")], "icon_coin_pile"),
    ], active=False)


AVATARS = 6


def profile_panel():
    avatars = [obj(f"Avatar {i}", at(1000 + (i % 3) * 230, AD_H + 20 + (i // 3) * 230, 200, 200, "c"),
                   image("#ffffff", f"avatar_{i}"), button(call("ProfileHandler.SetProfileImage", i)))
               for i in range(AVATARS)]
    return obj("Profile", stretch(), children=[
        obj("Backdrop", stretch(), image(BG, "menu_background")),
        header("Header", "PROFILE", 40, 90, 60),
        back_button(P_MAIN),
        obj("Photo", at(260, 260, 420, 420, "c"), image("#ffffff", "avatar_0")),
        obj("Name", at(160, 700, 620, 70, "c"), text("", 44, LIGHT, 4)),
        obj("Name Input", at(160, 800, 620, 96, "c"), image("#e8ecf2", "input_frame"),
            {"type": "InputField", "characterLimit": 16, "placeholder": "Type your name"}),
        plain_button("Confirm", "SAVE NAME", 160, 920, 620, 100, GREEN, [call("ProfileHandler.SetUsername")], 34,
                     where="c"),
        label("Avatars Label", "CHOOSE AN AVATAR", 1000, AD_H - 60, 700, 56, 34, ACCENT, 3, where="c"),
        *avatars,
    ], active=False)


def profile_bar():
    """Across the top of the screen: the player at the left; energy, coins and settings at the
    right, ending AD_W short of the edge, where the banner goes."""
    bar = (REF_W, 110)
    right = REF_W - AD_W

    def tr(x, y, w, h):
        return at(x, y, w, h, "tr", bar)
    return obj("Profile Bar", band(0, 110), image(PANEL, "bar_background"), children=[
        obj("Avatar", rect(24, 15, 80, 80), image("#ffffff", "avatar_0"), button(menu("ActiveProfile"))),
        obj("User Name", rect(120, 12, 380, 44), text("", 32, LIGHT, 3)),
        obj("Versus Name", rect(120, 58, 300, 40), text("", 26, MUTED, 3)),
        obj("Flag", rect(430, 62, 54, 36), image("#ffffff", "flag_none")),
        obj("Energy", tr(right - 20 - 70 - 20 - 320 - 20 - 500, 20, 500, 70), image(TRACK, "pill_frame"), children=[
            obj("Icon", rect(10, 5, 60, 60), image(ENERGY, "icon_energy", False)),
            obj("Value", rect(80, 0, 110, 70), text("0", 36, LIGHT, 3)),
            obj("Countdown", rect(190, 0, 230, 70), text("00:00:00", 30, MUTED, 4)),
            obj("Add", rect(425, 5, 65, 60), image(GREEN, "button_round"), button(menu("EnableRefrence", P_SHOP)),
                children=[obj("Label", stretch(), text("+", 44, LIGHT, 4))]),
        ]),
        obj("Coins", tr(right - 20 - 70 - 20 - 320, 20, 320, 70), image(TRACK, "pill_frame"), children=[
            obj("Icon", rect(10, 5, 60, 60), image(GOLD, "icon_coin", False)),
            obj("Value", rect(80, 0, 160, 70), text("0", 36, LIGHT, 3)),
            obj("Add", rect(240, 5, 70, 60), image(GREEN, "button_round"), button(menu("EnableRefrence", P_SHOP)),
                children=[obj("Label", stretch(), text("+", 44, LIGHT, 4))]),
        ]),
        obj("Settings", tr(right - 20 - 70, 20, 70, 70), image(CARD, "icon_gear"),
            button(menu("EnableRefrence", P_SETTINGS))),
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
        plain_button("Close", "X", 720, 20, 80, 80, CARD, [hide(path)], 40, escape=True),
    ])


def rate_prompt():
    path = CANVAS + "/Rate Prompt"
    box = dialog("Rate Prompt", 820, 620, [
        label("Title", "HOW DO YOU LIKE IT?", 0, 50, 820, 80, 46, LIGHT),
        *stars_row("Prompt", "RateUsHandler.ClickedStarIndex", path),
        plain_button("Back Button", "MAYBE LATER", 210, 420, 400, 110, CARD, [call("RateUsHandler.Close", None, path)],
                     escape=True),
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


# ---- cross-promotion ----
# The tiles and links the MORE GAMES panel shows when no promotion server is configured (or until
# its pictures are in); with a server, the tiles show its pictures for this screen instead.
PROMO_LINKS = ["https://games.example/trail-rally", "https://games.example/desert-jump",
               "https://games.example/harbour-haul"]
MORE_GAMES = CANVAS + "/More Games"


def more_games_panel():
    box = MORE_GAMES + "/Box"
    tiles = []
    for i in range(3):
        path = f"{box}/Featured/Tile {i + 1}"
        tiles.append(obj(f"Tile {i + 1}", stretch(), image(CARD, f"promo_{i + 1}"),
                         button(call("CrossPromitionAD.OnClick", None, path)),
                         {"type": "CrossPromitionAD", "fields": {"type": 2}, "screenName": 14,
                          "defaultSprite": f"promo_{i + 1}", "defaultURL": PROMO_LINKS[i]}))
    featured = obj("Featured", rect(60, 190, 340, 400),
                   {"type": "UtmManager", "allUtms": [ref(f"{box}/Featured/Tile {i + 1}") for i in range(3)]},
                   children=tiles)
    picks = obj("Top Pick", rect(430, 190, 340, 400), image(CARD, "promo_1"),
                button(call("UTMRefresher.OpenCurrentLink", None, box + "/Top Pick")),
                {"type": "UTMRefresher", "utmAllAdsSprite": [f"promo_{i + 1}" for i in range(3)],
                 "utmLinks": PROMO_LINKS, "utmImageSprite": ref(box + "/Top Pick"), "priorityUTM": 1})
    video = obj("Watch", rect(800, 190, 340, 400), image(CARD, "promo_3"),
                button(call("CrossPromitionVideoAD.OnClick", None, box + "/Watch")),
                {"type": "CrossPromitionVideoAD", "fields": {"type": 2}, "screenName": 14, "posterSprite": "promo_3"})
    captions = [label(f"Caption {i + 1}", s, 60 + i * 370, 600, 340, 50, 28, MUTED)
                for i, s in enumerate(("FEATURED", "TOP PICK", "WATCH"))]
    return dialog("More Games", 1200, 700, [
        label("Title", "MORE GAMES", 0, 40, 1200, 80, 52, LIGHT),
        label("Subtitle", "MORE OFF-ROAD FUN FROM OUR STUDIO", 0, 120, 1200, 50, 28, ACCENT),
        featured, picks, video, *captions,
        plain_button("Close", "X", 1100, 20, 80, 80, CARD, [menu("CloseMoreGamesPanel")], 40, escape=True),
    ])


def overlays():
    not_enough = dialog("Not Enough", 820, 480, [
        obj("Icon", rect(0, 40, 120, 120, (0.5, 0), (0.5, 0)), image(GOLD, "icon_coin_pile", False)),
        label("Title", "NOT ENOUGH COINS", 0, 170, 820, 70, 46, LIGHT),
        label("Note", "Win levels or watch a video for free coins.", 0, 240, 820, 50, 28, MUTED),
        plain_button("Get Coins", "GET COINS", 60, 330, 330, 110, GREEN,
                     [hide(CANVAS + "/Not Enough"), menu("EnableRefrence", P_SHOP)], 32),
        plain_button("OK", "OK", 430, 330, 330, 110, CARD, [hide(CANVAS + "/Not Enough")], 32, escape=True),
    ])
    # What a button that cannot do what it offers says (no video to watch, energy already
    # full): MenuHandler.ShowNotice writes the title and the note.
    notice = dialog("Notice", 900, 440, [
        obj("Icon", rect(0, 40, 100, 100, (0.5, 0), (0.5, 0)), image(ACCENT, "icon_video", False)),
        label("Title", "NO VIDEO RIGHT NOW", 0, 150, 900, 70, 46, LIGHT),
        label("Note", "", 40, 220, 820, 80, 28, MUTED),
        plain_button("OK", "OK", 300, 310, 300, 100, CARD, [hide(CANVAS + "/Notice")], 32, escape=True),
    ])
    more_games = more_games_panel()
    indication = dialog("Indication", 900, 420, [
        label("Title", "TIP", 0, 40, 900, 70, 48, ACCENT),
        label("Message", "Win levels to earn coins and open the next modes.", 0, 140, 900, 60, 32, LIGHT),
        plain_button("OK", "GOT IT", 300, 260, 300, 110, GREEN, [menu("CloseIndicationPannel")], 32, escape=True),
    ])
    # Up while the menu waits for its banner (MenuHandler.loadingAdScreen); it says "LOADING..."
    # only while a scene is loading, and takes no presses.
    cover = obj("Loading Ad Cover", band(990, 90, "b"), {"type": "LoadingIndicator"}, children=[
        obj("Strip", stretch(), image("#000000aa", "", False), children=[
            obj("Label", stretch(), text("LOADING...", 30, MUTED, 4))], active=False)])
    return [rate_us(), rate_prompt(), not_enough, notice, more_games, indication, cover]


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
        "notEnoughPanel": ref(CANVAS + "/Not Enough"),
        "noticePanel": ref(CANVAS + "/Notice"),
        "noticeTitle": ref(CANVAS + "/Notice/Box/Title"),
        "noticeNote": ref(CANVAS + "/Notice/Box/Note"),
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
    canvas = obj(CANVAS, {"type": "Canvas", "referenceResolution": [REF_W, REF_H], "screenMatchMode": 1},
                 stretch(), children=[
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
            garage_stage(len(vehicles)),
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
