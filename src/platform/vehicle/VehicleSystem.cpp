/*
 * Drives the wheel colliders of one physics world by grouping them into cars, one per Rigidbody,
 * each backed by a TireVehicle. Add, Remove and changes in the hierarchy or the bodies only mark
 * the grouping dirty; BeforeStep rebuilds it when needed and then steps each car. A step copies
 * the settings from the colliders into the tyre model, simulates, and copies contacts, spin and
 * load back. A car's wheel list and its vehicle's wheels share indices, so both must be filled in
 * the same order.
 */
#include "platform/vehicle/VehicleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/BulletAccess.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/ChainHash.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/TireVehicle.h"
#include "platform/vehicle/WheelCollider.h"
#include "platform/vehicle/WheelRaycaster.h"

namespace th {

namespace {

// A point of `go`'s local space in the frame of its ancestor `top` (top's own scale included).
Vec3 PointUnder(const GameObject* go, const GameObject* top, Vec3 local) {
    // Each level applies scale, then rotation, then position: with no rotation, a point (0, 1, 0)
    // in an object at (1, 0, 0) with scale 2 becomes (1, 2, 0). The position and rotation of `top`
    // are left out because the result is relative to it.
    Vec3 p = local;
    for (const GameObject* g = go; g && g != top; g = g->parent()) {
        const Transform& t = g->transform();
        p = t.localPosition + t.localRotation * Vec3::Scale(t.localScale, p);
    }
    return Vec3::Scale(top->transform().lossyScale(), p);
}

Rigidbody* BodyOf(WheelCollider& w) {
    // A nearest body that is not in the world gives null, even if another body sits higher up.
    Rigidbody* rb = w.gameObject()->GetComponentInParent<Rigidbody>();
    return rb && rb->inWorld() ? rb : nullptr;
}

}  // namespace

struct VehicleSystem::Car {
    Rigidbody* body = nullptr;
    btRigidBody* chassis = nullptr;
    std::vector<WheelCollider*> wheels;
    // Declared before `vehicle`, so it is destroyed after it: the vehicle keeps a raw pointer to
    // this raycaster.
    std::unique_ptr<WheelRaycaster> ray;
    std::unique_ptr<TireVehicle> vehicle;
};

VehicleSystem::VehicleSystem(PhysicsWorld& world) : world_(world) {}

VehicleSystem::~VehicleSystem() {
    // Works on a copy, since the member list is emptied before the wheels are handed on. Clearing
    // system_ first stops Add in the new system from calling back into this one.
    auto wheels = wheels_;
    for (WheelCollider* w : wheels)
        w->system_ = nullptr;
    wheels_.clear();
    cars_.clear();
    // Wheels of objects that moved to another scene carry on there.
    for (WheelCollider* w : wheels) {
        Scene* s = w->gameObject() ? w->gameObject()->scene() : nullptr;
        if (s && s != &world_.scene() && w->isActiveAndEnabled())
            For(PhysicsWorld::For(*s)).Add(*w);
    }
}

VehicleSystem& VehicleSystem::For(PhysicsWorld& world) {
    return world.Hook<VehicleSystem>();
}

void VehicleSystem::Add(WheelCollider& w) {
    if (w.system_ == this) return;
    if (w.system_) w.system_->Remove(w);
    w.system_ = this;
    wheels_.push_back(&w);
    dirty_ = true;
}

void VehicleSystem::Remove(WheelCollider& w) {
    if (w.system_ != this) return;
    std::erase(wheels_, &w);
    w.system_ = nullptr;
    w.body_ = nullptr;
    w.isGrounded = false;
    dirty_ = true;
    // The car goes at once: nothing may point at the wheel after this.
    for (auto& c : cars_)
        std::erase(c->wheels, &w);
}

void VehicleSystem::Regroup() {
    // Cars are rebuilt from scratch; what must survive, the wheel's speed and roll angle, is
    // restored from the collider below.
    cars_.clear();
    for (WheelCollider* w : wheels_) {
        w->chain_ = ChainHash(w->gameObject());
        w->body_ = BodyOf(*w);
        w->mountKeyed_ = false;
        if (!w->body_) {
            w->isGrounded = false;
            continue;
        }
        auto it =
            std::find_if(cars_.begin(), cars_.end(), [&](auto& c) { return c->body == w->body_; });
        if (it == cars_.end()) {
            auto car = std::make_unique<Car>();
            car->body = w->body_;
            car->chassis = BulletAccess::Body(*w->body_);
            car->ray = std::make_unique<WheelRaycaster>(&BulletAccess::World(world_), car->chassis);
            car->vehicle = std::make_unique<TireVehicle>(car->chassis, car->ray.get());
            cars_.push_back(std::move(car));
            it = cars_.end() - 1;
        }
        Car& car = **it;
        car.wheels.push_back(w);
        // The zero connection point is provisional: Step writes the real one before the vehicle is
        // simulated.
        car.vehicle->AddWheel(btVector3(0, 0, 0), w->radius, w->suspensionDistance);
        TireVehicle::Wheel& tw = car.vehicle->wheels.back();
        tw.omega = w->rpm * 2 * kPi / 60;
        tw.spin = w->spin_;
    }
    dirty_ = false;
}

void VehicleSystem::BeforeStep(float dt) {
    // Wheels whose object went to another scene go to that scene's world; a wheel moved in the
    // hierarchy may belong to another body now. Both are looked for only when the hierarchy
    // has changed since the last step.
    if (Engine::hierarchyVersion() != seenHierarchy_) {
        seenHierarchy_ = Engine::hierarchyVersion();
        // Collected first, because Remove erases from the list being walked.
        std::vector<WheelCollider*> away;
        for (WheelCollider* w : wheels_) {
            const GameObject* go = w->gameObject();
            if (go->scene() != &world_.scene())
                away.push_back(w);
            else if (ChainHash(go) != w->chain_)
                dirty_ = true;
        }
        for (WheelCollider* w : away) {
            Remove(*w);
            if (Scene* s = w->gameObject()->scene()) For(PhysicsWorld::For(*s)).Add(*w);
        }
    }
    if (world_.bodyChanges() != bodyChanges_) {
        bodyChanges_ = world_.bodyChanges();
        dirty_ = true;
    }
    // A changed chassis pointer means the car's Bullet body was replaced, and unequal counts mean
    // a wheel has left, which would misalign the shared indices.
    for (auto& c : cars_)
        if (BulletAccess::Body(*c->body) != c->chassis ||
            c->wheels.size() != c->vehicle->wheels.size())
            dirty_ = true;
    if (dirty_) Regroup();
    for (auto& c : cars_)
        Step(*c, dt);
}

// The top of a wheel's suspension in its body's frame; for a wheel right under a root body it
// is worked out again only when the wheel's own transform changes.
Vec3 VehicleSystem::Mount(WheelCollider& w, const Rigidbody& rb) {
    const GameObject* go = w.gameObject();
    const GameObject* top = rb.gameObject();
    // The key covers just the wheel's own transform and the body's local scale, so a change in an
    // object between or above them would go unnoticed; such wheels are computed every step.
    bool keyable = go->parent() == top && !top->parent();
    WheelCollider::MountKey now;
    if (keyable) {
        const Transform& t = go->transform();
        now = {t.localPosition, t.localRotation, t.localScale, w.center,
               top->transform().localScale};
        if (w.mountKeyed_ && now == w.mountKey_) return w.mount_;
    }
    w.mountKeyed_ = keyable;
    w.mountKey_ = now;
    w.mount_ = PointUnder(go, top, w.center);
    return w.mount_;
}

void VehicleSystem::Step(Car& car, float dt) {
    Rigidbody& rb = *car.body;
    Vec3 com = BulletAccess::CenterOfMass(rb);
    TireVehicle& v = *car.vehicle;
    bool wake = false;
    for (size_t i = 0; i < car.wheels.size(); ++i) {
        WheelCollider& w = *car.wheels[i];
        TireVehicle::Wheel& tw = v.wheels[i];
        // Bullet places a body's origin at its centre of mass, hence the subtraction: a mount at
        // height 0 with the centre at -0.3 connects at 0.3.
        v.m_wheelInfo[static_cast<int>(i)].m_chassisConnectionPointCS = ToBt(Mount(w, rb) - com);
        tw.radius = std::max(0.05f, w.radius);
        tw.travel = std::max(0.01f, w.suspensionDistance);
        tw.spring = w.suspensionSpring.spring;
        tw.damper = w.suspensionSpring.damper;
        tw.target = std::clamp(w.suspensionSpring.targetPosition, 0.0f, 1.0f);
        tw.mass = w.mass;
        tw.gripForward = w.forwardFriction.grip();
        // Sliding grip is capped at static grip, so a tyre never gains grip by starting to slide.
        tw.slideForward = std::min(w.forwardFriction.slide(), tw.gripForward);
        tw.gripSide = w.sidewaysFriction.grip() * w.sidewaysGripScale;
        tw.slideSide = std::min(w.sidewaysFriction.slide() * w.sidewaysGripScale, tw.gripSide);
        tw.rollInfluence = w.rollInfluence;
        tw.rollingResistance = w.rollingResistance;
        tw.motorTorque = w.motorTorque;
        tw.brakeTorque = std::max(0.0f, w.brakeTorque);
        tw.steer = w.steerAngle * kDeg2Rad;
        wake = wake || w.motorTorque != 0;
    }
    // Bullet puts resting bodies to sleep, so motor torque has to wake the chassis or the car
    // would not pull away. Braking alone does not wake it.
    if (wake) car.chassis->activate(true);
    // For a sleeping or kinematic body the rays are still cast, so the contact data stays current,
    // but no impulses are applied.
    bool push = car.chassis->isActive() && !rb.isKinematic;
    v.Simulate(dt, push);
    // The floor keeps the division below finite without gravity. At 9.81 m/s², a load of 3924 N
    // reads as 400 kg of sprung mass.
    const float g = std::max(0.1f, car.chassis->getGravity().length());
    for (size_t i = 0; i < car.wheels.size(); ++i) {
        WheelCollider& w = *car.wheels[i];
        const TireVehicle::Wheel& tw = v.wheels[i];
        w.isGrounded = tw.grounded;
        w.rpm = tw.omega * 60 / (2 * kPi);
        w.spin_ = tw.spin;
        w.compression = tw.travel > 0 ? std::clamp(tw.compression / tw.travel, 0.0f, 1.0f) : 0;
        w.sprungMass = tw.grounded ? tw.load / g : 0;
        WheelHit& h = w.hit_;
        // Reset first, so a wheel in the air does not keep its last contact.
        h = WheelHit{};
        if (tw.grounded) {
            h.point = FromBt(tw.point);
            h.normal = FromBt(tw.normal);
            h.forwardDir = FromBt(tw.forward);
            h.sidewaysDir = FromBt(tw.side);
            h.force = tw.load;
            h.forwardSlip = tw.forwardSlip;
            h.sidewaysSlip = tw.sideSlip;
            h.collider = BulletAccess::ColliderOf(tw.ground, -1);
        }
    }
}

}  // namespace th
