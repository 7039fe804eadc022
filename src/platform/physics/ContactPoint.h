#pragma once
// One point of a contact between two colliders, as seen by one of them.
#include "platform/engine/Math.h"

namespace th {

class Collider;

struct ContactPoint {
    Vec3 point;            // on the other collider's surface, world space
    Vec3 normal;           // from the other collider towards this one
    float separation = 0;  // negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

}  // namespace th
