#pragma once
// The figures the garage shows for a vehicle, one set for the showroom and the upgrade view
// alike: the vehicle's own top speed, 0-100 km/h time, peak engine torque and mass, as its
// upgrade record's scores scale them (the drag race applies the same shares of top speed and
// torque to the car it drives).
#include <string>

#include "garage/VehicleUpgrade.h"

namespace th {

struct VehicleFigures {
    float topSpeed = 0;      // km/h
    float acceleration = 0;  // seconds from 0 to 100 km/h
    float torque = 0;        // N·m
    float weight = 0;        // kg

    // `base` is the vehicle as it comes (its record's starting scores).
    static VehicleFigures Of(const VehicleFigures& base, const VehicleUpgrade& r);

    std::string TopSpeedText() const;      // "165.0 km/h"
    std::string AccelerationText() const;  // "9.60 s"
    std::string TorqueText() const;        // "350 Nm"
    std::string WeightText() const;        // "2050 kg"
};

}  // namespace th
