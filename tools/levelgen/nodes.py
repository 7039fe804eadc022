"""Small builders for scene-file nodes (see src/platform/engine/SceneLoader.h for the format)."""
import json
import os

_SPRITES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "sprites")
# Frames drawn nine-sliced: their borders in sprite pixels, as the art pipeline wrote them.
with open(os.path.join(_SPRITES, "slices.json")) as _f:
    SLICES = json.load(_f)

# The interface's colour tokens, one set for every scene: background navy, panel slate, accent
# orange, positive green, warning amber, danger red, text near-white and muted grey, coins gold,
# energy electric blue, and the shade behind a dialog.
NAVY = "#161c26"
SLATE = "#1f2735"
CARD = "#2a3447"
ACCENT = "#f28c28"
GREEN = "#36a86a"
BLUE = "#3a7bd5"
AMBER = "#f2a93b"
RED = "#c8463d"
GOLD = "#f5c542"
LIGHT = "#f2f4f7"
MUTED = "#9aa7b8"
ENERGY = "#4fc3ff"
SHADE = "#0b0f16d9"


def ref(path):
    return {"ref": path}


def obj(name, *, pos=None, rot=None, scale=None, active=None, tag=None, layer=None, comps=None, kids=None):
    n = {"name": name}
    if tag is not None:
        n["tag"] = tag
    if layer is not None:
        n["layer"] = layer
    if active is not None:
        n["active"] = active
    if pos is not None:
        n["position"] = [round(v, 3) for v in pos]
    if rot is not None:
        n["rotation"] = [round(v, 3) for v in rot]
    if scale is not None:
        n["scale"] = [round(v, 3) for v in scale]
    if comps:
        n["components"] = comps
    if kids:
        n["children"] = kids
    return n


def comp(type_name, **fields):
    c = {"type": type_name}
    c.update(fields)
    return c


def call(target_call, arg=None, target=None):
    b = {"call": target_call}
    if arg is not None:
        b["arg"] = arg
    if target is not None:
        b["target"] = target
    return b


def rgba(r, g, b, a=1.0):
    return [round(r, 3), round(g, 3), round(b, 3), round(a, 3)]


# ---- interface widgets (canvas units, y down, 1920x1080 reference) ----

def colour(c):
    """A colour as the scene file writes it: a "#rrggbb(aa)" token as it stands, a tuple as a list."""
    return c if isinstance(c, str) else list(c)


def image_comp(color, sprite=None, raycast=True, fill=None):
    """An Image component; a frame sprite (one of SLICES) is drawn nine-sliced."""
    c = {"type": "Image", "color": colour(color)}
    if sprite is not None:
        c["sprite"] = sprite
    if sprite in SLICES:
        c["border"] = SLICES[sprite]
    if not raycast:
        c["raycastTarget"] = False
    if fill is not None:
        c["fillAmount"] = fill
    return c


def is_bold(value, size):
    """Titles and figures are bold: large type, and text that is a number ("12", "1/", "15000")."""
    return size >= 36 or value.strip().rstrip("/").isdigit()


def rect(x, y, w, h, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return comp("RectTransform", anchoredPosition=[x, y], sizeDelta=[w, h],
                anchorMin=list(anchor), anchorMax=list(anchor), pivot=list(pivot))


def stretch():
    return comp("RectTransform", anchoredPosition=[0, 0], sizeDelta=[0, 0],
                anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5])


def panel(name, color, kids, active=False, full=True, r=None, sprite=None):
    comps = [r or stretch(), image_comp(color, sprite)]
    return obj(name, active=active, comps=comps, kids=kids)


def text(name, value, x, y, w, h, size=48, color=(1, 1, 1, 1), align=4, anchor=(0.5, 0.5), active=None, bold=None):
    t = comp("Text", text=value, fontSize=size, color=colour(color), alignment=align)
    if bold if bold is not None else is_bold(value, size):
        t["bold"] = True
    return obj(name, active=active, comps=[rect(x, y, w, h, anchor), t])


def button(name, label, x, y, w, h, on_click, color=BLUE, anchor=(0.5, 0.5), size=44,
           sprite="button_round", active=None, extra=None, icon=None):
    """A framed button with a bold caption, and an icon at the caption's left (or alone in the
    middle when there is no caption)."""
    comps = [rect(x, y, w, h, anchor), image_comp(color, sprite), comp("Button", onClick=on_click)]
    if extra:
        comps += extra
    kids = []
    side = min(h * 0.55, 64)
    if icon and label:
        # The icon and the caption as one group centred on the button (the caption's width
        # estimated from bold capitals); the caption may use the room up to the right edge.
        gap, pad = 14, 18
        group = min(w - 2 * pad, side + gap + len(label) * size * 0.7)
        left = -group / 2
        kids.append(image("Icon", round(left + side / 2, 1), 0, side, side, LIGHT, sprite=icon, raycast=False))
        start = left + side + gap
        room = w / 2 - pad - start
        kids.append(text("Label", label, round(start + room / 2, 1), 0, round(room, 1), h, size=size, align=3,
                         bold=True))
    elif icon:
        kids.append(image("Icon", 0, 0, side, side, LIGHT, sprite=icon, raycast=False))
    elif label:
        kids.append(text("Label", label, 0, 0, w, h, size=size, bold=True))
    return obj(name, active=active, comps=comps, kids=kids)


def image(name, x, y, w, h, color, sprite=None, anchor=(0.5, 0.5), active=None, fill=None, raycast=True, kids=None):
    return obj(name, active=active, comps=[rect(x, y, w, h, anchor), image_comp(color, sprite, raycast, fill)],
               kids=kids)


# The interface's sound effects by number, the same in every scene (src/audio/_audioClips.h names
# them): click, back, coin, opponent found, star.
EFFECT_CLIPS = ["click", "back", "coin", "opponent_found", "star"]


def effects_player(name, back=(), quiet=()):
    """A scene's effects player on its own source (the effects channel the menu's switch mutes):
    every button press clicks, one named in `back` plays the back effect, one named in `quiet`
    nothing."""
    return obj(name, comps=[comp("AudioSource", volume=0.8),
                            comp("_audioClips", _Source=ref(name), _Clips=EFFECT_CLIPS, AS_Sound=ref(name),
                                 clickClip=0, backClip=1, backButtons=list(back), quietButtons=list(quiet))])
