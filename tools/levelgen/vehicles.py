"""The player vehicles of the gameplay scene: one per garage vehicle, taken from content/vehicles
and given what level play adds to them (the player tag, the trolley hitch point, the off-road
luggage, the mud sprays)."""
import copy
import json
import os

import effects
from nodes import comp, obj, ref
from props import box_collider, mesh, rgba

CONTENT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "content"))

# Garage order (content/garage/vehicles.json) -> the vehicle file that drives it.
GARAGE_MODELS = ["pickup", "rally_hatch", "expedition", "compact_suv", "rival_truck"]


def body_extent(node):
    """Half length of the vehicle body and the height of its bumper, from its colliders."""
    rear, height = 2.2, 0.6
    for kid in node.get("children", []):
        for c in kid.get("components", []):
            if c["type"] == "BoxCollider":
                size = c.get("size", [1, 1, 1])
                center = c.get("center", [0, 0, 0])
                rear = max(rear, size[2] / 2 - center[2])
                height = min(height, center[1]) if center[1] > 0.3 else height
    return rear, height


def tag_colliders(node, tag):
    if any(c["type"] in ("BoxCollider", "SphereCollider", "CapsuleCollider") for c in node.get("components", [])):
        node["tag"] = tag
    for kid in node.get("children", []):
        if kid.get("name") != "Wheels":
            tag_colliders(kid, tag)


def spray(name, x, z):
    return obj(name, pos=(x, 0.3, z), rot=(-30, 0, 0), active=False, comps=[
        comp("ParticleSystem", playOnAwake=True, loop=True, emissionRate=40, lifetime=0.8, startSpeed=3,
             direction=[0, 1, -1], spread=25, gravity=1.0, startSize=0.25, endSize=0.4,
             startColor=rgba(0.3, 0.2, 0.1, 0.9), endColor=rgba(0.3, 0.2, 0.1, 0))])


def car_sounds():
    src = "./All Audio Sources/"
    return comp("VehicleSounds", engineSource=ref(src + "Engine"), squealSource=ref(src + "Squeal"),
                skidSource=ref(src + "Skid"), effectsSource=ref(src + "Effects"))


def sound_sources():
    """The car's sources, under the child the level switches off when the car is parked. They
    sit in the world at the car, heard at full level from the follow camera's distance."""
    def source(name, clip, loop):
        return obj(name, comps=[comp("AudioSource", clip=clip, loop=loop, spatialBlend=1.0, minDistance=12,
                                     maxDistance=120)])
    return obj("All Audio Sources", kids=[source("Engine", "engine_loop", True), source("Squeal", "squeal_loop", True),
                                          source("Skid", "skid_loop", True), source("Effects", "", False)])


def part_nodes(parts):
    """The drawn primitives of a VehicleModel as MeshRenderer objects."""
    out = []
    for k, part in enumerate(parts):
        shape = part.get("shape", "box")
        size = part.get("size", [1, 1, 1])
        if shape == "cylinder":
            size = [size[0], size[1], size[0]]
        color = part.get("color", [0.8, 0.8, 0.8, 1])
        out.append(obj("Piece %d" % (k + 1), pos=part.get("offset", [0, 0, 0]), rot=part.get("rotation", [0, 0, 0]),
                       comps=[comp("MeshRenderer", shape=shape, size=size,
                                   material={"color": color, "smoothness": 0.5})]))
    return out


def model_of(node):
    """The generated model (content/models/vehicles/<file>.glb) of a vehicle file's root node,
    found by the vehicle's name; None when there is none."""
    for fname in sorted(os.listdir(os.path.join(CONTENT, "vehicles"))):
        if not fname.endswith(".json"):
            continue
        with open(os.path.join(CONTENT, "vehicles", fname)) as f:
            if json.load(f).get("name") == node.get("name"):
                stem = fname[:-5]
                if os.path.exists(os.path.join(CONTENT, "models", "vehicles", stem + ".glb")):
                    return "vehicles/" + stem
    return None


def model_nodes(model, names):
    return [obj(n, comps=[comp("ModelRenderer", model=model, node=n)]) for n in names]


