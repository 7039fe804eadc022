#!/usr/bin/env python3
"""Writes the gameplay scene "New Scene" and every level file of its parking-type modes.

    python3 tools/levelgen/gen_gameplay.py        (from the repository root)

Outputs content/scenes/gameplay.json and content/levels/<mode>/level<NN>.json (the driving
display's sprites, hud_sprites.py, are written by tools/art/regen.sh). The designs and
their hand-tuned parameters are in levels.py and trolley.py; the interface is in canvas.py.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))

from canvas import canvas, goal_beacon, goal_pointer_controller, mini_map_camera, ui_manager_fields  # noqa: E402
from city import ROOT as CITY_ROOT, city_world, intro_vehicle, kerb_pose as city_kerb_pose  # noqa: E402
import effects  # noqa: E402
import city_routes  # noqa: E402
from levels import offroad_level, parking_level, urban_level  # noqa: E402
from nodes import comp, effects_player, obj, ref, rgba  # noqa: E402
from props import GRASS, mesh, box_collider, model, textured  # noqa: E402
from trolley import trolley_level  # noqa: E402
from vehicles import player_vehicles, GARAGE_MODELS, make_drawable, tag_colliders  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(ROOT, "content")

# The level designs by mode index; the modes' names, folders and level counts are in the mode
# table (src/core/modes.json), which the game is built from too.
DESIGNS = {
    0: lambda n: parking_level(n),
    2: offroad_level,
    3: trolley_level,
    4: lambda n: parking_level(n + 2, time_mode=True),
    5: urban_level,
}


def load_modes():
    with open(os.path.join(ROOT, "src", "core", "modes.json")) as f:
        rows = json.load(f)["modes"]
    # (mode index, folder, object name, level count, designer)
    return [(m["index"], m["levelFolder"], m["sceneObject"], m["levels"], DESIGNS.get(m["index"]))
            for m in rows]


MODES = load_modes()

# City driving and free drive play on the city map; their level objects live under its root.
CITY_MODES = (1, 6)


def write(rel, node):
    path = os.path.join(CONTENT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(node, f, indent=1)
        f.write("\n")


def route_length(level_node):
    route = next(k for k in level_node["children"] if k["name"] == "Route")
    pts = [(0.0, 0.0)] + [(p["position"][0], p["position"][2]) for p in route["children"]]
    return sum(((b[0] - a[0]) ** 2 + (b[1] - a[1]) ** 2) ** 0.5 for a, b in zip(pts, pts[1:]))


def city_level(k, spawns):
    """A city level's object: for now its spawn point on the map, where its intro ends."""
    pos, yaw = spawns[k]
    return obj("Level %02d" % (k + 1), active=False, kids=[obj("SpawnPoint", pos=pos, rot=(0, yaw, 0))])


def city_effects(node, index, n):
    """What a city or free-drive level brings to the map: road works on the pavement ahead of its
    start (city levels), and on every fourth city level and every fifth free drive, dusk with a
    police car flashing at the kerb just ahead."""
    k = n - 1
    if index == 1:
        pos, yaw = city_kerb_pose(k, 85)
        node["children"].append(effects.road_works("Road Works", "./Road Works", pos, yaw))
    if (index == 1 and n % 4 == 0) or (index == 6 and n % 5 == 0):
        node["children"].insert(0, effects.look("dusk"))
        pos, yaw = city_kerb_pose(k, 62, lat=1.2)
        node["children"].append(effects.police_car("Police Car", "./Police Car", pos, yaw))


def intro_cars():
    """Demonstration copies of the garage vehicles for the city intros, each in its own file so
    its "./" references stay relative to the car."""
    cars = []
    for index, model in enumerate(GARAGE_MODELS):
        with open(os.path.join(CONTENT, "vehicles", model + ".json")) as f:
            node = make_drawable(json.load(f))
        node["tag"] = "Player"
        tag_colliders(node, "Player")
        node = intro_vehicle(node, index)
        rel = "scenes/gameplay/intro_car%d.json" % index
        write(rel, node)
        cars.append({"include": rel, "name": node["name"], "active": False})
    return cars


