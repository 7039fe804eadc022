/*
 * Gives game code velocities, forces and sleep control over the Bullet body held in state_.
 * Enabling adds the component to its scene's physics world, and disabling or destroying takes it
 * out. Writes go through Dynamic, so they reach Bullet only while the body is in a world and
 * neither static nor kinematic. Out of a world, velocities are read from and written to the
 * component's own fields, and forces are dropped.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/physics/BodyState.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorld.h"

namespace th {

namespace {
// The Bullet body when the component is in a world and dynamic, else null.
btRigidBody* Dynamic(PhysicsWorld* w, const std::unique_ptr<BodyState>& s) {
    if (!w || !s || s->body->isStaticOrKinematicObject()) return nullptr;
    return s->body.get();
}
}  // namespace

Rigidbody::Rigidbody() = default;

// The world lists bodies by raw pointer, so one destroyed while still registered has to be taken
// out here.
Rigidbody::~Rigidbody() {
    if (world_) world_->Remove(*this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::For(*gameObject()->scene()).Add(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->Remove(*this);
}

Vec3 Rigidbody::velocity() const {
    return world_ && state_ ? FromBt(state_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vec3 v) {
    if (auto* b = Dynamic(world_, state_)) {
        b->setLinearVelocity(ToBt(v));
        // Setting a velocity does not wake a sleeping Bullet body, and a sleeping body is not
        // moved.
        b->activate(true);
    } else if (!world_) {
        // A static or kinematic body in a world takes neither branch, so the call leaves it
        // unchanged.
        velocity_ = v;
    }
}

Vec3 Rigidbody::angularVelocity() const {
    return world_ && state_ ? FromBt(state_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    if (auto* b = Dynamic(world_, state_)) {
        b->setAngularVelocity(ToBt(w));
        b->activate(true);
    } else if (!world_) {
        angularVelocity_ = w;
    }
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (world_ && state_) return FromBt(state_->body->getCenterOfMassPosition());
    return transform().TransformPoint(centerOfMass);
}

Vec3 Rigidbody::GetPointVelocity(Vec3 p) const {
    if (!world_ || !state_) return velocity_;
    const btRigidBody& b = *state_->body;
    // Bullet wants the offset from the centre of mass, in world axes. Spinning at 2 rad/s about y,
    // a point 3 m along x gains -6 m/s along z.
    return FromBt(b.getVelocityInLocalPoint(ToBt(p) - b.getCenterOfMassPosition()));
}

void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
    btRigidBody* b = Dynamic(world_, state_);
    if (!b) return;
    btVector3 v = ToBt(f);
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(v);
            break;
        case ForceMode::Acceleration:
            // Bullet divides a force by the mass, so multiplying by it first cancels that: at 2
            // kg, an acceleration of 3 becomes a force of 6.
            b->applyCentralForce(v / b->getInvMass());
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(v);
            break;
        case ForceMode::VelocityChange:
            // setLinearVelocity does not apply the linear factor, so it is applied here; an axis
            // with factor 0 gains nothing.
            b->setLinearVelocity(b->getLinearVelocity() + v * b->getLinearFactor());
            break;
    }
    b->activate(true);
}

void Rigidbody::AddForceAtPosition(Vec3 f, Vec3 p, ForceMode mode) {
    btRigidBody* b = Dynamic(world_, state_);
    if (!b) return;
    btVector3 v = ToBt(f);
    btVector3 rel = ToBt(p) - b->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(v, rel);
            break;
        case ForceMode::Acceleration:
            b->applyForce(v / b->getInvMass(), rel);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(v, rel);
            break;
        case ForceMode::VelocityChange:
            // The linear velocity changes by f whatever the mass, while the spin gained still
            // depends on the inertia.
            b->applyImpulse(v / b->getInvMass(), rel);
            break;
    }
    b->activate(true);
}

void Rigidbody::AddRelativeForce(Vec3 f, ForceMode mode) {
    AddForce(transform().TransformDirection(f), mode);
}

void Rigidbody::AddTorque(Vec3 t, ForceMode mode) {
    btRigidBody* b = Dynamic(world_, state_);
    if (!b) return;
    btVector3 v = ToBt(t);
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(v);
            break;
        case ForceMode::Acceleration:
            // The world inertia tensor cancels the inverse one Bullet applies to torques, which
            // leaves t as the angular acceleration.
            b->applyTorque(b->getInvInertiaTensorWorld().inverse() * v);
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(v);
            break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + v * b->getAngularFactor());
            break;
    }
    b->activate(true);
}

void Rigidbody::AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!Dynamic(world_, state_)) return;
    Vec3 c = worldCenterOfMass();
    float dist = Vec3::Distance(c, position);
    if (radius > 0 && dist > radius) return;
    // With radius 10 and distance 4 the push keeps 0.6 of its force.
    float fade = radius > 0 ? 1.0f - dist / radius : 1.0f;
    // Only the direction uses the lowered source; the fade above is measured from the real
    // position.
    Vec3 dir = (c - (position - Vec3::Up() * upwardsModifier)).Normalized();
    if (dir.Length() == 0) dir = Vec3::Up();
    AddForce(dir * (force * fade), mode);
}

bool Rigidbody::IsSleeping() const {
    return world_ && state_ && state_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (auto* b = Dynamic(world_, state_)) b->activate(true);
}

void Rigidbody::Sleep() {
    if (auto* b = Dynamic(world_, state_)) {
        // Cleared first, so that a later wake starts from rest instead of resuming the old motion.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    }
}

}  // namespace th
