/*
 * Once a frame, each wheel's ground hit moves its trail and sets the strength, worked out from the
 * combined forward and sideways slip.
 */
#include "props/Skidmark.h"

#include <cmath>

#include "platform/vehicle/WheelHit.h"

namespace th {

float Skidmark::StrengthForSlip(float forwardSlip, float sidewaysSlip) const {
    float slip = std::sqrt(forwardSlip * forwardSlip + sidewaysSlip * sidewaysSlip);
    // A range without width would divide by zero, so it becomes a hard step at slipStart.
    if (slipFull <= slipStart) return slip >= slipStart ? 1.0f : 0.0f;
    // With the defaults, a slip of 2.5 gives (2.5 − 1) / 3 = 0.5.
    return Clamp01((slip - slipStart) / (slipFull - slipStart));
}

void Skidmark::Follow(WheelCollider* wheel, TrailRenderer* trail) {
    if (!trail) return;
    trail->emitting = wheel && wheel->isGrounded;
    WheelHit hit;
    if (!trail->emitting || !wheel->GetGroundHit(hit)) return;
    trail->transform().SetPosition(hit.point);
    trail->strength = StrengthForSlip(hit.forwardSlip, hit.sidewaysSlip);
}

void Skidmark::Update() {
    Follow(leftWheel.get(), skidLeft.get());
    Follow(rightWheel.get(), skidRight.get());
}

}  // namespace th
