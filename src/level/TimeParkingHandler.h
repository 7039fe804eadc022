#pragma once
// The countdown clock of timed parking. It runs only while the driving panel is up and the level
// has not failed; under ten seconds it turns red and beeps once; at zero the level fails on the
// next update, its failed panel saying that time ran out.
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/ui/Text.h"

namespace th {

class TimeParkingHandler : public Component {
public:
    Handle<Text> timeCountText;
    std::vector<float> totalLevelTime;  // seconds allowed, by level index; counted down in place
    bool timeWarningStarted = false;

    void Start() override;
    void Update() override;
    // One step of the clock.
    void ClockUpdate();
    // "mm:ss" of a time in seconds, truncated.
    static std::string Format(float seconds);

    static void Reflect(Fields<TimeParkingHandler>& f) {
        f.field("timeCountText", &TimeParkingHandler::timeCountText)
            .field("totalLevelTime", &TimeParkingHandler::totalLevelTime)
            .field("timeWarningStarted", &TimeParkingHandler::timeWarningStarted);
    }

private:
    float* Remaining();
};

}  // namespace th
