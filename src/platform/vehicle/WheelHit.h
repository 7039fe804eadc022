#pragma once
// Where a grounded wheel touches the ground, from WheelCollider::GetGroundHit.
#include "platform/engine/Math.h"

namespace th {

class Collider;

struct WheelHit {
    Vec3 point;
    Vec3 normal;
    Vec3 forwardDir;   // along the ground, the way the wheel rolls
    Vec3 sidewaysDir;  // along the ground, to the wheel's right
    float force = 0;   // load on the tyre, N
    // Slip in m/s: of the tyre along its rolling direction (spinning or locked) and across it.
    float forwardSlip = 0;
    float sidewaysSlip = 0;
    Collider* collider = nullptr;
};

}  // namespace th
