#pragma once
// The menu's calls into the services around it, as slots: the ad controller, the analytics
// wrapper, the shared reward event, the splash screen's launch count and once-per-launch flag,
// and the app's store identifier. The app's wiring (app/Wiring.cpp) points them at the real
// services; Reset() puts back the defaults, which only trace the calls (ads and analytics),
// keep their own listeners (the reward event) or answer as a first launch would (and as if a
// rewarded video were loaded). Tests put
// recorders in their place.
#include <functional>
#include <map>
#include <string>

namespace th {

struct MenuServices {
    using RewardListener = std::function<void(const std::string& rewardInfo)>;

    // Ad controller.
    std::function<void(const std::string& rewardInfo)> ShowRewardedVideoAd;
    // True when a rewarded video would play now (online, one loaded); the buttons that ask for
    // one say so when it would not.
    std::function<bool()> RewardedVideoReady;
    std::function<void()> ShowBanner;
    std::function<void()> HideBanner;
    std::function<void()> ShowMediumRect;
    std::function<void()> HideMediumRect;
    // Analytics wrapper: one named event.
    std::function<void(const std::string& name)> LogEvent;
    // The shared reward event: listeners get the reward information of a paid-out video.
    std::function<int(RewardListener)> AddRewardListener;
    std::function<void(int id)> RemoveRewardListener;
    std::function<void(const std::string& rewardInfo)> RaiseReward;
    // The splash screen: the launch count it keeps, and its flag that is set from launch until
    // the menu's first banner check.
    std::function<int()> SessionCount;
    std::function<bool()> SplashOnce;
    std::function<void()> ClearSplashOnce;
    // The identifier of the running app, for its store page.
    std::function<std::string()> AppIdentifier;

    static MenuServices& Get() {
        static MenuServices s;
        return s;
    }

    MenuServices() { Reset(); }

    void Reset();
};

}  // namespace th
