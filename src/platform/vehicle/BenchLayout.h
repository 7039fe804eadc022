#pragma once
// The layout both halves of the physics benchmark share: where the cars and obstacles stand,
// what the cars are made of and how they are driven.
#include "platform/engine/Math.h"

namespace th {

struct BenchLayout {
    static constexpr float kSpacing = 40;  // metres between cars on the grid
    static constexpr float kMass = 1800;
    static constexpr Vec3 kCenterOfMass{0, 0.6f, 0};
    static constexpr Vec3 kBodySize{1.9f, 0.8f, 4.5f};
    static constexpr Vec3 kBodyCenter{0, 0.9f, 0};
    static constexpr float kWheelX = 0.8f, kWheelY = 0.55f, kWheelZ = 1.4f;
    static constexpr float kRadius = 0.38f, kTravel = 0.28f;
    static constexpr float kSpring = 40000, kDamper = 3800;
    static constexpr float kThrottle = 0.3f, kSteer = 0.35f;
    static constexpr float kMotorTorque = 350;  // per rear wheel, for the bare cars
    static constexpr float kSteerAngle = 12;    // degrees

    static Vec3 CarPosition(int i) {
        int side = 8;
        return {(i % side) * kSpacing, 0.3f, (i / side) * kSpacing};
    }
    static Vec3 ObstaclePosition(int i) {
        int side = 6;
        return {(i % side) * kSpacing * 1.3f + 20, 0.75f, (i / side) * kSpacing * 1.3f + 20};
    }
    static constexpr Vec3 kObstacleSize{2, 1.5f, 2};
};

}  // namespace th
