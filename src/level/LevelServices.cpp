/*
 * Holds the service calls as replaceable functions. Reset gives each slot a default that traces,
 * answers true or does nothing, and it runs once during static initialisation, so callers need not
 * test for an empty slot.
 */
#include "level/LevelServices.h"

#include "platform/engine/Trace.h"

namespace th {

// These must stay above g_ready: objects in one source file are built in order of definition, and
// Reset assigns to slots that must already exist.
std::function<void()> LevelServices::ShowInterstitialAd;
std::function<void(const std::string&)> LevelServices::ShowRewardedVideoAd;
std::function<bool()> LevelServices::RewardedVideoReady;
std::function<void()> LevelServices::ShowBanner;
std::function<void()> LevelServices::ShowMediumRect;
std::function<void()> LevelServices::HideMediumRect;
std::function<void(const std::string&)> LevelServices::LogEvent;
std::function<void()> LevelServices::ReopenLevelGrid;

void LevelServices::Reset() {
    ShowInterstitialAd = [] { Trace::Emit("ad", "ShowInterstitialAd"); };
    ShowRewardedVideoAd = [](const std::string& r) {
        Trace::Emit("ad", "ShowRewardedVideoAd " + r);
    };
    RewardedVideoReady = [] { return true; };
    ShowBanner = [] { Trace::Emit("ad", "ShowBanner"); };
    ShowMediumRect = [] { Trace::Emit("ad", "ShowMediumRect"); };
    HideMediumRect = [] { Trace::Emit("ad", "HideMediumRect"); };
    LogEvent = [](const std::string& e) { Trace::Emit("analytics", e); };
    ReopenLevelGrid = [] {};
}

namespace {
// Defaults are in place before anything runs.
const bool g_ready = (LevelServices::Reset(), true);
}  // namespace

}  // namespace th
