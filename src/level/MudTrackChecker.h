#pragma once
// On the vehicle: mud patches make it heavy and throw mud from the tyres while it moves.
#include "platform/engine/Registry.h"
#include "platform/physics/Rigidbody.h"

namespace th {

class MudTrackChecker : public Component {
public:
    Handle<GameObject> leftTireMudParticle;
    Handle<GameObject> rightTireMudParticle;
    bool isOnMudTrack = false;
    Handle<Rigidbody> rb;
    int massOnMud = 5000;

    void OnTriggerEnter(Collider& other) override;
    void FixedUpdate() override;

    static void Reflect(Fields<MudTrackChecker>& f) {
        f.field("leftTireMudParticle", &MudTrackChecker::leftTireMudParticle)
            .field("rightTireMudParticle", &MudTrackChecker::rightTireMudParticle)
            .field("isOnMudTrack", &MudTrackChecker::isOnMudTrack)
            .field("rb", &MudTrackChecker::rb)
            .field("massOnMud", &MudTrackChecker::massOnMud);
    }

private:
    float massBeforeMud_ = 0;  // the body's own mass, given back when it leaves the mud
    void SetSprays(bool on);
};

}  // namespace th
