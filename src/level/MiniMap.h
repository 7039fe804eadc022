#pragma once
// The mini-map's marks over the picture of its top-down camera (`mapCamera`, looking straight
// down with the world's +z at the top of the picture): `player`, an arrow at the vehicle's place
// turned to its heading, and `goal`, a pin where the goal lies (GoalPointer::CurrentGoal), held
// on the map's rim when the goal lies beyond it and hidden while there is none. Both are
// widgets inside the map's rectangle, placed by their anchors every LateUpdate. The camera draws
// only while the map is shown (enabled with it, disabled when it hides).
#include "platform/engine/Camera.h"
#include "platform/engine/Registry.h"

namespace th {

class MiniMap : public Component {
public:
    Handle<Camera> mapCamera;
    Handle<GameObject> player;
    Handle<GameObject> goal;
    float rim = 0.44f;  // farthest a pin goes from the map's centre, in map widths

    // The map point (anchor, 0..1, y down) of a world point for a camera at `camera` that sees
    // `halfExtent` metres either side of its centre; held within `rim` of the centre (a circle)
    // when it lies further out. `clamped` tells whether it was held.
    static Vec2 MapPoint(Vec3 world, Vec3 camera, float halfExtent, float rim, bool* clamped);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    static void Reflect(Fields<MiniMap>& f) {
        f.field("mapCamera", &MiniMap::mapCamera)
            .field("player", &MiniMap::player)
            .field("goal", &MiniMap::goal)
            .field("rim", &MiniMap::rim);
    }
};

}  // namespace th
