#pragma once
// Skid marks: each frame the left trail emits while the left wheel touches the ground, the right
// trail while the right wheel does. Each trail is also kept at its tyre's contact point and
// marked as dark as the tyre slips: nothing while it rolls, darkest from `slipFull` metres per
// second of slip (a locked wheel under hard braking, a handbrake turn, a wheelspin).
#include "platform/engine/Registry.h"
#include "platform/render/TrailRenderer.h"
#include "platform/vehicle/WheelCollider.h"

namespace th {

class Skidmark : public Component {
public:
    Handle<WheelCollider> leftWheel;
    Handle<WheelCollider> rightWheel;
    Handle<TrailRenderer> skidLeft;
    Handle<TrailRenderer> skidRight;
    // A rolling tyre slips well under 0.1 m/s and one cornering hard about 0.5; a wheel locked
    // by the handbrake or the brakes slides at several metres a second.
    float slipStart = 1.0f;  // m/s of slip where a mark starts to show
    float slipFull = 4.0f;   // m/s of slip for the darkest mark

    void Update() override;
    // The trail strength for a tyre slipping along and across its rolling direction (m/s).
    float StrengthForSlip(float forwardSlip, float sidewaysSlip) const;

    static void Reflect(Fields<Skidmark>& f) {
        f.field("leftWheel", &Skidmark::leftWheel)
            .field("rightWheel", &Skidmark::rightWheel)
            .field("skidLeft", &Skidmark::skidLeft)
            .field("skidRight", &Skidmark::skidRight)
            .field("slipStart", &Skidmark::slipStart)
            .field("slipFull", &Skidmark::slipFull);
    }

private:
    void Follow(WheelCollider* wheel, TrailRenderer* trail);
};

}  // namespace th
