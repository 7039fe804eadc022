#pragma once
// Steering and speed helpers for the cars that drive themselves (AIDriver, Autopilot): pure
// pursuit towards a point on the ground and a simple speed keeper.
#include "platform/engine/Math.h"

namespace th {

class CarController;

class Pursuit {
public:
    // Angle in degrees from the car's heading to the target, on the ground; positive when the
    // target is to the right, in (-180, 180].
    static float AngleTo(const CarController& car, Vec3 target);
    // Flat distance from the car to the target.
    static float DistanceTo(const CarController& car, Vec3 target);
    // Steering input (-1..1) that puts the car on an arc through the target.
    static float SteerTowards(const CarController& car, Vec3 target);
    // Throttle input (-1..1) to reach targetSpeed (km/h) from the car's speed; it never asks for
    // the brake at a standstill (which an automatic gearbox would take as "reverse").
    static float ThrottleFor(const CarController& car, float targetSpeed);
    // Fastest speed (km/h) from which the car can stop within `distance` metres at `decel` m/s².
    static float StoppingSpeed(float distance, float decel);
};

}  // namespace th