def main():
    city, city_spawns, city_templates = city_world(intro_cars(), city_routes.route_crossings())
    city["children"].append(ambience("ambient_city"))  # heard while the map is on
    modes_field = []
    mode_nodes = []
    time_limits = []
    for index, folder, name, count, design in MODES:
        level_entries = []
        kids = []
        for n in range(1, count + 1):
            if design:
                node = design(n)
                if index == 4:
                    # Allowed time: a generous pace on early levels, tighter later, never below what
                    # a careful driver needs at about 4 m/s plus the start and parking.
                    need = route_length(node) / 4.0 + 12
                    time_limits.append(round(need * (2.2 - 0.03 * n)))
            else:
                node = (city_routes.city_level(n - 1, city_spawns[n - 1]) if index == 1
                        else city_level(n - 1, city_spawns))
                city_effects(node, index, n)
            rel = "levels/%s/level%02d.json" % (folder, n)
            write(rel, node)
            kids.append({"include": rel})
            parent = CITY_ROOT if index in CITY_MODES else "Modes"
            base = "%s/%s/%s" % (parent, name, node["name"])
            level_entries.append({"LevelHandler": ref(base), "SpawnPoint": ref(base + "/SpawnPoint")})
        comps = []
        if index == 4:
            comps.append(comp("TimeParkingHandler", timeCountText=ref("Canvas/Driving Panel/TimerforTimeMode/Clock"),
                              totalLevelTime=time_limits))
        if index in CITY_MODES:
            # Both modes switch the whole map on; their level lists sit on it.
            city["children"].append(obj(name, comps=comps, kids=kids))
            modes_field.append({"ModeHandler": ref(CITY_ROOT), "Levels": level_entries})
        else:
            kids.append(ambience("ambient_countryside"))
            # The mode's look after its levels: a level's own (dusk, night) comes first and wins.
            mode_nodes.append(obj(name, active=False, comps=comps, kids=kids + [mode_look(folder)]))
            modes_field.append({"ModeHandler": ref("Modes/" + name), "Levels": level_entries})

    city["children"] += city_routes.city_controller()

    cars, car_paths, bag_paths, hitch_paths = player_vehicles()
    car_includes = []
    for k, car in enumerate(cars):
        # Each car keeps its own file, so its "./" references stay relative to the car.
        rel = "scenes/gameplay/car%d.json" % k
        write(rel, car)
        car_includes.append({"include": rel})
    confetti = ["Main Camera/Confetti %d" % k for k in (1, 2, 3)]

    scene = {
        "name": "New Scene",
        "templates": {
            **city_templates,
            # Shown over an obstacle that was hit, turned to the follow camera.
            "HitWarningSign": obj("Hit Warning", comps=[comp("hitWarningLookAt")], kids=[
                obj("Sign", comps=[model("props/hit_warning", shadows=False)]),
            ]),
        },
        "objects": [
            obj("Level Controller", comps=[
                comp("NewSceneHandler", Mode=modes_field, Cars=[ref(p) for p in car_paths],
                     BagAndGrill=[ref(p) for p in bag_paths], TrollyConnection=[ref(p) for p in hitch_paths],
                     HitWarningSign={"template": "HitWarningSign"},
                     ReverseIndicator=ref("Canvas/Reverse Hint")),
                comp("VoiceDialogs", _Clips=["voice%02d" % k for k in range(12)], _Source=ref("Level Controller/Voice"),
                     _MusicSource=ref("Level Controller/Result Music"), _BGSound=ref("Level Controller/Level Music")),
            ], kids=level_sounds()),
            obj("UI Manager", comps=[dict(ui_manager_fields("Main Camera", car_paths, confetti),
                                          Horn=ref("Level Controller/Horn"))]),
            # Leaving the level or closing the pause panel plays the back effect.
            effects_player("UI Audio", back=["Menu", "Resume"]),
            canvas_with_hints(),
            obj("Main Camera", pos=(0, 6, -11), rot=(17, 0, 0), comps=[
                comp("Camera", fieldOfView=55, farClipPlane=600),
                comp("FollowCamera", playerCar=ref(car_paths[0]), distance=8, height=2.8, rotationDamping=2.5,
                     minimumFOV=55, maximumFOV=70, pitchAngle=7),
                # After the follow camera: cut-scene cameras take over while one is live.
                comp("CameraBrain", defaultBlend=1.5),
            ], kids=[confetti_node(k) for k in (1, 2, 3)]),
            mirror_cameras(),
            mini_map_camera(car_paths),
            goal_beacon(),
            goal_pointer_controller(),
            obj("Ground", pos=(0, -0.5, 60), layer="Ground", comps=[
                mesh("box", (600, 1, 600), GRASS, smoothness=0.05), box_collider((600, 1, 600))]),
            obj("Vehicles", kids=car_includes),
            obj("Modes", kids=mode_nodes),
            {"include": "scenes/gameplay/city.json"},
            # After the modes: each mode's own sun (in its "Look") comes first and wins.
            obj("Sun", comps=[comp("Light", direction=[-0.4, -1.0, 0.5], intensity=1.1)]),
        ],
    }
    write("scenes/gameplay/city.json", city)
    write("scenes/gameplay.json", scene)
    print("wrote content/scenes/gameplay.json and %d level files" % sum(m[3] for m in MODES))


def sound(name, clip, volume=1.0, loop=False, play=False):
    return obj(name, comps=[comp("AudioSource", clip=clip, volume=volume, loop=loop, playOnAwake=play)])


def level_sounds():
    """The voice lines, the result music, the level's music loop and the horn (all heard the
    same wherever the camera is)."""
    return [sound("Voice", ""), sound("Result Music", "result", 0.8), sound("Level Music", "music_level", 0.25, True, True),
            sound("Horn", "horn", 0.9)]


