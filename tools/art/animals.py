"""The ambient animals (content/models/animals/<name>.glb): a deer-like grazer, a boar-like runner
and a monkey, low-poly, one node per part built around its pivot (animal_rigs.py), so the game
poses each part by turning its object."""
import os

from animal_rigs import LEG_LENGTH, RIGS
from mesh import Mesh, Model

MATS = {
    "deer": dict(color=(0.6, 0.4, 0.22), rough=0.9),
    "deer_light": dict(color=(0.86, 0.78, 0.64), rough=0.9),
    "boar": dict(color=(0.28, 0.23, 0.2), rough=0.95),
    "boar_dark": dict(color=(0.16, 0.13, 0.12), rough=0.95),
    "monkey": dict(color=(0.45, 0.3, 0.18), rough=0.9),
    "monkey_face": dict(color=(0.82, 0.64, 0.5), rough=0.8),
    "hoof": dict(color=(0.1, 0.09, 0.08), rough=0.8),
    "horn": dict(color=(0.85, 0.8, 0.7), rough=0.6),
    "eye": dict(color=(0.03, 0.03, 0.03), rough=0.2),
    "nose": dict(color=(0.2, 0.12, 0.1), rough=0.6),
}


def pivot(animal, part):
    for name, _, p in RIGS[animal]["parts"]:
        if name == part:
            return p
    raise KeyError(part)


def leg(coat, hoof, length, top, bottom, seed=0):
    """A leg hanging from its pivot at the origin: a thigh tapering to the shin, and a hoof."""
    m = Mesh()
    m.cylinder(coat, (0, -length * 0.25, 0), top, length * 0.5, segments=6, radius2=top * 0.7, caps="end")
    m.cylinder(coat, (0, -length * 0.68, 0), top * 0.7, length * 0.42, segments=6, radius2=bottom, caps=False)
    m.box(hoof, (0, -length + 0.035, 0.01), (bottom * 2.4, 0.07, bottom * 2.8), bottom=False)
    return m


def deer():
    body = Mesh()
    body.blob("deer", (0, 0, 0), (0.2, 0.24, 0.56), seed=3, rings=4, segments=8, jitter=0.05)
    body.blob("deer_light", (0, -0.12, 0.05), (0.15, 0.12, 0.42), seed=4, rings=3, segments=6, jitter=0.04)
    head = Mesh()
    head.cylinder("deer", (0, 0.17, 0.1), 0.08, 0.4, segments=6, radius2=0.06, caps=False)
    head.box("deer", (0, 0.38, 0.22), (0.15, 0.17, 0.3), taper=0.03)
    head.box("nose", (0, 0.35, 0.38), (0.07, 0.07, 0.04))
    for s in (-1, 1):
        head.box("deer", (s * 0.1, 0.5, 0.12), (0.1, 0.05, 0.03), yaw=s * 20)
        head.box("eye", (s * 0.078, 0.42, 0.27), (0.02, 0.03, 0.03))
        # Antlers: a beam and two tines.
        head.cylinder("horn", (s * 0.06, 0.6, 0.14), 0.015, 0.2, segments=4, caps=False)
        head.cylinder("horn", (s * 0.09, 0.66, 0.2), 0.012, 0.12, axis="z", segments=4, caps=False)
        head.cylinder("horn", (s * 0.12, 0.72, 0.12), 0.012, 0.12, segments=4, caps=False)
    tail = Mesh()
    tail.box("deer_light", (0, -0.04, -0.04), (0.08, 0.12, 0.06))
    parts = {"Body": body, "Head": head, "Tail": tail}
    for name in ("Leg FL", "Leg FR", "Leg BL", "Leg BR"):
        parts[name] = leg("deer", "hoof", LEG_LENGTH["deer"], 0.07, 0.03)
    return parts


def boar():
    body = Mesh()
    body.blob("boar", (0, 0, 0), (0.25, 0.27, 0.56), seed=7, rings=4, segments=8, jitter=0.08)
    body.box("boar_dark", (0, 0.24, -0.02), (0.08, 0.1, 0.8), taper=0.02, bottom=False)  # the bristles
    head = Mesh()
    head.box("boar", (0, -0.02, 0.16), (0.26, 0.3, 0.36), taper=0.05)
    head.cylinder("boar_dark", (0, -0.08, 0.4), 0.07, 0.14, axis="z", segments=6)
    for s in (-1, 1):
        head.cylinder("horn", (s * 0.08, -0.1, 0.38), 0.018, 0.12, segments=4, radius2=0.0)
        head.box("boar_dark", (s * 0.1, 0.16, 0.08), (0.07, 0.1, 0.04))
        head.box("eye", (s * 0.12, 0.06, 0.28), (0.02, 0.025, 0.025))
    tail = Mesh()
    tail.cylinder("boar_dark", (0, -0.08, -0.02), 0.015, 0.18, segments=4, caps=False)
    parts = {"Body": body, "Head": head, "Tail": tail}
    for name in ("Leg FL", "Leg FR", "Leg BL", "Leg BR"):
        parts[name] = leg("boar", "hoof", LEG_LENGTH["boar"], 0.07, 0.04)
    return parts


def monkey():
    body = Mesh()
    body.blob("monkey", (0, 0.02, 0), (0.13, 0.18, 0.14), seed=11, rings=4, segments=7, jitter=0.05)
    head = Mesh()
    head.blob("monkey", (0, 0.08, 0), (0.1, 0.1, 0.1), seed=12, rings=4, segments=7, jitter=0.03)
    head.box("monkey_face", (0, 0.06, 0.08), (0.12, 0.1, 0.05), taper=0.01)
    for s in (-1, 1):
        head.box("monkey", (s * 0.11, 0.1, 0.0), (0.04, 0.06, 0.03))
        head.box("eye", (s * 0.03, 0.09, 0.105), (0.02, 0.02, 0.01))
    parts = {"Body": body, "Head": head}
    for name in ("Arm L", "Arm R"):
        parts[name] = leg("monkey", "monkey_face", 0.36, 0.04, 0.025)
    for name in ("Leg L", "Leg R"):
        parts[name] = leg("monkey", "monkey_face", LEG_LENGTH["monkey"], 0.045, 0.03)
    tail = Mesh()
    # A curled tail: short segments bending up and back.
    pts = [(0, 0, 0), (0, -0.06, -0.1), (0, -0.04, -0.22), (0, 0.06, -0.3), (0, 0.18, -0.3)]
    for a, b in zip(pts, pts[1:]):
        mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2)
        tail.box("monkey", mid, (0.035, abs(b[1] - a[1]) + 0.035, abs(b[2] - a[2]) + 0.035))
    parts["Tail"] = tail
    return parts


ANIMALS = {"deer": deer, "boar": boar, "monkey": monkey}


def generate(out_dir):
    from gltf import write_glb
    os.makedirs(os.path.join(out_dir, "animals"), exist_ok=True)
    written = []
    for name in sorted(ANIMALS):
        parts = ANIMALS[name]()
        model = Model(MATS)
        for part, _, _ in RIGS[name]["parts"]:
            model.node(part, parts[part])
        path = os.path.join(out_dir, "animals", name + ".glb")
        write_glb(path, model)
        written.append((path, model.count()))
    return written
