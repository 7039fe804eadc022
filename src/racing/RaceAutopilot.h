#pragma once
// Races the player's vehicle for the console and the tests: answers the first race's hints,
// revs in neutral during the countdown, and presses the gear-up button inside the shift window
// (Perfect), below it (Early) or above it (Late). Added by "autopilot race <how>"; traces
// "autopilot: arrived" when the result panel is up and then removes itself.
#include <string>

#include "platform/engine/Registry.h"

namespace th {

class RaceAutopilot : public Component {
public:
    enum Style { Perfect = 0, Early = 1, Late = 2 };
    int style = Perfect;

    // "perfect", "early" or "late"; false (with the reason) when no race is running or the
    // style is unknown.
    static bool Start(const std::string& how, std::string* why);
    static void StopAll();

    void Update() override;

    static void Reflect(Fields<RaceAutopilot>& f) { f.field("style", &RaceAutopilot::style); }

private:
    float inGear_ = 0;  // seconds since the last shift ended
};

}  // namespace th
