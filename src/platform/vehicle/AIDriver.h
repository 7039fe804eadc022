#pragma once
// Drives the CarController on its object along a route of waypoints (objects, or `points` when
// there are none) at `targetSpeed` km/h, easing off for sharp corners. At a waypoint listed in
// `stopAt` it brakes to a stop on the waypoint and waits `stopTime` seconds (or, when stopTime
// is negative, until Go()). Stop() brakes to a stop where it is, until Go(). A route that does
// not loop ends with a stop at its last waypoint.
//
// The class-wide `current` is the AI driver enabled last (cleared when it is disabled).
#include <vector>

#include "platform/engine/Registry.h"

namespace th {

class CarController;

class AIDriver : public Component {
public:
    static Handle<AIDriver> current;

    std::vector<Handle<GameObject>> waypoints;
    std::vector<Vec3> points;
    float targetSpeed = 40;  // km/h
    bool loop = true;
    std::vector<int> stopAt;
    float stopTime = -1;    // seconds; negative: until Go()
    float reachRadius = 5;  // metres: a waypoint counts as passed this close
    float braking = 3.0f;   // m/s² it plans its stops with

    // State.
    int currentWaypoint = 0;
    int laps = 0;
    bool isStopped = false;

    void Stop();
    void Go();

    int waypointCount() const;
    Vec3 WaypointPosition(int index) const;

    // One fixed step of driving; called by the car it drives.
    void Drive(CarController& car);

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Fields<AIDriver>& f) {
        f.field("waypoints", &AIDriver::waypoints)
            .field("points", &AIDriver::points)
            .field("targetSpeed", &AIDriver::targetSpeed)
            .field("loop", &AIDriver::loop)
            .field("stopAt", &AIDriver::stopAt)
            .field("stopTime", &AIDriver::stopTime)
            .field("reachRadius", &AIDriver::reachRadius)
            .field("braking", &AIDriver::braking)
            .field("currentWaypoint", &AIDriver::currentWaypoint)
            .field("laps", &AIDriver::laps)
            .field("isStopped", &AIDriver::isStopped)
            .op("Stop", &AIDriver::Stop)
            .op("Go", &AIDriver::Go);
    }

private:
    void Advance();
    bool IsStopWaypoint(int index) const;
    // Where the leg to the current waypoint starts (for the first one of an open route, where
    // the car started).
    Vec3 PreviousPosition() const;
    // The point `ahead` metres along the route past the point of the current leg nearest `from`.
    Vec3 Lookahead(Vec3 from, float ahead) const;
    // How far along the current leg `from` is: 0 at its start, 1 at the waypoint.
    float Progress(Vec3 from) const;

    bool started_ = false;
    Vec3 start_;
    bool stopRequested_ = false;
    bool atStop_ = false;
    float wait_ = 0;
};

}  // namespace th
