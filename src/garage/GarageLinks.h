#pragma once
// The garage's calls into the menu controller, as slots: the garage does not build against the
// menu. The app's wiring (app/Wiring.cpp) points them at the scene's MenuHandler; unwired, they
// do nothing, as a missing menu would.
#include <functional>
#include <string>

namespace th {

struct GarageLinks {
    // Refreshes every coin text of the menu.
    static std::function<void()> CoinsText;
    // Asks the menu to show a rewarded video carrying this reward information.
    static std::function<void(const std::string& rewardInfo)> ShowRewardedVideoAd;
};

}  // namespace th
