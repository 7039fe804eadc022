#pragma once
// A speed-limit zone: the first moment the player's car goes faster than speedLimit (km/h)
// inside it is fined, once for the level; every leave of a zone never broken pays a bonus.
#include "city/BodyTouch.h"
#include "platform/engine/Registry.h"

namespace th {

class SpeedLimitChecker : public Component {
public:
    int speedLimit = 60;
    bool isChallaned = false;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Reflect(Fields<SpeedLimitChecker>& f) {
        f.field("speedLimit", &SpeedLimitChecker::speedLimit)
            .field("isChallaned", &SpeedLimitChecker::isChallaned);
    }

private:
    BodyTouch touch_;
};

}  // namespace th
