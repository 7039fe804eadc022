/*
 * Ties a trailer's wheels to the state of its hitch joint. Hitch and Unhitch only change the
 * joint's connected body; FixedUpdate reads it back, so a connection made directly on the joint
 * counts too.
 */
#include "platform/vehicle/Trailer.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/WheelCollider.h"

namespace th {

void Trailer::Resolve() {
    if (!hitch) hitch = gameObject()->GetComponent<ConfigurableJoint>();
    if (wheels.empty())
        for (WheelCollider* w : gameObject()->GetComponentsInChildren<WheelCollider>(true))
            wheels.push_back(w);
}

void Trailer::Start() {
    Resolve();
    isHitched = hitch && hitch->connectedBody;
    everHitched_ = isHitched;
    for (auto& w : wheels)
        if (w) w->SetEnabled(isHitched);
}

void Trailer::Hitch(Rigidbody& car) {
    Resolve();
    if (hitch) hitch->connectedBody = &car;
}

void Trailer::Unhitch() {
    Resolve();
    if (hitch) hitch->connectedBody = nullptr;
}

void Trailer::FixedUpdate() {
    bool now = hitch && hitch->connectedBody && hitch->isActiveAndEnabled();
    // Runs once, at the first hitching after Start found none. Unhitching later leaves the wheels
    // enabled, because their brakes must hold the trailer.
    if (now && !everHitched_) {
        everHitched_ = true;
        for (auto& w : wheels)
            if (w) w->SetEnabled(true);
    }
    isHitched = now;
    for (auto& w : wheels) {
        if (!w) continue;
        w->motorTorque = 0;
        w->brakeTorque = now ? 0.0f : parkingBrakeTorque;
    }
}

}  // namespace th
