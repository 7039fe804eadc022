"""The animals' parts and where each turns (its pivot), in the animal's own frame: x right, y up,
z the way it faces, metres, feet on y = 0. The models (animals.py) build every part around its
pivot, and the level generator puts one object per part at its pivot, under its parent part, so
the animator's keyframes turn legs at the hip and heads at the neck. Plain data: no imports."""

# name -> {"parts": [(part, parent or None, pivot)], "size": metres nose to tail}
RIGS = {
    "deer": {"parts": [
        ("Body", None, (0.0, 1.0, 0.0)),
        ("Head", "Body", (0.0, 1.18, 0.42)),
        ("Leg FL", "Body", (-0.13, 0.95, 0.4)),
        ("Leg FR", "Body", (0.13, 0.95, 0.4)),
        ("Leg BL", "Body", (-0.13, 0.95, -0.42)),
        ("Leg BR", "Body", (0.13, 0.95, -0.42)),
        ("Tail", "Body", (0.0, 1.12, -0.56)),
    ]},
    "boar": {"parts": [
        ("Body", None, (0.0, 0.56, 0.0)),
        ("Head", "Body", (0.0, 0.58, 0.5)),
        ("Leg FL", "Body", (-0.14, 0.44, 0.34)),
        ("Leg FR", "Body", (0.14, 0.44, 0.34)),
        ("Leg BL", "Body", (-0.14, 0.44, -0.36)),
        ("Leg BR", "Body", (0.14, 0.44, -0.36)),
        ("Tail", "Body", (0.0, 0.68, -0.56)),
    ]},
    "monkey": {"parts": [
        ("Body", None, (0.0, 0.4, 0.0)),
        ("Head", "Body", (0.0, 0.6, 0.04)),
        ("Arm L", "Body", (-0.15, 0.53, 0.04)),
        ("Arm R", "Body", (0.15, 0.53, 0.04)),
        ("Leg L", "Body", (-0.09, 0.28, -0.02)),
        ("Leg R", "Body", (0.09, 0.28, -0.02)),
        ("Tail", "Body", (0.0, 0.3, -0.15)),
    ]},
}

# How long each leg is from its pivot to the ground.
LEG_LENGTH = {"deer": 0.95, "boar": 0.44, "monkey": 0.28}
