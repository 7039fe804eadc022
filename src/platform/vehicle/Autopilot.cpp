/*
 * Steers one car to a fixed point or a moving object, with the whole run held in one file-wide
 * state that every Start replaces. Drive does a single fixed step: it refreshes the target, checks
 * for arrival, then either continues backing up or picks a speed and steer angle and hands them to
 * the car through ApplyInput. A run ends through Finish, which reports, or Stop, which does not.
 */
#include "platform/vehicle/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/Pursuit.h"

namespace th {

namespace {

constexpr float kStuckSeconds = 1.5f;
constexpr float kBackUpSeconds = 1.6f;
constexpr int kAttempts = 3;

struct State {
    bool active = false;
    Handle<CarController> car;
    Vec3 target;
    bool follows = false;
    Handle<GameObject> object;
    Autopilot::Report report;
    bool backing = false;
    float timer = 0;
    float stuck = 0;
    int attempts = 0;
    float best = 1e9f;
};
State g_pilot;

// The callback is moved out and the state cleared before it runs, so a report that calls Start
// begins a new run that nothing here wipes afterwards.
void Finish(const std::string& message) {
    Autopilot::Report report = std::move(g_pilot.report);
    if (CarController* car = g_pilot.car.get()) car->ApplyInput(0, 0, false);
    g_pilot = State{};
    Log::Info(message);
    if (report) report(message);
}

void Begin(Handle<CarController> car, Autopilot::Report report) {
    g_pilot = State{};
    g_pilot.active = static_cast<bool>(car);
    g_pilot.car = car;
    g_pilot.report = std::move(report);
}

}  // namespace

void Autopilot::Start(Handle<CarController> car, Vec3 target, Report report) {
    Begin(car, std::move(report));
    g_pilot.target = target;
}

void Autopilot::Start(Handle<CarController> car, Handle<GameObject> target, Report report) {
    Begin(car, std::move(report));
    g_pilot.follows = true;
    g_pilot.object = target;
    if (target) g_pilot.target = target->transform().position();
}

void Autopilot::Stop() {
    if (CarController* car = g_pilot.car.get()) car->ApplyInput(0, 0, false);
    g_pilot = State{};
}

bool Autopilot::active() {
    return g_pilot.active && g_pilot.car;
}

bool Autopilot::IsDriving(const CarController* car) {
    return active() && g_pilot.car.get() == car;
}

Vec3 Autopilot::target() {
    return g_pilot.target;
}

void Autopilot::Drive(CarController& car) {
    const float dt = Time::fixedDeltaTime();
    if (g_pilot.follows) {
        if (!g_pilot.object) return Finish("autopilot: target lost");
        g_pilot.target = g_pilot.object->transform().position();
    }
    Vec3 target = g_pilot.target;
    float dist = Pursuit::DistanceTo(car, target);
    float angle = Pursuit::AngleTo(car, target);

    if (dist < kArriveRadius) {
        car.ApplyInput(0, 0, false);
        // Being inside the radius is not enough: the car must also slow below 1 km/h, and driving
        // resumes if it rolls out first.
        if (car.speed < 1.0f) Finish("autopilot: arrived");
        return;
    }
    // Only a gain of over a metre counts as progress: with a best of 20, reaching 19.5 changes
    // nothing, 18.9 clears the attempts.
    if (dist < g_pilot.best - 1.0f) {
        g_pilot.best = dist;
        g_pilot.attempts = 0;
    }
    if (g_pilot.backing) {
        g_pilot.timer -= dt;
        car.ApplyInput(-0.6f, angle > 0 ? -1.0f : 1.0f, false);
        if (g_pilot.timer <= 0) g_pilot.backing = false;
        return;
    }
    // Close behind: back round rather than circle.
    if (std::fabs(angle) > 120 && dist < 12) {
        g_pilot.backing = true;
        g_pilot.timer = kBackUpSeconds;
        return;
    }
    float want = std::min(kCruiseSpeed, Pursuit::StoppingSpeed(dist - kArriveRadius * 0.5f, 2.0f));
    // Slows for sharp turns: 60 degrees off halves 30 km/h to 15, and the 0.35 floor keeps at
    // least some speed when the target is abeam.
    want *= std::clamp(std::cos(angle * kDeg2Rad), 0.35f, 1.0f);
    float throttle = Pursuit::ThrottleFor(car, want);
    car.ApplyInput(throttle, Pursuit::SteerTowards(car, target), false);
    g_pilot.stuck = throttle > 0.3f && car.speed < 1.0f ? g_pilot.stuck + dt : 0.0f;
    if (g_pilot.stuck > kStuckSeconds) {
        g_pilot.stuck = 0;
        // Three back-ups without progress are allowed; getting stuck a fourth time ends the run.
        if (++g_pilot.attempts > kAttempts) return Finish("autopilot: stuck");
        g_pilot.backing = true;
        g_pilot.timer = kBackUpSeconds;
    }
}

}  // namespace th
