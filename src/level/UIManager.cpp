#include "level/UIManager.h"

#include "audio/VoiceDialogs.h"
#include "core/GameManager.h"
#include "core/ModeTable.h"
#include "core/PlayerData.h"
#include "level/FailedStatus.h"
#include "level/LevelServices.h"
#include "level/LevelVehicle.h"
#include "level/NewSceneHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/FollowCamera.h"

namespace th {

Handle<UIManager> UIManager::instance;

void UIManager::Awake() {
    if (UIManager* old = instance.get(); old && old != this) Engine::Get().Destroy(old);
    instance = Handle<UIManager>(this);
}

void UIManager::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

GameObject* UIManager::PanelAt(int index) const {
    if (index < 0 || index >= static_cast<int>(Panels.size())) return nullptr;
    return Panels[static_cast<size_t>(index)].get();
}

void UIManager::Start() {
    GameManager* gm = GameManager::instance.get();
    if (gm) {
        ModeSelected = gm->ModeSelected;
        LevelSelected = gm->LevelSelected;
        CarSelected = gm->CarSelected;
    }
    if (NewSceneHandler* nsh = NewSceneHandler::instance.get()) Cars = nsh->Cars;
    isFullAlpha = true;
    if (LevelsCount) LevelsCount->text = std::to_string(LevelSelected + 1);
    if (gm) gm->AdsCounter = 0;
    LevelServices::ShowBanner();
    LevelServices::LogEvent(ModeAnalyticsName(ModeSelected) + "is Started");
    GateDriving();
}

void UIManager::Update() {
    GateDriving();
}

bool UIManager::LevelRunning() const {
    GameObject* driving = PanelAt(0);
    return driving && driving->activeInHierarchy() && !LevelOver();
}

void UIManager::GateDriving() {
    int open = LevelRunning() ? 1 : 0;
    if (open == gate_) return;
    gate_ = open;
    for (auto& car : Cars)
        SetVehicleControl(car.get(), open == 1);
}

bool UIManager::ClaimWin() {
    if (LevelOver()) return false;
    won_ = true;
    GateDriving();
    return true;
}

void UIManager::EnablePanels(int index) {
    for (size_t k = 0; k < Panels.size(); ++k)
        if (GameObject* p = Panels[k].get()) p->SetActive(static_cast<int>(k) == index);
    GateDriving();
}

void UIManager::Completed() {
    // A failed level stays failed, and a won one pays once.
    if (Fail || paid_) return;
    paid_ = true;
    won_ = true;
    EnablePanels(2);
    CarController::lightsOn = true;
    if (VoiceDialogs* v = VoiceDialogs::Instance.get(); v && v->_BGSound)
        v->_BGSound->volume = 0.8f;
    if (FailedStatus* fs = FailedStatus::Find()) fs->Stars();
    PlayerData::SetGameCoins(PlayerData::GameCoins() + 500);
    if (CoinsText) CoinsText->text = "500";
    LevelsProgression();
    StartCoroutine(SwitchOffCamera());
    LevelServices::ShowInterstitialAd();
    LevelServices::LogEvent(ModeAnalyticsName(ModeSelected) + " Level " +
                            std::to_string(LevelSelected) + "is Completed");
}

Routine UIManager::SwitchOffCamera() {
    co_await WaitForSecondsRealtime{0.5f};
    if (FollowCamera* cam = FollowCam.get()) cam->gameObject()->SetActive(false);
}

void UIManager::LevelsProgression() {
    const int L = LevelSelected;
    // A completed-count rises by one when the finished level is above it, up to the mode's
    // last counting level.
    auto raise = [L](int count, void (*set)(int), int lastCounted) {
        if (count < L + 1 && L + 1 != lastCounted) set(count + 1);
    };
    switch (ModeSelected) {
        case kModeParking:
            raise(PlayerData::UnlockLevels1(), PlayerData::SetUnlockLevels1, 30);
            break;
        case kModeOffRoad:
            raise(PlayerData::UnlockLevels2(), PlayerData::SetUnlockLevels2, 30);
            break;
        case kModeTrolly:
            raise(PlayerData::UnlockLevelsTrolly(), PlayerData::SetUnlockLevelsTrolly, 30);
            break;
        case kModeTimeParking:
            raise(PlayerData::UnlockLevelsTimeModeParking(),
                  PlayerData::SetUnlockLevelsTimeModeParking, 25);
            break;
        case kModeUrbanParking:
            if (L + 1 >= PlayerData::ModeUrbanLevel() && L + 1 < 30)
                PlayerData::SetModeUrbanLevel(L + 2);
            break;
        default:
            break;  // city records its own progress; free drive has none
    }
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->skiplevel) return;
    NewSceneHandler* nsh = NewSceneHandler::instance.get();
    int cityLevels = nsh ? nsh->LevelCount(kModeCity) : 0;
    int cityLevel = PlayerData::CityModeSelectedLevel();
    if (cityLevel >= PlayerData::UnlockLevelsCityMode() && gm->ModeSelected == kModeCity &&
        cityLevel < cityLevels) {
        PlayerData::SetUnlockLevelsCityMode(cityLevel + 1);
        PlayerData::SetCityModeSelectedLevel(cityLevel + 1);
    }
    btnNext();
    gm->skiplevel = false;
}

