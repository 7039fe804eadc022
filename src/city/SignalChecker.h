#pragma once
// A signal's stop line: passing while the red lamp is lit is fined, otherwise it pays a bonus.
// It also remembers the vehicle's heading for the turn checkers at the junction's exits.
#include "city/BodyTouch.h"
#include "platform/engine/Registry.h"

namespace th {

class SignalChecker : public Component {
public:
    Handle<GameObject> redLight;
    // Heading (degrees, 0..360) of the player's vehicle at the last signal passed.
    static float yaxisRotation;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Reflect(Fields<SignalChecker>& f) { f.field("redLight", &SignalChecker::redLight); }

private:
    BodyTouch touch_;
};

}  // namespace th