def ambience(clip):
    # Each mode's surroundings: heard while its object is active.
    return sound("Ambience", clip, 0.35, True, True)


# Each mode's light and air: (sun direction, sun colour, intensity, shadow strength, sky top, horizon,
# ground, fog start, fog end, ambient). Parking under a high midday sun with crisp shadows; off-road
# and trolley in a warm, hazy late afternoon with long shadows; the town streets in a soft morning.
MIDDAY = ([-0.3, -1.0, 0.42], [1.0, 0.97, 0.92], 1.15, 0.8, [0.3, 0.55, 0.88], [0.78, 0.87, 0.96],
          [0.45, 0.45, 0.44], 90, 520, 0.55)
AFTERNOON = ([-0.75, -0.42, 0.5], [1.0, 0.8, 0.58], 1.25, 0.72, [0.34, 0.5, 0.76], [0.94, 0.8, 0.62],
             [0.4, 0.35, 0.26], 45, 330, 0.5)
MORNING = ([0.55, -0.6, 0.58], [1.0, 0.9, 0.78], 1.05, 0.7, [0.36, 0.56, 0.84], [0.88, 0.86, 0.84],
           [0.42, 0.42, 0.42], 60, 420, 0.6)
LOOKS = {"parking": (MIDDAY, "parking"), "timed": (MIDDAY, "parking"), "urban": (MORNING, "urban"),
         "offroad": (AFTERNOON, "offroad"), "trolley": (AFTERNOON, "offroad"), "city": (MORNING, None),
         "free": (MORNING, None)}


def mirror_cameras():
    """The right, left and top mirror views: cameras drawing into the pictures the tutorial's
    mirror panel shows."""
    views = "Canvas/Driving Panel/Tutorial/Mirrors/"
    kids = []
    for name, view in (("Right", "right"), ("Left", "left"), ("Top", "top")):
        kids.append(obj(name, comps=[
            comp("Camera", fieldOfView=55 if view != "top" else 40, nearClipPlane=0.2, farClipPlane=200, depth=-10,
                 targetTexture="mirror_" + view, targetSize=[544, 234]),
            comp("MirrorCamera", view=view, screen=ref(views + name + " View")),
        ]))
    return obj("Mirror Cameras", kids=kids)


def mode_look(folder):
    """The mode's sun, sky and fog, and the scenery around its levels (drawn only)."""
    (sun_dir, sun_col, intensity, strength, top, horizon, ground, fog0, fog1, ambient), scenery = LOOKS[folder]
    kids = [
        obj("Sun", comps=[comp("Light", direction=sun_dir, color=sun_col + [1], intensity=intensity,
                               shadowStrength=strength, shadowDistance=70)]),
        obj("Sky", comps=[comp("Atmosphere", skyTopColor=top + [1], skyHorizonColor=horizon + [1],
                               groundColor=ground + [1], fogColor=horizon + [1], fogStart=fog0, fogEnd=fog1,
                               ambientIntensity=ambient)]),
    ]
    if scenery:
        kids.append(obj("Scenery", comps=[model("scenery/" + scenery, shadows=False)]))
    if scenery == "parking":
        size = (68, 0.1, 300)
        kids.append(obj("Yard", pos=(0, -0.055, 95), comps=[
            mesh("box", size, [0.92, 0.92, 0.92, 1], **textured("concrete", size, smoothness=0.05))]))
    if scenery == "urban":
        size = (40, 0.1, 320)
        kids.append(obj("Pavements", pos=(0, -0.055, 110), comps=[
            mesh("box", size, [0.9, 0.9, 0.9, 1], **textured("concrete", (size[0] / 2, 0, size[2] / 2),
                                                              smoothness=0.05))]))
    return obj("Look", kids=kids)


def canvas_with_hints():
    c = canvas()
    c["children"].append({
        "name": "Reverse Hint", "active": False,
        "components": [
            {"type": "RectTransform", "anchoredPosition": [0, 190], "sizeDelta": [900, 90], "anchorMin": [0.5, 0],
             "anchorMax": [0.5, 0], "pivot": [0.5, 0.5]},
            {"type": "Image", "color": "#0e131bb8", "sprite": "button_round", "border": 40}],
        "children": [{"name": "Text", "components": [
            {"type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [900, 90]},
            {"type": "Text", "text": "Reverse into the bay: hold S", "fontSize": 46, "alignment": 4,
             "color": "#f5c542", "bold": True}]}],
    })
    return c


def confetti_node(k):
    return obj("Confetti %d" % k, pos=(-3 + 3 * (k - 1), 2.5, 8), active=False, comps=[
        comp("ParticleSystem", playOnAwake=True, loop=False, burstCount=120, emissionRate=0, lifetime=2.5,
             startSpeed=6, spread=35, gravity=0.6, startSize=0.15, endSize=0.12, randomColors=True, squares=True,
             spinSpeed=360)])


if __name__ == "__main__":
    main()
