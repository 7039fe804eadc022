#pragma once
// Tyre grip in one direction (along the wheel or across it). The tyre holds up to
// extremumValue * stiffness times its load while it grips; once asked for more it slides and
// gives asymptoteValue * stiffness until the demand falls back under that. The two slip values
// are kept with the curve for the data's sake; the tyre model switches between the two grip
// levels by the force asked of the tyre, not by measured slip.
#include "platform/engine/Registry.h"

namespace th {

struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.75f;
    float stiffness = 1.0f;

    float grip() const { return extremumValue * stiffness; }
    float slide() const { return asymptoteValue * stiffness; }

    static void Reflect(Fields<WheelFrictionCurve>& f) {
        f.field("extremumSlip", &WheelFrictionCurve::extremumSlip)
            .field("extremumValue", &WheelFrictionCurve::extremumValue)
            .field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip)
            .field("asymptoteValue", &WheelFrictionCurve::asymptoteValue)
            .field("stiffness", &WheelFrictionCurve::stiffness);
    }
};

}  // namespace th
