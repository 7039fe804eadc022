#pragma once
// Drives the player's car to a target by itself, for the console's `autopilot` command: pure
// pursuit along the straight line to the target (the way is assumed clear), slowing down to
// stop within a few metres of it, and backing up with the wheel turned the other way when it
// gets stuck or the target is close behind. It reports "autopilot: arrived" or
// "autopilot: stuck" (or "autopilot: target lost") to the log and to the report callback, and
// then lets go. One autopilot runs at a time, for the running engine.
#include <functional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace th {

class CarController;

class Autopilot {
public:
    using Report = std::function<void(const std::string&)>;

    static constexpr float kArriveRadius = 3.0f;  // metres
    static constexpr float kCruiseSpeed = 30.0f;  // km/h

    static void Start(Handle<CarController> car, Vec3 target, Report report = {});
    // Follows an object (its position is read every step).
    static void Start(Handle<CarController> car, Handle<GameObject> target, Report report = {});
    // Lets go of the car without a report.
    static void Stop();
    static bool active();
    static bool IsDriving(const CarController* car);
    // The target now.
    static Vec3 target();

    // One fixed step of driving; called by the car it drives.
    static void Drive(CarController& car);
};

}  // namespace th
