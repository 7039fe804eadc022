#include "app/Wiring.h"

#include "core/GameManager.h"
#include "core/PlayerData.h"
#include "core/SplashManager.h"
#include "garage/GarageLinks.h"
#include "level/LevelServices.h"
#include "level/UIManager.h"
#include "menu/MenuHandler.h"
#include "menu/MenuServices.h"
#include "replay/ReplayDirector.h"
#include "replay/ReplayGhost.h"
#include "services/AdRewardHooks.h"
#include "services/AdsController.h"
#include "services/AnalyticsManager.h"
#include "services/UserEarnedReward.h"

namespace th {

namespace {

// A call into the ad controller; skipped when there is none, as a missing object would be.
template <class F>
void Ads(F&& f) {
    if (AdsController* ads = AdsController::Instance.get()) f(*ads);
}

// Without an ad controller no video can play.
bool VideoReady() {
    AdsController* ads = AdsController::Instance.get();
    return ads && ads->RewardedVideoReady();
}

// Level play -> ad controller, analytics wrapper, the menu's return flag.
void WireLevel() {
    LevelServices::ShowInterstitialAd = [] {
        Ads([](AdsController& a) { a.ShowInterstitialAd(); });
    };
    LevelServices::ShowRewardedVideoAd = [](const std::string& info) {
        Ads([&](AdsController& a) { a.ShowRewardedVideoAd(info); });
    };
    LevelServices::RewardedVideoReady = [] { return VideoReady(); };
    LevelServices::ShowBanner = [] { Ads([](AdsController& a) { a.ShowBanner(); }); };
    LevelServices::ShowMediumRect = [] { Ads([](AdsController& a) { a.ShowMediumRect(); }); };
    LevelServices::HideMediumRect = [] { Ads([](AdsController& a) { a.HideMediumRect(); }); };
    LevelServices::LogEvent = [](const std::string& e) { AnalyticsManager::LogEvent(e); };
    LevelServices::ReopenLevelGrid = [] { MenuHandler::isLevelSelectPannel = true; };
}

// Ad controller -> what a paid-out video changes in the menu, the level scene and core.
void WireRewards() {
    AdRewardHooks::HandleCarUnlockReward = [] {
        if (MenuHandler* m = MenuHandler::Instance()) m->HandleCarUnlockReward();
    };
    AdRewardHooks::CoinsText = [] {
        if (MenuHandler* m = MenuHandler::Instance()) m->CoinsText();
    };
    AdRewardHooks::HideDoubleRewardButton = [] {
        if (UIManager* ui = UIManager::instance.get(); ui && ui->doublerewardbtn)
            ui->doublerewardbtn->SetActive(false);
    };
    AdRewardHooks::LevelsProgression = [] {
        if (UIManager* ui = UIManager::instance.get()) ui->LevelsProgression();
    };
    // The level-skip reward sets the flag that the next level scene reads.
    AdRewardHooks::SetSkipLevel = [] {
        if (GameManager* gm = GameManager::instance.get()) gm->skiplevel = true;
    };
    AdRewardHooks::PayCoins = [](int amount) { PlayerData::AddCoins(amount); };
}

// Garage -> the menu controller.
void WireGarage() {
    GarageLinks::CoinsText = [] {
        if (MenuHandler* m = MenuHandler::Instance()) m->CoinsText();
    };
    GarageLinks::ShowRewardedVideoAd = [](const std::string& info) {
        if (MenuHandler* m = MenuHandler::Instance()) m->ShowRewardedVideoAd(info);
    };
}

// Menu -> ad controller, analytics wrapper, reward event, splash screen.
void WireMenu() {
    MenuServices& s = MenuServices::Get();
    s.ShowRewardedVideoAd = [](const std::string& info) {
        Ads([&](AdsController& a) { a.ShowRewardedVideoAd(info); });
    };
    s.RewardedVideoReady = [] { return VideoReady(); };
    s.ShowBanner = [] { Ads([](AdsController& a) { a.ShowBanner(); }); };
    s.HideBanner = [] { Ads([](AdsController& a) { a.HideBanner(); }); };
    s.ShowMediumRect = [] { Ads([](AdsController& a) { a.ShowMediumRect(); }); };
    s.HideMediumRect = [] { Ads([](AdsController& a) { a.HideMediumRect(); }); };
    s.LogEvent = [](const std::string& name) { AnalyticsManager::LogEvent(name); };
    s.AddRewardListener = [](MenuServices::RewardListener fn) {
        return UserEarnedReward::Asset().GameEvent.AddListener(
            [fn](std::string info) { fn(info); });
    };
    s.RemoveRewardListener = [](int id) { UserEarnedReward::Asset().GameEvent.RemoveListener(id); };
    s.RaiseReward = [](const std::string& info) { UserEarnedReward::Asset().InvokeEvent(info); };
    s.SessionCount = [] { return SplashManager::Ins()->sessionCount; };
    s.SplashOnce = [] { return SplashManager::once; };
    s.ClearSplashOnce = [] { SplashManager::once = false; };
    s.AppIdentifier = [] { return std::string("trailhead"); };
}

}  // namespace

void WireGame() {
    WireLevel();
    WireRewards();
    WireGarage();
    WireMenu();
    // Every run of a level is recorded; a recording is played back through the same tap.
    ReplayDirector::Install();
    ReplayDirector::Get().onRunStart = [] { ReplayGhost::AtRunStart(); };
}

}  // namespace th
