#pragma once
// A simulated body. Its shape is the compound of the colliders on its object and its children
// (down to the next Rigidbody). After each fixed step the body writes its pose into the object's
// transform; when game code moves the transform between steps, the body is teleported there
// (keeping its velocity). A kinematic body is not simulated: it follows its transform every step
// (through any parent chain) and pushes dynamic bodies out of its way.
//
// Settings are public fields read at every fixed step, so game code may change them at any
// time: switching `isKinematic` on freezes the body where it is (velocity cleared); switching it
// off lets it fall and collide again from rest.
#include <memory>

#include "platform/engine/Registry.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/RigidbodyConstraints.h"

namespace th {

class PhysicsWorld;
struct BodyState;

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f;  // kg
    bool isKinematic = false;
    bool useGravity = true;
    float drag = 0.0f;          // linear damping, 1/s
    float angularDrag = 0.05f;  // angular damping, 1/s
    // Centre of mass in the object's local space (metres, unscaled).
    Vec3 centerOfMass;
    int constraints = RigidbodyConstraints::None;  // RigidbodyConstraints flags

    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 angularVelocity() const;  // radians per second, world space
    void SetAngularVelocity(Vec3 w);
    // World position of the centre of mass.
    Vec3 worldCenterOfMass() const;
    // Velocity of the body at a world point.
    Vec3 GetPointVelocity(Vec3 worldPoint) const;

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    // A push away from `position`, fading linearly to nothing at `radius` (radius 0: no fade),
    // `upwardsModifier` metres of the explosion being moved down to lift the body.
    void AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();
    // In a physics world now (enabled, active, not destroyed).
    bool inWorld() const { return world_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Fields<Rigidbody>& f) {
        f.field("mass", &Rigidbody::mass)
            .range(1e-3f, 1e7f)
            .field("isKinematic", &Rigidbody::isKinematic)
            .field("useGravity", &Rigidbody::useGravity)
            .field("drag", &Rigidbody::drag)
            .range(0, 1e6f)
            .field("angularDrag", &Rigidbody::angularDrag)
            .range(0, 1e6f)
            .field("centerOfMass", &Rigidbody::centerOfMass)
            .field("constraints", &Rigidbody::constraints)
            .op("WakeUp", &Rigidbody::WakeUp)
            .op("Sleep", &Rigidbody::Sleep);
    }

private:
    friend class PhysicsWorld;
    friend struct BulletAccess;
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<BodyState> state_;
    // Kept while the body is out of a world.
    Vec3 velocity_;
    Vec3 angularVelocity_;
};

}  // namespace th
