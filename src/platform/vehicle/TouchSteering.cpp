#include "platform/vehicle/TouchSteering.h"

#include <cmath>

namespace th {

namespace {

constexpr float kDegrees = 57.29578f;

// a - b in degrees, brought into -180..180.
float AngleBetween(float a, float b) {
    float d = std::fmod(a - b, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

}  // namespace

void WheelSteering::Grab(Vec2 centre, Vec2 finger) {
    held_ = true;
    hasLast_ = false;
    Drag(centre, finger);
}

void WheelSteering::Drag(Vec2 centre, Vec2 finger) {
    if (!held_) return;
    Vec2 d = finger - centre;
    if (std::hypot(d.x, d.y) < kMinRadius) {
        hasLast_ = false;  // no direction here; the turn picks up where the finger leaves it
        return;
    }
    if (hasLast_) {
        Vec2 p = last_ - centre;
        // Screen y points down, so a growing angle is a clockwise sweep.
        float swept =
            AngleBetween(std::atan2(d.y, d.x) * kDegrees, std::atan2(p.y, p.x) * kDegrees);
        angle_ = Clamp(angle_ + swept, -lock, lock);
    }
    last_ = finger;
    hasLast_ = true;
}

void WheelSteering::Update(float dt) {
    if (held_ || dt <= 0) return;
    float step = returnSpeed * dt;
    angle_ = std::fabs(angle_) <= step ? 0.0f : angle_ - std::copysign(step, angle_);
}

void TiltSteering::Feed(Vec3 r) {
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.z)) return;
    if (std::hypot(r.x, r.y) < kMinInPlane) {
        turn_ = 0;
        return;
    }
    // Turning the device clockwise turns the "up" it reads anticlockwise in its own axes.
    float a = std::atan2(r.y, r.x) * kDegrees;
    if (!calibrated_) {
        holding_ = a;
        calibrated_ = true;
    }
    turn_ = AngleBetween(a, holding_);
}

float TiltSteering::steer() const {
    float past = std::fabs(turn_) - deadZone;
    if (past <= 0 || fullTurn <= 0) return 0;
    float s = Clamp(sensitivity, 0.25f, 3.0f);
    return std::copysign(Clamp01(past * s / fullTurn), turn_);
}

float TouchSteerEasing::Scale(float speedKmh) const {
    float v = std::fabs(speedKmh);
    if (v <= fullUpTo || easedAt <= fullUpTo) return v <= fullUpTo ? 1.0f : atSpeed;
    return Lerp(1.0f, atSpeed, Clamp01((v - fullUpTo) / (easedAt - fullUpTo)));
}

}  // namespace th
