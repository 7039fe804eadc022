#pragma once
// What a Bullet collision object stands for: a body (its compound of solid colliders) or one
// collider with an object of its own (static, or a trigger). Stored as the object's user pointer.
#include <btBulletDynamicsCommon.h>

namespace th {

class Collider;
class Rigidbody;
struct BodyState;
struct ColliderState;

struct ObjectTag {
    BodyState* body = nullptr;
    ColliderState* collider = nullptr;

    // The collider behind a shape index (a compound child index; ignored for own objects).
    Collider* ColliderAt(int index) const;
    // The body the object belongs to (for a trigger that follows a body, that body), or null.
    Rigidbody* rigidbody() const;
    bool isTrigger() const;

    static ObjectTag* Of(const btCollisionObject* o) {
        return o ? static_cast<ObjectTag*>(o->getUserPointer()) : nullptr;
    }
};

}  // namespace th
