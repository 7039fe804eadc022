#pragma once
// The result of a ray cast.
#include "platform/engine/Math.h"

namespace th {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the hit collider belongs to, or null

    Transform* transform() const;
};

}  // namespace th