namespace {
// The mode that play chains into when the last level of `finished` is done.
int ChainedMode(int finished) {
    switch (finished) {
        case kModeParking:
            return kModeCity;
        case kModeCity:
            return kModeOffRoad;
        case kModeOffRoad:
            return kModeTrolly;
        case kModeTrolly:
            return kModeTimeParking;
        case kModeTimeParking:
            return kModeUrbanParking;
        default:
            return kModeFreeDrive;  // urban parking, and free drive itself
    }
}
}  // namespace

void UIManager::btnNext() {
    GameManager* gm = GameManager::instance.get();
    NewSceneHandler* nsh = NewSceneHandler::instance.get();
    const int L = LevelSelected;
    int levels = nsh ? nsh->LevelCount(ModeSelected) : 0;
    const bool finished = L + 1 >= levels;
    if (finished && !ModePlayable(ChainedMode(ModeSelected))) {
        // Nothing to chain into yet: the panel stays, with its way back to the menu.
        Log::Info("the next mode is not playable yet");
        return;
    }
    EnablePanels(4);
    if (gm) {
        if (!finished) {
            gm->LevelSelected = L + 1;
        } else {
            // The mode is finished: play chains into the next one.
            int level = 0;
            switch (ModeSelected) {
                case kModeParking:
                    PlayerData::SetMode2Level(1);
                    PlayerData::SetMode("OffRoad");
                    break;
                case kModeCity:
                    PlayerData::SetOffroadMode("Open");
                    PlayerData::SetMode2Unlock("Shown");
                    break;
                case kModeOffRoad:
                    PlayerData::SetTrollyMode("Open");
                    PlayerData::SetMode4Unlock("Shown");
                    break;
                case kModeTrolly:
                    PlayerData::SetTimeModeParking("Open");
                    PlayerData::SetMode5Unlock("Shown");
                    break;
                case kModeTimeParking:
                    PlayerData::SetUrbanModeParking("Open");
                    PlayerData::SetMode2Unlock("Shown");
                    break;
                case kModeUrbanParking:
                    level = Random::Range(1, 10);
                    break;
                default:  // free drive stays free drive at the same index
                    level = gm->LevelSelected;
                    break;
            }
            bool toFree = ModeSelected == kModeUrbanParking;
            gm->ModeSelected = ChainedMode(ModeSelected);
            gm->LevelSelected = level;
            if (toFree && nsh) nsh->FreeMode();
        }
    }
    LevelServices::HideMediumRect();
    Invoke([this] { Next(); }, 2.0f);
}

void UIManager::Next() {
    Engine::Get().LoadScene("New Scene");
}

void UIManager::Failed() {
    // A won level cannot fail afterwards (or while its result is on the way).
    if (LevelOver()) return;
    Fail = true;
    if (NewSceneHandler* nsh = NewSceneHandler::instance.get()) nsh->IsLevelFail = true;
    EnablePanels(3);  // closes the vehicle's controls too
    LevelServices::ShowInterstitialAd();
    LevelServices::LogEvent(ModeAnalyticsName(ModeSelected) + " Level " +
                            std::to_string(LevelSelected) + " is Failed");
}

