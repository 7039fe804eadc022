#pragma once
// The race clock: once the race runs, minutes and seconds since the launch.
#include "platform/engine/Registry.h"
#include "platform/ui/Text.h"

namespace th {

class CountDown : public Component {
public:
    Handle<Text> TimerText;
    float startTime = 0;

    void Start() override;
    void Update() override;

    static void Reflect(Fields<CountDown>& f) {
        f.field("TimerText", &CountDown::TimerText).field("startTime", &CountDown::startTime);
    }
};

}  // namespace th
