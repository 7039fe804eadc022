#pragma once
// The Bullet objects behind the physics components, for the vehicle library. Internal: game code
// never includes this.
#include <btBulletDynamicsCommon.h>

#include "platform/engine/Math.h"

namespace th {

class Collider;
class PhysicsWorld;
class Rigidbody;

struct BulletAccess {
    static btDiscreteDynamicsWorld& World(PhysicsWorld& w);
    // The body's Bullet body while it is in a world, else null.
    static btRigidBody* Body(Rigidbody& rb);
    // The centre-of-mass frame offset of a body (its centerOfMass as applied).
    static Vec3 CenterOfMass(const Rigidbody& rb);
    static Collider* ColliderOf(const btCollisionObject* o, int shapeIndex);
    static Rigidbody* RigidbodyOf(const btCollisionObject* o);
    static bool IsTrigger(const btCollisionObject* o);
};

}  // namespace th
