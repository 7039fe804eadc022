/*
 * Turns a target point into steering and a target speed into throttle, using only the ground plane
 * and keeping no state between calls.
 */
#include "platform/vehicle/Pursuit.h"

#include <algorithm>
#include <cmath>

#include "platform/vehicle/CarController.h"

namespace th {

float Pursuit::AngleTo(const CarController& car, Vec3 target) {
    Vec3 f = car.transform().forward();
    Vec3 to = target - car.transform().position();
    // Positive to the right: facing +Z with the target at +X gives cross 1, dot 0 and so 90
    // degrees.
    float cross = f.z * to.x - f.x * to.z;
    float dot = f.x * to.x + f.z * to.z;
    if (cross == 0 && dot == 0) return 0;
    return std::atan2(cross, dot) * kRad2Deg;
}

float Pursuit::DistanceTo(const CarController& car, Vec3 target) {
    Vec3 d = target - car.transform().position();
    return std::sqrt(d.x * d.x + d.z * d.z);
}

float Pursuit::SteerTowards(const CarController& car, Vec3 target) {
    float alpha = AngleTo(car, target) * kDeg2Rad;
    // The 3 m floor keeps a very close target from demanding extreme steering.
    float lookahead = std::max(DistanceTo(car, target), 3.0f);
    float base = car.wheelbase() > 0 ? car.wheelbase() : 2.7f;
    // With wheelbase 2.7, 30 degrees off and 10 m away, atan(0.27) is about 15 degrees, half input
    // at a 30 degree lock.
    float delta = std::atan(2 * base * std::sin(alpha) / lookahead) * kRad2Deg;
    // Past 90 degrees the sine shrinks again, which would weaken the turn.
    if (std::fabs(alpha) > kPi / 2) delta = alpha > 0 ? 90.0f : -90.0f;  // behind: full lock
    float lock = std::max(car.steerAngle, 1.0f);
    return std::clamp(delta / lock, -1.0f, 1.0f);
}

float Pursuit::ThrottleFor(const CarController& car, float targetSpeed) {
    float t = std::clamp((targetSpeed - car.speed) * 0.15f, -1.0f, 1.0f);
    if (car.speed < 3 && t < 0) t = 0;
    return t;
}

float Pursuit::StoppingSpeed(float distance, float decel) {
    // 25 m at 8 m/s² gives 20 m/s, returned as 72 km/h.
    return std::sqrt(2 * decel * std::max(0.0f, distance)) * 3.6f;
}

}  // namespace th
