#pragma once
// The Bullet side of one ConfigurableJoint. Internal to the physics library.
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "platform/engine/Math.h"

namespace th {

class Rigidbody;

struct JointState {
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    bool inWorld = false;
    // What the constraint was built for.
    Rigidbody* own = nullptr;
    Rigidbody* other = nullptr;
    bool hadOther = false;
    Vec3 anchor;
    Vec3 connectedAnchor;
    int motions[6] = {};
    float limits[5] = {};
    bool collide = false;
};

}  // namespace th
