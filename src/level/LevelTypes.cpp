#include "level/LevelTypes.h"

#include "level/CompleteOffroad.h"
#include "level/CompleteStatus.h"
#include "level/DownPosition.h"
#include "level/FailedStatus.h"
#include "level/FailedWater.h"
#include "level/LevelAutopilot.h"
#include "level/LevelManager.h"
#include "level/LevelServices.h"
#include "level/Lift.h"
#include "level/MudTrackChecker.h"
#include "level/NewSceneHandler.h"
#include "level/TimeParkingHandler.h"
#include "level/Trigger.h"
#include "level/TriggerToFail.h"
#include "level/TrollyConnecterHandler.h"
#include "level/Tutorial.h"
#include "level/TutorialTrigger.h"
#include "level/UIManager.h"
#include "level/UpPosition.h"
#include "level/exittrigger.h"
#include "menu/MenuHandler.h"
#include "services/AdRewardHooks.h"
#include "services/AdsController.h"
#include "services/AnalyticsManager.h"

namespace th {

namespace {

// Points level play's service calls at the ad controller, the analytics wrapper and the menu,
// and lets the ad controller reach the level for the rewards it grants.
void InstallLevelServices() {
    LevelServices::ShowInterstitialAd = [] {
        if (AdsController* ads = AdsController::Instance.get()) ads->ShowInterstitialAd();
    };
    LevelServices::ShowRewardedVideoAd = [](const std::string& info) {
        if (AdsController* ads = AdsController::Instance.get()) ads->ShowRewardedVideoAd(info);
    };
    LevelServices::ShowBanner = [] {
        if (AdsController* ads = AdsController::Instance.get()) ads->ShowBanner();
    };
    LevelServices::ShowMediumRect = [] {
        if (AdsController* ads = AdsController::Instance.get()) ads->ShowMediumRect();
    };
    LevelServices::HideMediumRect = [] {
        if (AdsController* ads = AdsController::Instance.get()) ads->HideMediumRect();
    };
    LevelServices::LogEvent = [](const std::string& e) { AnalyticsManager::LogEvent(e); };
    LevelServices::ReopenLevelGrid = [] { MenuHandler::isLevelSelectPannel = true; };
    AdRewardHooks::HideDoubleRewardButton = [] {
        if (UIManager* ui = UIManager::instance.get(); ui && ui->doublerewardbtn)
            ui->doublerewardbtn->SetActive(false);
    };
    AdRewardHooks::LevelsProgression = [] {
        if (UIManager* ui = UIManager::instance.get()) ui->LevelsProgression();
    };
}

}  // namespace

void RegisterLevelTypes() {
    InstallLevelServices();
    auto& r = Registry::Get();
    r.Add<NewSceneHandler>("NewSceneHandler");
    r.Add<UIManager>("UIManager");
    r.Add<CompleteStatus>("CompleteStatus");
    r.Add<CompleteOffroad>("CompleteOffroad");
    r.Add<FailedStatus>("FailedStatus");
    r.Add<FailedWater>("FailedWater");
    r.Add<TriggerToFail>("TriggerToFail");
    r.Add<TimeParkingHandler>("TimeParkingHandler");
    r.Add<TrollyConnecterHandler>("TrollyConnecterHandler");
    r.Add<Lift>("Lift");
    r.Add<MudTrackChecker>("MudTrackChecker");
    r.Add<UpPosition>("UpPosition");
    r.Add<DownPosition>("DownPosition");
    r.Add<exittrigger>("exittrigger");
    r.Add<Trigger>("Trigger");
    r.Add<LevelManager>("LevelManager");
    r.Add<Tutorial>("Tutorial");
    r.Add<TutorialTrigger>("TutorialTrigger");
    r.Add<LevelAutopilot>("LevelAutopilot");
}

}  // namespace th