def drawable(node, model=None):
    """Gives every VehicleModel of a vehicle file children the renderer draws: the generated
    model's body, glass and lamps, and its wheel under an object that follows each wheel's steer
    and spin (primitives from the VehicleModel parts when the vehicle has no model). The lamp
    objects keep their primitives, moved just in front of the modelled lenses, as the glow that
    VehicleLights switches."""
    for kid in node.get("children", []):
        drawable(kid, model)
    models = [c for c in node.get("components", []) if c["type"] == "VehicleModel"]
    if not models:
        return node
    parts = part_nodes(models[0].get("parts", []))
    is_wheel = any(c["type"] == "WheelCollider" for c in node.get("components", []))
    if model and is_wheel:
        parts = model_nodes(model, ["Wheel"])
    elif model and node.get("_root"):
        parts = model_nodes(model, ["Body", "Glass", "Lights"])
    elif model:
        for p in parts:
            pos = p.get("position", [0, 0, 0])
            z = node.get("position", [0, 0, 0])[2]
            p["position"] = [pos[0], pos[1], round(pos[2] + (0.045 if z > 0 else -0.045), 3)]
    if is_wheel:
        node.setdefault("children", []).append(
            obj("Tyre", comps=[comp("WheelPose", wheel=ref("./" + node["_path"]))], kids=parts))
    else:
        node.setdefault("children", []).append(obj("Model", kids=parts))
    return node


def mark_paths(node, path):
    for kid in node.get("children", []):
        kid_path = (path + "/" if path else "") + kid["name"]
        kid["_path"] = kid_path
        mark_paths(kid, kid_path)


def strip_paths(node):
    node.pop("_path", None)
    for kid in node.get("children", []):
        strip_paths(kid)


def make_drawable(node, prefix=""):
    """`prefix` is the node's own path from the root of the file it ends up in ("" when it is
    that root)."""
    model = model_of(node)
    mark_paths(node, prefix.rstrip("/"))
    node["_root"] = True
    drawable(node, model)
    node.pop("_root", None)
    strip_paths(node)
    return node


def player_vehicles():
    nodes, car_paths, bag_paths, hitch_paths = [], [], [], []
    for index, model in enumerate(GARAGE_MODELS):
        with open(os.path.join(CONTENT, "vehicles", model + ".json")) as f:
            node = json.load(f)
        node = make_drawable(copy.deepcopy(node))
        effects.skid_marks(node)
        effects.lamp_glows(node)
        name = "Car %d" % index
        node["name"] = name
        node["active"] = False
        node["tag"] = "Player"
        tag_colliders(node, "Player")
        rear, _ = body_extent(node)
        node["components"].append(comp("MudTrackChecker", rb=ref("."), leftTireMudParticle=ref("./Mud Spray L"),
                                       rightTireMudParticle=ref("./Mud Spray R")))
        kids = node.setdefault("children", [])
        node["components"].append(car_sounds())
        kids[:] = [k for k in kids if k["name"] != "All Audio Sources"] + [sound_sources()]
        kids.append(spray("Mud Spray L", -0.8, -rear + 0.6))
        kids.append(spray("Mud Spray R", 0.8, -rear + 0.6))
        # The hitch point sits behind the rear bumper; its connector is what the trolley's hitch
        # volume reacts to.
        kids.append(obj("Trolly Connection", pos=(0, 0.55, -rear - 0.15), active=False, kids=[
            obj("Ball", comps=[mesh("sphere", (0.14, 0.14, 0.14), rgba(0.6, 0.6, 0.62))]),
            obj("Connector", tag="Connector", comps=[box_collider((0.3, 0.3, 0.3))]),
        ]))
        kids.append(obj("Bag And Grill", active=False, kids=[
            obj("Roof Rack", pos=(0, 2.05, 0.1), comps=[mesh("box", (1.5, 0.08, 1.8), rgba(0.15, 0.15, 0.15))]),
            obj("Bags", pos=(0, 2.3, 0.1), comps=[mesh("box", (1.3, 0.4, 1.4), rgba(0.35, 0.3, 0.2))]),
            obj("Grill Guard", pos=(0, 0.75, rear + 0.12), comps=[mesh("box", (1.6, 0.55, 0.08), rgba(0.2, 0.2, 0.2))]),
        ]))
        nodes.append(node)
        car_paths.append("Vehicles/" + name)
        bag_paths.append("Vehicles/%s/Bag And Grill" % name)
        hitch_paths.append("Vehicles/%s/Trolly Connection" % name)
    return nodes, car_paths, bag_paths, hitch_paths


def trailer_node():
    with open(os.path.join(CONTENT, "vehicles", "utility_trailer.json")) as f:
        return make_drawable(json.load(f), prefix="Trolley")
