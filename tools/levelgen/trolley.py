"""Trolley levels: hitch the trolley first (back up to it), then tow it to the finish."""
from nodes import comp, obj, ref
from props import CONCRETE, DIRT, box_collider, mesh
from vehicles import trailer_node
from levels import finish, ground, offroad_track, points



def trolley(pos, yaw):
    """The utility trailer as the level's trolley: parked (kinematic) until hitched. Its hitch bar
    carries the hitch volume; references are from the level root, so the trolley must be its
    direct child."""
    node = trailer_node()
    node["name"] = "Trolley"
    node["position"] = list(pos)
    node["rotation"] = [0, yaw, 0]
    for c in node["components"]:
        if c["type"] == "Rigidbody":
            c["isKinematic"] = True
    node["children"].append(obj("Load", pos=(0, 1.05, -0.2), comps=[mesh("box", (1.3, 0.5, 1.5), DIRT)]))
    node["children"].append(obj("Hitch", pos=(0, 0.55, 2.0), kids=[
        obj("Bar", pos=(0, 0, 0.2), comps=[mesh("box", (0.12, 0.12, 1.0), CONCRETE)]),
        obj("Hitch Volume", pos=(0, 0, 0.9), comps=[
            box_collider((1.6, 1.2, 1.2), trigger=True),
            comp("TrollyConnecterHandler", trolly=ref("./Trolley"), joint=ref("./Trolley"),
                 trailerScript=ref("./Trolley"), wheel1=ref("./Trolley/Wheels/L"),
                 wheel2=ref("./Trolley/Wheels/R")),
        ]),
    ]))
    return node


def trolley_level(n):
    kids = [obj("SpawnPoint", pos=(0, 0.8, 0))]
    # The trolley waits behind the start on early levels, then off to one side further on.
    if n <= 10:
        tz = -7.5
        kids.append(trolley((0, 0, tz), 0))
        # The car backs up until its connector (2.4 m behind its centre) is in the hitch volume.
        route_pts = [("R", 0, -1.0), ("R", 0, tz + 5.0)]
        start_z = 0
    else:
        side = 1 if n % 2 else -1
        tx, tz = side * 6.0, 14.0
        kids.append(trolley((tx, 0, tz), 0))
        route_pts = [("F", side * 2.0, 10), ("F", tx, tz + 12), ("F", tx, tz + 15.5), ("R", tx, tz + 10),
                     ("R", tx, tz + 5.0)]
        start_z = tz + 16
    track, more, x, z = offroad_track(n, trolley=True)
    # The towing track starts after the hitch.
    shift = start_z + 6
    for node in track:
        p = node.get("position", [0, 0, 0])
        node["position"] = [p[0], p[1], p[2] + shift]
    route_pts += [(k, px, pz + shift) for (k, px, pz) in more[1:]]
    z += shift
    route_pts.append(("F", x, z + 4))
    kids += track
    kids += finish(x, z + 4)
    kids.append(ground(kids, route_pts, (x, z + 9)))
    kids.append(points(route_pts))
    return obj("Level %02d" % n, active=False, kids=kids)
