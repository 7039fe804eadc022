#pragma once
// Base of every collider. A collider belongs to the nearest Rigidbody on its object or an
// ancestor (the body's compound shape); without one it is static. A trigger does not collide:
// it reports OnTriggerEnter / Stay / Exit to the components of both sides when its shape really
// overlaps another collider's (at least one of the two must belong to a body).
//
// A collider takes part while it is enabled and its object is active. Disabling it (or its
// object) takes it out of the world at once, silently: a trigger that is switched off while
// something is inside it sends no exit, and a collider switched off inside a trigger causes no
// exit either; neither side hears about the pair again unless it comes back and overlaps anew.
#include <memory>

#include "platform/engine/Registry.h"
#include "platform/physics/ColliderShape.h"

namespace th {

class PhysicsWorld;
class Rigidbody;
struct ColliderState;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    Vec3 center;  // offset of the shape in the object's local space

    // The body this collider is part of, or null when it is static. Follows the world's last
    // update of the hierarchy (at the latest, the start of each fixed step).
    Rigidbody* attachedRigidbody() const;
    // In a physics world now (enabled, active, not destroyed).
    bool inWorld() const { return world_ != nullptr; }

    // The geometry, in the object's local space before scaling.
    virtual ColliderShape shape() const = 0;
    // Whether shape() still gives `s`, a description this collider gave earlier; told without
    // making a whole new one (every collider is asked at every step).
    virtual bool SameShape(const ColliderShape& s) const { return shape() == s; }

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Fields<Collider>& f) {
        f.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center);
    }

private:
    friend class PhysicsWorld;
    friend struct BulletAccess;
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<ColliderState> state_;
};

}  // namespace th
