"""Small builders for scene-file nodes (see src/platform/engine/SceneLoader.h for the format)."""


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

def rect(x, y, w, h, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return comp("RectTransform", anchoredPosition=[x, y], sizeDelta=[w, h],
                anchorMin=list(anchor), anchorMax=list(anchor), pivot=list(pivot))


def stretch():
    return comp("RectTransform", anchoredPosition=[0, 0], sizeDelta=[0, 0],
                anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5])


def panel(name, color, kids, active=False, full=True, r=None):
    comps = [r or stretch(), comp("Image", color=color)]
    return obj(name, active=active, comps=comps, kids=kids)


def text(name, value, x, y, w, h, size=48, color=(1, 1, 1, 1), align=4, anchor=(0.5, 0.5), active=None):
    return obj(name, active=active, comps=[rect(x, y, w, h, anchor), comp("Text", text=value, fontSize=size,
                                                                      color=list(color), alignment=align)])


def button(name, label, x, y, w, h, on_click, color=(0.16, 0.5, 0.9, 1), anchor=(0.5, 0.5), size=44,
           sprite=None, active=None, extra=None):
    img = comp("Image", color=list(color))
    if sprite:
        img["sprite"] = sprite
    comps = [rect(x, y, w, h, anchor), img, comp("Button", onClick=on_click)]
    if extra:
        comps += extra
    kids = []
    if label:
        kids.append(text("Label", label, 0, 0, w, h, size=size))
    return obj(name, active=active, comps=comps, kids=kids)


def image(name, x, y, w, h, color, sprite=None, anchor=(0.5, 0.5), active=None, fill=None):
    img = comp("Image", color=list(color))
    if sprite:
        img["sprite"] = sprite
    if fill is not None:
        img["fillAmount"] = fill
    return obj(name, active=active, comps=[rect(x, y, w, h, anchor), img])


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
