#pragma once
// Relays the intro cut-scene's and the countdown's events to the race: the intro's end
// (Timeline), its wheel event (Tyre) and the countdown's end (FinishCountDown).
#include "platform/engine/Registry.h"

namespace th {

class RaceCountDown : public Component {
public:
    void Timeline();
    void Tyre();
    void FinishCountDown();

    static void Reflect(Fields<RaceCountDown>& f) {
        f.op("Timeline", &RaceCountDown::Timeline)
            .op("Tyre", &RaceCountDown::Tyre)
            .op("FinishCountDown", &RaceCountDown::FinishCountDown);
    }
};

}  // namespace th
