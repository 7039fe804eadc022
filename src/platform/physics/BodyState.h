#pragma once
// The Bullet side of one Rigidbody. Internal to the physics library.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/physics/ObjectTag.h"

namespace th {

class Transform;
class Rigidbody;
struct ColliderState;

struct BodyState {
    explicit BodyState(Rigidbody* owner);
    ~BodyState();

    Rigidbody* owner;
    btEmptyShape empty;  // the shape of a body without colliders
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderState*> parts;  // solid colliders in the body's shape, by child index
    ObjectTag tag;
    int serial = 0;
    std::uint64_t chain = 0;  // the ancestors its pose chain was worked out for
    bool inWorld = false;
    bool shapeDirty = true;

    // Settings as last applied.
    bool applied = false;
    float mass = 0;
    bool kinematic = false;
    bool gravity = true;
    float drag = 0;
    float angularDrag = 0;
    Vec3 com;
    int constraints = 0;

    // The transform as the body last wrote it (or as last seen); a difference is a teleport.
    bool synced = false;
    std::uint64_t seenVersion = 0;
    Vec3 seenPosition;
    Quat seenRotation;

    // A kinematic body on its way to `target` during the step. The target is worked out again
    // when a transform of `poseChain` (its object and every ancestor) is stamped after
    // `targetAt`, its own local placement differs from `targetFrom`, or it is `targetStale`.
    bool sweeping = false;
    btTransform target = btTransform::getIdentity();
    std::vector<const Transform*> poseChain;
    std::uint64_t targetAt = 0;
    Vec3 targetFromPosition;
    Quat targetFromRotation;
    bool targetStale = true;

    // Linear velocity just before the step, for contact reports.
    btVector3 preVelocity{0, 0, 0};
};

}  // namespace th
