/*
 * Scales a vehicle's base figures by its upgrade scores and formats the results with their units.
 */
#include "garage/VehicleFigures.h"

#include <cstdio>

namespace th {

namespace {
std::string Format(const char* format, float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, static_cast<double>(v));
    return buf;
}
}  // namespace

VehicleFigures VehicleFigures::Of(const VehicleFigures& base, const VehicleUpgrade& r) {
    VehicleFigures f;
    // The score over its starting value is the factor: 9.6 s with a score of 7.8 gives 9.6 * 7.8 /
    // 8 = 9.36 s.
    f.topSpeed = base.topSpeed * static_cast<float>(r.maxSpeed) / VehicleUpgrade::kBaseSpeed;
    f.acceleration = base.acceleration * r.accleleration / VehicleUpgrade::kBaseAcceleration;
    f.torque = base.torque * static_cast<float>(r.engineTorque) / VehicleUpgrade::kBaseTorque;
    // Weight shifts by kilograms instead of scaling: 2050 with a score of 1590 gives 2040.
    f.weight = base.weight + static_cast<float>(r.weight - VehicleUpgrade::kBaseWeight);
    return f;
}

std::string VehicleFigures::TopSpeedText() const {
    return Format("%.1f km/h", topSpeed);
}
std::string VehicleFigures::AccelerationText() const {
    return Format("%.2f s", acceleration);
}
std::string VehicleFigures::TorqueText() const {
    return Format("%.0f Nm", torque);
}
std::string VehicleFigures::WeightText() const {
    return Format("%.0f kg", weight);
}

}  // namespace th
