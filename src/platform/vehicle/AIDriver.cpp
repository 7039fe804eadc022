/*
 * Follows a route one fixed step at a time: Drive settles any stop, moves on to the next waypoint
 * if this one is passed, then picks a speed and an aim point and hands throttle and steering to
 * the car. A requested stop and a stop at a waypoint are separate flags, and Go clears both. Route
 * geometry ignores height, and speeds are in km/h while distances are in metres.
 */
#include "platform/vehicle/AIDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/Pursuit.h"

namespace th {

namespace {
constexpr float kStopRadius = 2.0f;  // metres from a stop waypoint that count as there
}

Handle<AIDriver> AIDriver::current;

void AIDriver::OnEnable() {
    current = this;
}

void AIDriver::OnDisable() {
    // The check keeps a driver that is switched off late from clearing a newer one that has taken
    // over.
    if (current == this) current = nullptr;
    // Off the pedals: a car nobody drives coasts and its brakes then hold it.
    if (auto* car = gameObject()->GetComponent<CarController>()) car->ApplyInput(0, 0, false);
}

void AIDriver::Stop() {
    stopRequested_ = true;
}

void AIDriver::Go() {
    stopRequested_ = false;
    isStopped = false;
    // Leaving a waypoint stop must also move to the next waypoint, or the next step would find the
    // car still there and stop it again.
    if (atStop_) {
        atStop_ = false;
        Advance();
    }
}

int AIDriver::waypointCount() const {
    return static_cast<int>(waypoints.empty() ? points.size() : waypoints.size());
}

Vec3 AIDriver::WaypointPosition(int i) const {
    int n = waypointCount();
    if (n == 0) return transform().position();
    // Wraps indices on both sides, as % keeps the sign: with 4 waypoints, -1 becomes 3 and 4
    // becomes 0.
    i = ((i % n) + n) % n;
    if (waypoints.empty()) return points[static_cast<size_t>(i)];
    const Handle<GameObject>& h = waypoints[static_cast<size_t>(i)];
    return h ? h->transform().position() : transform().position();
}

bool AIDriver::IsStopWaypoint(int i) const {
    bool last = !loop && i == waypointCount() - 1;
    return last || std::find(stopAt.begin(), stopAt.end(), i) != stopAt.end();
}

void AIDriver::Advance() {
    int n = waypointCount();
    if (currentWaypoint + 1 < n) {
        ++currentWaypoint;
    } else if (loop) {
        currentWaypoint = 0;
        ++laps;
    }
}

Vec3 AIDriver::PreviousPosition() const {
    // On a loop, waypoint 0 asks for index -1, which wraps to the last waypoint, so even the first
    // lap measures its leg from there.
    if (currentWaypoint > 0 || loop) return WaypointPosition(currentWaypoint - 1);
    return start_;
}

Vec3 AIDriver::Lookahead(Vec3 from, float ahead) const {
    // Along the route from the point nearest the car: the rest of this leg, then the next.
    Vec3 a = PreviousPosition(), b = WaypointPosition(currentWaypoint);
    Vec3 ab = b - a;
    ab.y = 0;
    float len = ab.Length();
    Vec3 dir = len > 1e-3f ? ab / len : Vec3{};
    float along = len > 1e-3f ? std::clamp(Vec3::Dot(from - a, dir), 0.0f, len) : 0.0f;
    float left = len - along;
    // Example: 15 m along a 20 m leg with ahead 11 leaves 5 m, so the point lies 6 m into the next
    // leg.
    if (ahead <= left) return a + dir * (along + ahead);
    int n = waypointCount();
    bool more = !IsStopWaypoint(currentWaypoint) && (loop || currentWaypoint + 1 < n);
    if (!more) return b;
    Vec3 c = WaypointPosition(currentWaypoint + 1);
    Vec3 bc = c - b;
    bc.y = 0;
    float lbc = bc.Length();
    return lbc > 1e-3f ? b + bc * (std::min(ahead - left, lbc) / lbc) : b;
}

float AIDriver::Progress(Vec3 from) const {
    Vec3 a = PreviousPosition(), b = WaypointPosition(currentWaypoint);
    Vec3 ab = b - a;
    ab.y = 0;
    float len2 = Vec3::Dot(ab, ab);
    // A leg with no length counts as complete, so a repeated waypoint cannot hold the car up.
    return len2 > 1e-6f ? Vec3::Dot(from - a, ab) / len2 : 1.0f;
}

void AIDriver::Drive(CarController& car) {
    const float dt = Time::fixedDeltaTime();
    int n = waypointCount();
    if (!started_) {
        start_ = car.transform().position();
        started_ = true;
    }
    if (n == 0 || stopRequested_ || atStop_) {
        // Brake to a stop and stand (the car's own brakes hold it there).
        car.ApplyInput(car.speed > 2.0f ? -1.0f : 0.0f, 0, false);
        isStopped = car.speed < 1.0f;
        // The wait runs only once the car is nearly still, so braking time is not part of
        // stopTime.
        if (atStop_ && isStopped && stopTime >= 0) {
            wait_ -= dt;
            if (wait_ <= 0) Go();
        }
        return;
    }
    currentWaypoint = std::clamp(currentWaypoint, 0, n - 1);
    Vec3 here = car.transform().position();
    Vec3 target = WaypointPosition(currentWaypoint);
    float dist = Pursuit::DistanceTo(car, target);
    if (IsStopWaypoint(currentWaypoint)) {
        // The wider reachRadius counts only for a car that has almost halted, so one that stops
        // slightly short is not stuck waiting to arrive.
        if (dist < kStopRadius || (dist < reachRadius && car.speed < 1.0f)) {
            atStop_ = true;
            wait_ = stopTime;
            car.ApplyInput(car.speed > 2.0f ? -1.0f : 0.0f, 0, false);
            return;
        }
    } else if (dist < reachRadius || Progress(here) >= 1.0f) {
        // Progress of 1 or more also gets here, so a car that passes wide of the waypoint goes on
        // instead of turning back.
        Advance();
        target = WaypointPosition(currentWaypoint);
        dist = Pursuit::DistanceTo(car, target);
    }
    bool stopHere = IsStopWaypoint(currentWaypoint);

    float want = targetSpeed;
    // Slow for the corner at the waypoint ahead: v² = corner² + 2 a d.
    if (!stopHere && n > 1) {
        Vec3 a = target - PreviousPosition(), b = WaypointPosition(currentWaypoint + 1) - target;
        a.y = b.y = 0;
        float la = a.Length(), lb = b.Length();
        if (la > 1e-3f && lb > 1e-3f) {
            float turn = std::acos(std::clamp(Vec3::Dot(a, b) / (la * lb), -1.0f, 1.0f)) * kRad2Deg;
            float corner = targetSpeed * std::clamp(1.0f - turn / 120.0f, 0.35f, 1.0f);
            float room = Pursuit::StoppingSpeed(dist - reachRadius, braking);
            // A 60 degree turn at targetSpeed 40 gives a corner speed of 20; if room is 30, the
            // limit is sqrt(400 + 900), about 36.
            want = std::min(want, std::sqrt(corner * corner + room * room));
        }
    }
    // Plans to halt 1 m before the waypoint, well inside the 2 m that count as there.
    if (stopHere) want = std::min(want, Pursuit::StoppingSpeed(dist - kStopRadius * 0.5f, braking));
    // Steer for a point a little way along the route.
    float ahead = std::clamp(car.speed / 3.6f * 0.8f + 3.0f, 4.0f, 15.0f);
    Vec3 aim = stopHere && dist < ahead ? target : Lookahead(here, ahead);
    // Slow while the nose is far off the line.
    want *= std::clamp(std::cos(Pursuit::AngleTo(car, aim) * kDeg2Rad), 0.4f, 1.0f);
    car.ApplyInput(Pursuit::ThrottleFor(car, want), Pursuit::SteerTowards(car, aim), false);
    isStopped = false;
}

}  // namespace th
