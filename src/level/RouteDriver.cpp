#include "level/RouteDriver.h"

#include <cmath>

#include "platform/engine/GameObject.h"

namespace th {

RouteDriver::RouteDriver(std::vector<RoutePoint> route, Output output)
    : route_(std::move(route)), out_(std::move(output)) {}

std::vector<RoutePoint> RouteDriver::FromRouteObject(const GameObject& route) {
    std::vector<RoutePoint> pts;
    for (auto& c : route.children())
        pts.push_back({c->transform().position(), !c->name.empty() && c->name[0] == 'R'});
    return pts;
}

namespace {
// Signed angle in degrees from a to b on the ground plane, positive when b is to the right.
float GroundAngle(Vec3 a, Vec3 b) {
    float ang = std::atan2(a.x * b.z - a.z * b.x, a.x * b.x + a.z * b.z);
    return -ang * kRad2Deg;
}
}  // namespace

void RouteDriver::SkipNear(Vec3 position, float radius) {
    while (index_ + 1 < static_cast<int>(route_.size())) {
        Vec3 d = route_[static_cast<size_t>(index_)].position - position;
        d.y = 0;
        if (d.Length() > radius) break;
        ++index_;
    }
}

bool RouteDriver::Step(const GameObject& vehicle, Vec3 velocity, float dt) {
    if (arrived_ || stuck_ || route_.empty()) {
        out_(0, 0, true);
        return false;
    }
    const Transform& t = vehicle.transform();
    Vec3 p = t.position();
    Vec3 fwd = t.forward();
    fwd.y = 0;
    fwd = fwd.Normalized();
    RoutePoint target = route_[static_cast<size_t>(index_)];
    Vec3 d = target.position - p;
    d.y = 0;
    float dist = d.Length();
    bool last = index_ + 1 == static_cast<int>(route_.size());
    float forwardSpeed = Vec3::Dot(velocity, fwd);
    Vec3 travel = target.reverse ? fwd * -1.0f : fwd;
    float ahead = Vec3::Dot(d, travel);

    // Move on when the point is reached, or passed close by; the last point needs to be reached.
    bool reached = dist < (last ? 0.7f : 2.2f) || (!last && ahead < 0 && dist < 5.0f);
    bool turnsAround = !last && route_[static_cast<size_t>(index_ + 1)].reverse != target.reverse;
    if (turnsAround) reached = dist < 1.2f || (ahead < 0 && dist < 3.0f);
    if (reached) {
        if (last) {
            arrived_ = true;
            out_(0, 0, true);
            return false;
        }
        bool wasReverse = target.reverse;
        ++index_;
        integral_ = 0;
        // Changing direction: stop first.
        if (route_[static_cast<size_t>(index_)].reverse != wasReverse &&
            std::fabs(forwardSpeed) > 0.3f) {
            out_(wasReverse ? 1.0f : -1.0f, 0, false);
            return true;
        }
        return Step(vehicle, velocity, dt);
    }

    float angle = GroundAngle(travel, d);  // how far the point is off the travel direction
    // Backing up, the wheel works the other way round, and the car answers it more slowly (the
    // steered wheels trail), so it is turned harder.
    float steer = Clamp(angle / (target.reverse ? maxSteerDegrees * 0.4f : maxSteerDegrees), -1, 1);
    if (target.reverse) steer = -steer;

    float want = target.reverse ? slowSpeed : cruiseSpeed;
    if (last || turnsAround) want = std::min(want, 0.6f + dist * 0.5f);
    if (std::fabs(angle) > 35) want = std::min(want, slowSpeed);
    float speed = target.reverse ? -forwardSpeed : forwardSpeed;
    float err = want - speed;
    integral_ = Clamp(integral_ + err * dt, -2, 2);
    float throttle = Clamp(0.35f * err + 0.15f * integral_, -1, 1);
    if (target.reverse) throttle = -throttle;
    out_(throttle, steer, false);

    if (std::fabs(speed) < 0.2f)
        slowFor_ += dt;
    else
        slowFor_ = 0;
    if (slowFor_ > stuckSeconds) {
        stuck_ = true;
        out_(0, 0, true);
        return false;
    }
    return true;
}

}  // namespace th
