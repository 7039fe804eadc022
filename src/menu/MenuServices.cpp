/*
 * Gives every service slot a callable default, so a call through a slot nobody has wired does not
 * throw std::bad_function_call.
 */
#include "menu/MenuServices.h"

#include "platform/engine/Trace.h"

namespace th {

// Also run by the constructor; a later call overwrites whatever was wired, reward listener slots
// included.
void MenuServices::Reset() {
    ShowRewardedVideoAd = [](const std::string& info) {
        Trace::Emit("ad", "ShowRewardedVideoAd " + info);
    };
    RewardedVideoReady = [] { return true; };
    ShowBanner = [] { Trace::Emit("ad", "ShowBanner"); };
    HideBanner = [] { Trace::Emit("ad", "HideBanner"); };
    ShowMediumRect = [] { Trace::Emit("ad", "ShowMediumRect"); };
    HideMediumRect = [] { Trace::Emit("ad", "HideMediumRect"); };
    LogEvent = [](const std::string& name) { Trace::Emit("analytics", name); };
    // Unwired, nobody raises a reward, so nobody needs to hear one.
    AddRewardListener = [](RewardListener) { return 0; };
    // The default above drops the listener and returns 0 each time, so no id needs removing.
    RemoveRewardListener = [](int) {};
    RaiseReward = [](const std::string&) {};
    SessionCount = [] { return 1; };
    SplashOnce = [] { return false; };
    ClearSplashOnce = [] {};
    AppIdentifier = [] { return std::string("trailhead"); };
}

}  // namespace th
