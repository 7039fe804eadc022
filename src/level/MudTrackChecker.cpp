/*
 * Swaps the vehicle's mass when it meets triggers tagged as mud entry or exit, and switches the
 * tyre sprays from its speed each physics tick. The two halves share only isOnMudTrack and the
 * body.
 */
#include "level/MudTrackChecker.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace th {

void MudTrackChecker::OnTriggerEnter(Collider& other) {
    Rigidbody* body = rb.get();
    const std::string& tag = other.gameObject()->tag;
    if (tag == "MudTrackEnter") {
        // Saved only on the first entry and before the flag is set: a 1200 kg car that meets a
        // second entry while at 5000 still gets 1200 back.
        if (body && !isOnMudTrack) massBeforeMud_ = body->mass;
        isOnMudTrack = true;
        if (body) body->mass = static_cast<float>(massOnMud);
    } else if (tag == "MudTrackExit") {
        bool wasOn = isOnMudTrack;
        isOnMudTrack = false;
        // The vehicle gets its own mass back (a fixed 100 kg would leave a car that weighs as
        // much as its driver).
        if (body && wasOn && massBeforeMud_ > 0) body->mass = massBeforeMud_;
    }
}

void MudTrackChecker::SetSprays(bool on) {
    if (leftTireMudParticle) leftTireMudParticle->SetActive(on);
    if (rightTireMudParticle) rightTireMudParticle->SetActive(on);
}

void MudTrackChecker::FixedUpdate() {
    Rigidbody* body = rb.get();
    if (!body) return;
    float v = body->velocity().Length();
    // The left spray's state stands for both, so they are switched on once rather than every tick.
    bool leftOn = leftTireMudParticle && leftTireMudParticle->activeSelf();
    if (v > 0.1f && isOnMudTrack && !leftOn)
        SetSprays(true);
    else if ((leftOn && !isOnMudTrack) || v < 0.1f)
        SetSprays(false);
}

}  // namespace th
