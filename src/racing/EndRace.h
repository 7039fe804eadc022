#pragma once
// The finish volume: the first body tagged "Player" wins the race, the first tagged "AI" loses
// it for the player; later arrivals and other tags are ignored.
#include "platform/engine/Registry.h"

namespace th {

class EndRace : public Component {
public:
    int count = 0;  // results reported so far (0 or 1)

    void Finish(bool playerWin);
    void OnTriggerEnter(Collider& other) override;

    static void Reflect(Fields<EndRace>& f) {
        f.field("count", &EndRace::count).op("Finish", &EndRace::Finish);
    }
};

}  // namespace th
