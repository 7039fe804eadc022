#pragma once
// Drives a vehicle along a route of ground points, some forwards and some in reverse, by steering
// towards the next point (pure pursuit) and holding a modest speed. The level content test and the
// console's "autopilot goal" use it to prove that every level can be won.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace th {

class GameObject;

struct RoutePoint {
    Vec3 position;
    bool reverse = false;
};

class RouteDriver {
public:
    // Throttle -1..1 (negative drives backwards), steer -1..1 (positive to the right), handbrake.
    using Output = std::function<void(float throttle, float steer, bool handbrake)>;

    RouteDriver(std::vector<RoutePoint> route, Output output);

    // The points of a level's "Route" object: children named F.. go forwards, R.. in reverse.
    static std::vector<RoutePoint> FromRouteObject(const GameObject& route);

    // One step: reads the vehicle's pose and speed, writes the output. Returns false once the
    // route ended (arrived) or the vehicle is stuck.
    bool Step(const GameObject& vehicle, Vec3 velocity, float dt);

    // Moves on past the points within `radius` of `position` (after the vehicle was carried,
    // by a lift say), keeping the last one.
    void SkipNear(Vec3 position, float radius);

    bool arrived() const { return arrived_; }
    bool stuck() const { return stuck_; }
    int pointIndex() const { return index_; }

    float cruiseSpeed = 4.5f;       // m/s on open stretches
    float slowSpeed = 1.8f;         // m/s near the last point and in reverse
    float maxSteerDegrees = 32.0f;  // the steering angle that maps to a full lock
    float stuckSeconds = 6.0f;      // slower than 0.2 m/s for this long while driving: stuck

private:
    std::vector<RoutePoint> route_;
    Output out_;
    int index_ = 0;
    float slowFor_ = 0;
    float integral_ = 0;
    bool arrived_ = false;
    bool stuck_ = false;
};

}  // namespace th
