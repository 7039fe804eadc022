#pragma once
// The menu's calls into the services around it, as slots: the ad controller, the analytics
// wrapper, the shared reward event, the splash screen's launch count and once-per-launch flag,
// and the app's store identifier. The slots call the real services (a missing ad controller
// skips the call, as a missing object would); tests put recorders in their place and Reset()
// brings the real ones back.
#include <functional>
#include <string>

#include "core/SplashManager.h"
#include "services/AdsController.h"
#include "services/AnalyticsManager.h"
#include "services/UserEarnedReward.h"

namespace th {

struct MenuServices {
    using RewardListener = std::function<void(const std::string& rewardInfo)>;

    // Ad controller.
    std::function<void(const std::string& rewardInfo)> ShowRewardedVideoAd;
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

    void Reset() {
        ShowRewardedVideoAd = [](const std::string& info) {
            Ads([&](AdsController& a) { a.ShowRewardedVideoAd(info); });
        };
        ShowBanner = [] { Ads([](AdsController& a) { a.ShowBanner(); }); };
        HideBanner = [] { Ads([](AdsController& a) { a.HideBanner(); }); };
        ShowMediumRect = [] { Ads([](AdsController& a) { a.ShowMediumRect(); }); };
        HideMediumRect = [] { Ads([](AdsController& a) { a.HideMediumRect(); }); };
        LogEvent = [](const std::string& name) { AnalyticsManager::LogEvent(name); };
        AddRewardListener = [](RewardListener fn) {
            return UserEarnedReward::Asset().GameEvent.AddListener(
                [fn](std::string info) { fn(info); });
        };
        RemoveRewardListener = [](int id) {
            UserEarnedReward::Asset().GameEvent.RemoveListener(id);
        };
        RaiseReward = [](const std::string& info) { UserEarnedReward::Asset().InvokeEvent(info); };
        SessionCount = [] { return SplashManager::Ins()->sessionCount; };
        SplashOnce = [] { return SplashManager::once; };
        ClearSplashOnce = [] { SplashManager::once = false; };
        AppIdentifier = [] { return std::string("trailhead"); };
    }

private:
    template <class F>
    static void Ads(F&& f) {
        if (AdsController* ads = AdsController::Instance.get()) f(*ads);
    }
};

}  // namespace th