void UIManager::btnPause() {
    if (!Quotes.empty() && PauseQuoteText)
        PauseQuoteText->text =
            Quotes[static_cast<size_t>(Random::Range(0, static_cast<int>(Quotes.size())))];
    EnablePanels(1);
    if (GameManager* gm = GameManager::instance.get()) {
        gm->AdsCounterPause += 1;
        if (gm->AdsCounterPause == 2) {
            LevelServices::ShowInterstitialAd();
            gm->AdsCounterPause = 0;
        }
    }
    LevelServices::LogEvent(ModeAnalyticsName(ModeSelected) + " Level " +
                            std::to_string(LevelSelected) + " is Paused");
}

void UIManager::btnResume() {
    EnablePanels(0);
}

void UIManager::btnRestart() {
    for (auto& b : Restart)
        if (Button* btn = b.get()) btn->interactable = false;
    Engine::Get().LoadSceneAsync("New Scene");
}

void UIManager::btnMenu() {
    LevelServices::ReopenLevelGrid();
    Engine::Get().LoadSceneAsync("MainMenu");
}

void UIManager::btnDoubleCoins() {
    LevelServices::ShowRewardedVideoAd("2X Coins");
}

void UIManager::SkipLevel() {
    LevelServices::ShowRewardedVideoAd("Skip_Levels");
}

void UIManager::Reflect(Fields<UIManager>& f) {
    f.field("ToSlide", &UIManager::ToSlide)
        .field("CrashImage", &UIManager::CrashImage)
        .field("TimerforTimeMode", &UIManager::TimerforTimeMode)
        .field("HitPanel", &UIManager::HitPanel)
        .field("doublerewardbtn", &UIManager::doublerewardbtn)
        .field("Panels", &UIManager::Panels)
        .field("ControlButtons", &UIManager::ControlButtons)
        .field("YellowStars", &UIManager::YellowStars)
        .field("Confeti_Particles", &UIManager::Confeti_Particles)
        .field("Restart", &UIManager::Restart)
        .field("Aconoff", &UIManager::Aconoff)
        .field("CoinsText", &UIManager::CoinsText)
        .field("LevelsCount", &UIManager::LevelsCount)
        .field("Hit_Count", &UIManager::Hit_Count)
        .field("PauseQuoteText", &UIManager::PauseQuoteText)
        .field("toChainTextPromptMsg", &UIManager::toChainTextPromptMsg)
        .field("trollyConnectedPromptMsg", &UIManager::trollyConnectedPromptMsg)
        .field("isFullAlpha", &UIManager::isFullAlpha)
        .field("Horn", &UIManager::Horn)
        .field("FollowCam", &UIManager::FollowCam)
        .field("Quotes", &UIManager::Quotes)
        .field("Cars", &UIManager::Cars)
        .field("highlighted", &UIManager::highlighted)
        .field("basic", &UIManager::basic)
        .field("isSlide", &UIManager::isSlide)
        .field("ModeSelected", &UIManager::ModeSelected)
        .field("LevelSelected", &UIManager::LevelSelected)
        .field("CarSelected", &UIManager::CarSelected)
        .field("Fail", &UIManager::Fail)
        .field("i", &UIManager::i)
        .field("time", &UIManager::time)
        .op("EnablePanels", &UIManager::EnablePanels)
        .op("Completed", &UIManager::Completed)
        .op("Failed", &UIManager::Failed)
        .op("LevelsProgression", &UIManager::LevelsProgression)
        .op("btnPause", &UIManager::btnPause)
        .op("btnResume", &UIManager::btnResume)
        .op("btnRestart", &UIManager::btnRestart)
        .op("btnMenu", &UIManager::btnMenu)
        .op("btnNext", &UIManager::btnNext)
        .op("btnDoubleCoins", &UIManager::btnDoubleCoins)
        .op("SkipLevel", &UIManager::SkipLevel);
}

}  // namespace th
