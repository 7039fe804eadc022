#pragma once
// The arithmetic of driving by touch, apart from any widget so that it can be tested alone: the
// on-screen steering wheel, steering by tilting the device, and the easing of touch steering
// with speed.
#include "platform/engine/Math.h"

namespace th {

// An on-screen wheel turned by dragging round its centre (screen pixels, y down). Each Drag adds
// the angle the finger swept round the centre since its last position; a finger too close to
// the centre to tell a direction turns nothing. The wheel stops at `lock` degrees either way
// and, let go, turns back to the centre at `returnSpeed` degrees a second.
class WheelSteering {
public:
    float lock = 140;                       // degrees each way: the vehicle's full lock
    float returnSpeed = 600;                // degrees per second once let go
    static constexpr float kMinRadius = 8;  // pixels

    void Grab(Vec2 centre, Vec2 finger);
    void Drag(Vec2 centre, Vec2 finger);
    void Release() { held_ = false; }
    // The return to the centre while not held.
    void Update(float dt);

    bool held() const { return held_; }
    float angle() const { return angle_; }  // degrees, positive clockwise (to the right)
    float steer() const { return lock > 0 ? Clamp(angle_ / lock, -1, 1) : 0.0f; }

private:
    bool held_ = false;
    bool hasLast_ = false;
    Vec2 last_;
    float angle_ = 0;
};

// Steering by turning the device in the plane of its screen, read from the accelerometer (m/s²,
// device axes: x to the right, y up, z out of the screen; at rest the reading points away from
// the ground). Calibrate makes the next reading the holding angle, which steers straight; the
// turn from it steers, nothing inside `deadZone` degrees, full lock `fullTurn` degrees past the
// dead zone, scaled by `sensitivity`. A device lying flat (gravity along z, under 2 m/s² in the
// screen's plane) tells no turn and steers straight.
class TiltSteering {
public:
    float deadZone = 3;     // degrees
    float fullTurn = 25;    // degrees past the dead zone for full lock at sensitivity 1
    float sensitivity = 1;  // 0.25 .. 3 (the settings' slider)
    static constexpr float kMinInPlane = 2;  // m/s²

    void Calibrate() { calibrated_ = false; }
    void Feed(Vec3 reading);

    bool calibrated() const { return calibrated_; }
    // Degrees from the holding angle, positive turning the device clockwise (steering right).
    float turn() const { return turn_; }
    float steer() const;

private:
    bool calibrated_ = false;
    float holding_ = 0;  // the angle of the calibrating reading in the screen's plane
    float turn_ = 0;
};

// Touch steering gives less lock at speed, as players of touch driving games expect: the full
// input up to `fullUpTo` km/h, easing to `atSpeed` of it at `easedAt` km/h and above.
struct TouchSteerEasing {
    float fullUpTo = 20;
    float easedAt = 90;
    float atSpeed = 0.55f;

    float Scale(float speedKmh) const;
    float Apply(float steer, float speedKmh) const { return steer * Scale(speedKmh); }
};

}  // namespace th
