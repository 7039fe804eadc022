#pragma once
// A wheel on a suspension, simulated by ray casts (the car's Rigidbody is its parent or an
// ancestor). The wheel object's position plus `center` is the top of the suspension; the wheel
// hangs up to `suspensionDistance` below it. All wheels of one body form that body's Bullet
// ray-cast vehicle.
//
// Inputs, read every fixed step: motorTorque (N·m, driving the wheel forward when positive),
// brakeTorque (N·m, never negative) and steerAngle (degrees, positive to the right). Outputs,
// written every fixed step: isGrounded, rpm (positive rolling forward), sprungMass and the
// ground hit.
#include <cstdint>

#include "platform/engine/Registry.h"
#include "platform/vehicle/JointSpring.h"
#include "platform/vehicle/WheelFrictionCurve.h"
#include "platform/vehicle/WheelHit.h"

namespace th {

class Rigidbody;
class VehicleSystem;

class WheelCollider : public Component {
public:
    WheelCollider();
    ~WheelCollider() override;

    float mass = 20.0f;  // kg, for the wheel's spin when it is off the ground
    float radius = 0.4f;
    float suspensionDistance = 0.3f;
    Vec3 center;
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction{0.25f, 1.0f, 0.6f, 0.8f, 1.0f};
    // How much of the sideways tyre force tips the body: 1 at the contact patch, 0 at the
    // height of the centre of mass.
    float rollInfluence = 0.3f;
    // Rolling resistance as a fraction of the load.
    float rollingResistance = 0.015f;

    float motorTorque = 0;
    float brakeTorque = 0;
    float steerAngle = 0;
    // A run-time scale of the sideways grip (a handbrake turn lowers it on the rear wheels).
    float sidewaysGripScale = 1.0f;

    // Written by the simulation.
    bool isGrounded = false;
    float rpm = 0;
    float sprungMass = 0;
    float compression = 0;  // 0 fully extended .. 1 fully compressed

    bool GetGroundHit(WheelHit& hit) const;
    // Where the wheel is drawn: its centre and its rotation (steer and spin included).
    void GetWorldPose(Vec3& position, Quat& rotation) const;
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Fields<WheelCollider>& f) {
        f.field("mass", &WheelCollider::mass)
            .range(1e-3f, 1e6f)
            .field("radius", &WheelCollider::radius)
            .range(1e-3f, 1e3f)
            .field("suspensionDistance", &WheelCollider::suspensionDistance)
            .range(0, 1e3f)
            .field("center", &WheelCollider::center)
            .field("suspensionSpring", &WheelCollider::suspensionSpring)
            .field("forwardFriction", &WheelCollider::forwardFriction)
            .field("sidewaysFriction", &WheelCollider::sidewaysFriction)
            .field("rollInfluence", &WheelCollider::rollInfluence)
            .field("rollingResistance", &WheelCollider::rollingResistance)
            .field("motorTorque", &WheelCollider::motorTorque)
            .field("brakeTorque", &WheelCollider::brakeTorque)
            .field("steerAngle", &WheelCollider::steerAngle)
            .field("isGrounded", &WheelCollider::isGrounded)
            .field("rpm", &WheelCollider::rpm)
            .field("sprungMass", &WheelCollider::sprungMass)
            .field("compression", &WheelCollider::compression);
    }

private:
    friend class VehicleSystem;
    VehicleSystem* system_ = nullptr;
    Rigidbody* body_ = nullptr;
    std::uint64_t chain_ = 0;
    WheelHit hit_;
    Vec3 wheelPosition_;
    Quat wheelRotation_;
    float spin_ = 0;  // radians rolled
    // The suspension's top in the body object's frame, and what it was worked out from (for a
    // wheel right under a root body; deeper ones are worked out every step).
    struct MountKey {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
        Vec3 center;
        Vec3 bodyScale;
        bool operator==(const MountKey&) const = default;
    };
    bool mountKeyed_ = false;
    MountKey mountKey_;
    Vec3 mount_;
};

}  // namespace th
