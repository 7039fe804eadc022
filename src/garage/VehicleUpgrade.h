#pragma once
// One vehicle's upgradable figures, the coin price of every step of its four upgrade lines, and
// the steps bought. The garage authors one record per vehicle, loads the stored figures into
// them when it starts and saves them after every purchase.
//
// The records are shared with the rest of the running app: after loading and after every
// purchase the garage publishes copies (Published()), so a reader elsewhere (the drag race) sees
// what the garage last loaded or bought, and its own authored records while Published() is
// empty (the garage has not started since launch).
#include <vector>

#include "platform/engine/Registry.h"

namespace th {

struct VehicleUpgrade {
    // The stored figures are scores whose starting values stand for the vehicle as it comes: its
    // own top speed, peak torque and 0-100 km/h time (VehicleFigures.h); a step is a share more
    // (or, for the acceleration time, less) of each. The weight score is the vehicle's mass in
    // kilograms less the body line's savings.
    static constexpr int kBaseSpeed = 300;
    static constexpr int kBaseTorque = 3500;
    static constexpr float kBaseAcceleration = 8.0f;
    static constexpr int kBaseWeight = 1600;

    int maxSpeed = kBaseSpeed;
    int engineTorque = kBaseTorque;
    float accleleration = kBaseAcceleration;  // upgrades lower it
    int weight = kBaseWeight;
    // Price of the next step of a line, indexed by the line's current level.
    std::vector<int> enginePrices;
    std::vector<int> chipTuningPrices;
    std::vector<int> exhaustPrices;
    std::vector<int> bodyPrices;
    int engineUpgradeLevel = 0;
    int chipTuningUpgradeLevel = 0;
    int exhaustUpgradeLevel = 0;
    int bodyUpgradeLevel = 0;

    int SumAllLevels() const {
        return engineUpgradeLevel + chipTuningUpgradeLevel + exhaustUpgradeLevel + bodyUpgradeLevel;
    }

    static const std::vector<VehicleUpgrade>& Published() { return Shared(); }
    static void Publish(const std::vector<VehicleUpgrade>& records) { Shared() = records; }

    static void Reflect(Fields<VehicleUpgrade>& f) {
        f.field("maxSpeed", &VehicleUpgrade::maxSpeed)
            .field("engineTorque", &VehicleUpgrade::engineTorque)
            .field("accleleration", &VehicleUpgrade::accleleration)
            .field("weight", &VehicleUpgrade::weight)
            .field("enginePrices", &VehicleUpgrade::enginePrices)
            .field("chipTuningPrices", &VehicleUpgrade::chipTuningPrices)
            .field("exhaustPrices", &VehicleUpgrade::exhaustPrices)
            .field("bodyPrices", &VehicleUpgrade::bodyPrices)
            .field("engineUpgradeLevel", &VehicleUpgrade::engineUpgradeLevel)
            .field("chipTuningUpgradeLevel", &VehicleUpgrade::chipTuningUpgradeLevel)
            .field("exhaustUpgradeLevel", &VehicleUpgrade::exhaustUpgradeLevel)
            .field("bodyUpgradeLevel", &VehicleUpgrade::bodyUpgradeLevel);
    }

private:
    static std::vector<VehicleUpgrade>& Shared() {
        static std::vector<VehicleUpgrade> records;
        return records;
    }
};

}  // namespace th
