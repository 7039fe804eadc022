"""Scene props and effects for the generated levels: skid marks under the player's vehicles, ruts
in mud, beacons, emergency lights, direction arrows, the animals beside off-road tracks and the
monkey that rides along, and the dusk and night lighting presets."""
import importlib.util
import os

from nodes import comp, obj, ref

# The animals' rigs (part pivots), shared with the art generator that builds their models.
_rig_spec = importlib.util.spec_from_file_location(
    "animal_rigs", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art", "animal_rigs.py"))
animal_rigs = importlib.util.module_from_spec(_rig_spec)
_rig_spec.loader.exec_module(animal_rigs)

# ---- lighting presets: (sun direction, sun colour, intensity, shadow strength, sky top, horizon,
# ground, fog start, fog end, ambient) ----
# Dusk: the sun low and red on the horizon, long soft shadows, a darkening sky. Night: a pale
# moon without shadows (none to filter), a dark blue sky; the lamps carry the scene.
DUSK = ([-0.82, -0.2, 0.54], [1.0, 0.52, 0.3], 0.5, 0.45, [0.15, 0.19, 0.34], [0.82, 0.47, 0.34],
        [0.18, 0.15, 0.13], 35, 240, 0.28)
NIGHT = ([0.3, -0.85, 0.45], [0.55, 0.64, 0.9], 0.1, 0.0, [0.015, 0.02, 0.06], [0.06, 0.08, 0.15],
         [0.03, 0.03, 0.04], 25, 190, 0.1)
PRESETS = {"dusk": DUSK, "night": NIGHT}


def look(preset):
    """A level's own sun and sky for `preset` ("dusk" or "night"), and its headlamps on. The level
    puts it before its mode's look, so it wins while the level is active."""
    (sun_dir, sun_col, intensity, strength, top, horizon, ground, fog0, fog1, ambient) = PRESETS[preset]
    sun = comp("Light", direction=sun_dir, color=sun_col + [1], intensity=intensity, shadowStrength=strength,
               shadowDistance=60)
    if strength <= 0:
        sun["shadows"] = False
    return obj("Look", kids=[
        obj("Sun", comps=[sun]),
        obj("Sky", comps=[comp("Atmosphere", skyTopColor=top + [1], skyHorizonColor=horizon + [1],
                               groundColor=ground + [1], fogColor=horizon + [1], fogStart=fog0, fogEnd=fog1,
                               ambientIntensity=ambient)]),
        obj("Lighting", comps=[comp("LevelLighting", headlights=True)]),
    ])


def level_preset(mode_folder, n):
    """The lighting of off-road and urban level n: 8, 18 and 28 at night, 5, 15 and 25 at dusk.
    The tenths stay in daylight: their lift and ledge are the off-road's showpiece."""
    if mode_folder not in ("offroad", "urban"):
        return None
    if n % 10 == 8:
        return "night"
    if n % 10 == 5:
        return "dusk"
    return None


# ---- lamps ----

AMBER = [1.0, 0.6, 0.14]


def beacon(name, path, pos, lit=True):
    """A blinking amber beacon (a barrier's, a road works'): the lamp model, its glow and, with
    `lit`, a small light that colours the ground around it. `path` is the beacon's own path from
    the root of the file it is in."""
    lamp = path + "/Lamp"
    comps = [comp("LensFlare", brightness=0.1, size=2.6, color=AMBER + [0.9])]
    blink = comp("LightBlink", flare=ref(lamp))
    if lit:
        comps.insert(0, comp("Light", lightType="point", color=AMBER + [1], intensity=5, range=8))
        blink["light"] = ref(lamp)
    comps.append(blink)
    return obj(name, pos=pos, comps=[comp("ModelRenderer", model="props/beacon", castShadows=False)],
               kids=[obj("Lamp", pos=(0, 0.17, 0), comps=comps)])


def police_car(name, path, pos, yaw, colour=(0.12, 0.16, 0.3, 1)):
    """A parked police car with its light bar flashing red and blue: the town sedan in the force's
    colour, two coloured lights over its roof that CarLights swaps every 0.3 s (red lit first) and
    a glow on each lens that follows its light. Drawn only: it stands where nothing drives."""
    bar = path + "/Light Bar"
    def lens(side, colour_rgb, lit):
        return obj(side, pos=(-0.33 if side == "Red" else 0.33, 0.18, 0), comps=[
            comp("Light", lightType="point", color=colour_rgb + [1], intensity=30 if lit else 0, range=11),
            comp("LensFlare", brightness=0.12, size=3.2, color=colour_rgb + [0.9], light=ref(bar + "/" + side))])
    return obj(name, pos=pos, rot=(0, yaw, 0), comps=[
        comp("ModelRenderer", model="vehicles/traffic_sedan_parked", material={"color": list(colour)})], kids=[
        obj("Light Bar", pos=(0, 1.47, -0.1), comps=[
            comp("ModelRenderer", model="props/light_bar", castShadows=False),
            comp("CarLights", intensity=30, redLight=ref(bar + "/Red"), blueLight=ref(bar + "/Blue"))],
            kids=[lens("Red", [1.0, 0.1, 0.06], True), lens("Blue", [0.12, 0.3, 1.0], False)]),
    ])


def street_lamp(name, pos, preset):
    """The light of a lamp post's head at dusk or night: warm, over the road, with its glow."""
    strength = 1.0 if preset == "night" else 0.6
    return obj(name, pos=pos, comps=[
        comp("Light", lightType="point", color=[1.0, 0.82, 0.55, 1], intensity=round(40 * strength, 2), range=16),
        comp("LensFlare", brightness=0.15 * strength, size=3.0, color=[1.0, 0.85, 0.6, 0.85])])


def road_works(name, path, pos, yaw):
    """Road works on a pavement: a barrier, cones, two lit beacons blinking, and a sign that
    turns the way the camera looks. Drawn only (nothing to hit): it stands where nobody drives.
    `pos` is on the pavement, `yaw` the road's heading."""
    cones = [obj("Cone %d" % k, pos=(0.6 * (k - 1.5), 0, -2.2 + 1.5 * (k % 2)),
                 comps=[comp("ModelRenderer", model="props/cone")]) for k in range(4)]
    return obj(name, pos=pos, rot=(0, yaw, 0), kids=[
        obj("Barrier", pos=(0, 0.5, 0), rot=(0, 90, 0), comps=[comp("ModelRenderer", model="props/barrier")]),
        beacon("Beacon Front", path + "/Beacon Front", (0, 1.0, -0.9)),
        beacon("Beacon Back", path + "/Beacon Back", (0, 1.0, 0.9)),
        obj("Sign", pos=(0, 1.6, 2.0), comps=[
            comp("MeshRenderer", shape="box", size=[0.9, 0.6, 0.04],
                 material={"color": [1.0, 0.7, 0.1, 1], "unlit": True}),
            comp("BillBoard")]),
    ] + cones)


# ---- road and ground ----

def arrow_marking(name, path, pos, yaw, length=6.0, width=2.4):
    """Direction arrows painted on the road, moving the way to go: chevrons laid along the
    marking (its local x, so `yaw` turns it from +x) that ArrowMove scrolls forwards."""
    return obj(name, pos=(pos[0], 0.012, pos[2]), rot=(0, yaw, 0), comps=[
        comp("MeshRenderer", shape="box", size=[length, 0.01, width],
             material={"color": [1, 1, 1, 1], "texture": "arrows", "textureScale": [round(length / width, 3), 1],
                       "smoothness": 0.1}),
        comp("ArrowMove", arrowMat=ref(path), TileOffset=[0, 0], scrollSpeed=-0.5)])


def ruts(terrain_path, tyre_paths):
    """Ruts in mud under every wheel of every player vehicle (the parked ones paint nothing)."""
    # A stamp every frame: at walking pace a point of the rut takes a few, at speed one or two.
    # The brush about a tyre's width across (the map's texels are 8 mm across an 8 m patch).
    return comp("WheelTracks", terrain=ref(terrain_path), wheels=[ref(p) for p in tyre_paths], brushSize=20,
                brushStrength=0.35)


# ---- the player's vehicles ----

def skid_marks(node):
    """Skid marks behind the rear wheels of a vehicle file's root node: a trail per wheel and
    the Skidmark that keeps each at its tyre."""
    wheels = next(k for k in node["children"] if k["name"] == "Wheels")
    rear = [w["name"] for w in wheels["children"] if w["name"] in ("RL", "RR")]
    if len(rear) != 2:
        return node
    trail = comp("TrailRenderer", time=25, width=0.26, minVertexDistance=0.3, maxPoints=320, lift=0.015,
                 color=[0.03, 0.03, 0.03, 0.78])
    node["children"].append(obj("Skid Marks", comps=[
        comp("Skidmark", leftWheel=ref("./Wheels/RL"), rightWheel=ref("./Wheels/RR"),
             skidLeft=ref("./Skid Marks/Left"), skidRight=ref("./Skid Marks/Right"))], kids=[
        obj("Left", comps=[dict(trail)]), obj("Right", comps=[dict(trail)])]))
    return node


def lamp_glows(node):
    """Brake and reversing lamps glow while lit (the lamps are switched by the vehicle's lights),
    the headlamps carry spot lights that a dusk or night level switches on, and the vehicle
    registers its brake glows."""
    lights = next((k for k in node["children"] if k["name"] == "Lights"), None)
    if not lights:
        return node
    brakes = []
    for lamp in lights["children"]:
        n = lamp["name"]
        if n.startswith("Brake"):
            lamp.setdefault("components", []).append(
                comp("LensFlare", brightness=1, size=0.45, color=[1.0, 0.08, 0.05, 0.8]))
            brakes.append(ref("./Lights/" + n))
        elif n.startswith("Reverse"):
            lamp.setdefault("components", []).append(
                comp("LensFlare", brightness=1, size=0.35, color=[1.0, 1.0, 0.95, 0.7]))
        elif n.startswith("Head"):
            # Aimed a little down the road: the beam meets the ground from a couple of metres
            # ahead, brightest far out along its axis.
            lamp.setdefault("children", []).append(obj("Beam", rot=(3.5, 0, 0), comps=[
                {"type": "Light", "enabled": False, "lightType": "spot", "color": [1.0, 0.93, 0.8, 1],
                 "intensity": 110, "range": 42, "spotAngle": 36},
            ]))
            lamp.setdefault("components", []).append(
                comp("LensFlare", brightness=1, size=0.5, color=[1.0, 0.95, 0.85, 0.6]))
    node["components"].append(comp("brakeLightController", BrakeLights=brakes))
    return node


def tyre_paths(car_paths):
    return [p + "/Wheels/" + w + "/Tyre" for p in car_paths for w in ("FL", "FR", "RL", "RR")]


# ---- animals ----

def _anim_states(kind):
    """The animator of an animal: the five bools and a keyframed state for each; none poses the
    animal's own object, which AnimalMovement moves."""
    legs = [p for p, _, _ in animal_rigs.RIGS[kind]["parts"] if p.startswith("Leg")]
    front = [p for p in legs if p.endswith("FL") or p.endswith("FR")]
    stride = 38 if kind != "monkey" else 25
    period = 0.42 if kind == "deer" else 0.32

    def key(t, rot=(0, 0, 0), off=(0, 0, 0)):
        return {"time": round(t, 3), "rotation": list(rot), "offset": list(off)}

    def swing(part, phase, amount):
        a, b = (amount, -amount) if phase == 0 else (-amount, amount)
        return {"part": part, "keys": [key(0, (a, 0, 0)), key(period / 2, (b, 0, 0)), key(period, (a, 0, 0))]}

    stand = {"name": "Stand", "tracks": [{"part": "Body/Head", "keys": [key(0)]}]}
    graze = {"name": "Idle1", "loop": True, "tracks": [
        {"part": "Body/Head", "keys": [key(0, (45, 0, 0)), key(1.2, (52, 6, 0)), key(2.4, (45, 0, 0))]},
        {"part": "Body/Tail", "keys": [key(0, (0, 20, 0)), key(0.6, (0, -20, 0)), key(1.2, (0, 20, 0))]}]}
    look = {"name": "Idle2", "loop": True, "tracks": [
        {"part": "Body/Head", "keys": [key(0, (-5, -30, 0)), key(1.5, (-5, 30, 0)), key(3.0, (-5, -30, 0))]}]}
    scared_tracks = [{"part": "Body/Head", "keys": [key(0, (-25, 0, 0))]},
                     {"part": "Body", "keys": [key(0), key(0.25, (-10, 0, 0), (0, 0.05, 0))]}]
    if front:
        scared_tracks.append({"part": "Body/" + front[0], "keys": [key(0), key(0.2, (-40, 0, 0)), key(0.4)]})
    scared = {"name": "Scared", "loop": True, "tracks": scared_tracks}
    run_tracks = [{"part": "Body", "keys": [key(0), key(period / 4, off=(0, 0.06, 0)), key(period / 2),
                                             key(3 * period / 4, off=(0, 0.06, 0)), key(period)]},
                  {"part": "Body/Head", "keys": [key(0, (10, 0, 0))]}]
    for leg in legs:
        phase = 0 if leg.endswith(("FL", "BR", "L")) else 1
        run_tracks.append(swing("Body/" + leg, phase, stride))
    run = {"name": "Walk", "loop": True, "tracks": run_tracks}
    states = [stand, graze, look, scared, run]
    if kind == "monkey":
        arms = [p for p, _, _ in animal_rigs.RIGS[kind]["parts"] if p.startswith("Arm")]
        jump_tracks = [{"part": "Body", "keys": [key(0), key(0.25, off=(0, 0.5, 0)), key(0.5, off=(0, 0.1, 0))]}]
        jump_tracks += [{"part": "Body/" + a, "keys": [key(0), key(0.25, (-150, 0, 0)), key(0.5, (-60, 0, 0))]}
                        for a in arms]
        jump_tracks.append({"part": "Body/Tail", "keys": [key(0), key(0.5, (30, 0, 0))]})
        states.append({"name": "Jump", "tracks": jump_tracks})
    transitions = [
        {"to": "Jump", "conditions": [{"parameter": "isJump"}]},
        {"to": "Scared", "conditions": [{"parameter": "isScared"}]},
        {"to": "Walk", "conditions": [{"parameter": "isWalk"}, {"parameter": "isScared", "value": False}]},
        {"to": "Idle1", "conditions": [{"parameter": "isIdle1"}, {"parameter": "isScared", "value": False},
                                       {"parameter": "isWalk", "value": False}]},
        {"to": "Idle2", "conditions": [{"parameter": "isIdle2"}, {"parameter": "isScared", "value": False},
                                       {"parameter": "isWalk", "value": False}]},
    ]
    if kind != "monkey":
        transitions = transitions[1:]
    params = [{"name": n} for n in ("isIdle1", "isIdle2", "isWalk", "isScared", "isJump")]
    return states, transitions, params


def _parts(kind):
    """The part objects of an animal, nested as the rig says, each drawing its node."""
    rig = animal_rigs.RIGS[kind]["parts"]
    pivots = {name: p for name, _, p in rig}

    def build(name):
        parent = next(pa for n, pa, _ in rig if n == name)
        base = pivots[parent] if parent else (0, 0, 0)
        at = tuple(pivots[name][k] - base[k] for k in range(3))
        kids = [build(n) for n, pa, _ in rig if pa == name]
        return obj(name, pos=at, comps=[comp("ModelRenderer", model="animals/" + kind, node=name)], kids=kids)
    return [build(n) for n, pa, _ in rig if pa is None]


CALLS = {"deer": "deer_call", "boar": "boar_grunt", "monkey": "monkey_call"}


def animal(name, path, kind, pos, flee_to, behaviour=1, yaw=0.0, speed=9.0, reach=13.0):
    """An animal beside a track that runs off when the player's vehicle comes within `reach`.

    AnimalMovement heads for the point endPoint = its running point's local position minus the
    animal's position, and faces along that same vector. Its running point hangs under an anchor
    placed at minus the animal's position, at three times that position: so endPoint is twice the
    animal's position, on the line from the world's origin through the animal (the levels start
    at the origin and run away from it), and it runs straight out along it. `flee_to` is kept for
    the record; the run's end is 2 × pos."""
    del flee_to
    states, transitions, params = _anim_states(kind)
    for s in states:
        if s["name"] == "Scared":
            s["events"] = [{"time": 0.05, "fire": [{"call": "AnimalMovement.PlayRoarSound", "target": path}]}]
    anchor = obj(name + " Run Anchor", pos=(-pos[0], -pos[1], -pos[2]), kids=[
        obj("Run To", pos=(3 * pos[0], 3 * pos[1], 3 * pos[2]))])
    body = obj(name, pos=pos, rot=(0, yaw, 0), comps=[
        comp("SphereCollider", radius=reach, isTrigger=True),
        comp("Animator", entry="Stand", parameters=params, states=states, transitions=transitions),
        comp("AudioSource", clip=CALLS[kind], volume=0.9, spatialBlend=1.0, minDistance=6, maxDistance=90),
        comp("AnimalMovement", speed=speed, runningPoint=ref(path + " Run Anchor/Run To"), animalBehaviour=behaviour),
    ], kids=_parts(kind))
    return [body, anchor]


def monkey(name, pos, yaw=180.0):
    """A monkey over the track that jumps onto the vehicle and rides along: it waits on a branch
    at roof height; its trigger reaches out towards the oncoming vehicle, so the vehicle's body
    meets it a little before the monkey is over the windscreen."""
    states, transitions, params = _anim_states("monkey")
    return obj(name, pos=pos, rot=(0, yaw, 0), comps=[
        comp("BoxCollider", size=[2.4, 2.6, 2.5], center=[0, -1.1, 1.6], isTrigger=True),
        comp("Animator", entry="Idle2", parameters=params, states=states, transitions=transitions),
        comp("AudioSource", clip=CALLS["monkey"], volume=0.9, spatialBlend=1.0, minDistance=6, maxDistance=60,
             playOnAwake=False),
        comp("MonkeyBehaviour"),
    ], kids=_parts("monkey"))
