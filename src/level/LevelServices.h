#pragma once
// What level play asks of the services outside the scene: adverts, analytics and the menu's
// return flag. Each slot defaults to its trace line, so every call shows in console runs; the app
// points the slots at the real services when they exist.
#include <functional>
#include <string>

namespace th {

struct LevelServices {
    static std::function<void()> ShowInterstitialAd;
    static std::function<void(const std::string& rewardInfo)> ShowRewardedVideoAd;
    // True when a rewarded video would play now (online, one loaded); unwired, true.
    static std::function<bool()> RewardedVideoReady;
    static std::function<void()> ShowBanner;
    static std::function<void()> ShowMediumRect;
    static std::function<void()> HideMediumRect;
    static std::function<void(const std::string& eventName)> LogEvent;
    // Sets the menu's flag that reopens the level grid of the stored mode.
    static std::function<void()> ReopenLevelGrid;
    // Puts every slot back to its trace-only default.
    static void Reset();
};

}  // namespace th
