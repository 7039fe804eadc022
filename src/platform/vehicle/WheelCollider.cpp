/*
 * Connects a wheel component to the vehicle system of its scene's physics world, which it joins
 * when enabled and leaves when disabled or destroyed. The ground and pose queries return what the
 * system's last step wrote.
 */
#include "platform/vehicle/WheelCollider.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleSystem.h"

namespace th {

WheelCollider::WheelCollider() = default;

WheelCollider::~WheelCollider() {
    if (system_) system_->Remove(*this);
}

void WheelCollider::OnEnable() {
    VehicleSystem::For(PhysicsWorld::For(*gameObject()->scene())).Add(*this);
}

void WheelCollider::OnDisable() {
    if (system_) system_->Remove(*this);
    isGrounded = false;
    rpm = 0;
}

Rigidbody* WheelCollider::attachedRigidbody() const {
    // body_ stays null until the system has grouped the wheel, so the hierarchy is searched until
    // then.
    return body_ ? body_ : gameObject()->GetComponentInParent<Rigidbody>();
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!isGrounded) return false;
    hit = hit_;
    return true;
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
    const Transform& t = transform();
    Quat body = t.rotation();
    if (Rigidbody* rb = attachedRigidbody()) body = rb->transform().rotation();
    Vec3 top = t.TransformPoint(center);
    Vec3 down = body * Vec3(0, -1, 0);
    // With 0.3 m of travel and compression 0.4, the wheel centre sits 0.18 m below the top.
    position = top + down * (suspensionDistance * (1 - compression));
    // Steering comes before the roll so that the wheel spins about its already steered axle.
    rotation = body * Quat::AngleAxis(steerAngle, Vec3::Up()) *
               Quat::AngleAxis(spin_ * kRad2Deg, Vec3::Right());
}

}  // namespace th
