/*
 * Runs the gameplay screen: which panel shows, when the vehicles answer the controls, and how a
 * level ends and leads on. Panels go by index: 0 driving, 1 pause, 2 complete, 3 failed, 4
 * loading. EnablePanels switches them and GateDriving opens or closes the vehicles to match. A win
 * or a failure, once recorded, bars the other; a win then pays coins and saves progress, and
 * btnNext writes the next choice into GameManager before the gameplay scene is loaded again.
 */
#include "level/UIManager.h"

#include <algorithm>

#include "audio/VoiceDialogs.h"
#include "audio/_audioClips.h"
#include "core/GameManager.h"
#include "core/ModeTable.h"
#include "core/PlayerData.h"
#include "level/FailedStatus.h"
#include "level/LevelServices.h"
#include "level/LevelVehicle.h"
#include "level/NewSceneHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/FollowCamera.h"

namespace th {

Handle<UIManager> UIManager::instance;

void UIManager::Awake() {
    if (UIManager* old = instance.get(); old && old != this) Engine::Get().Destroy(old);
    instance = Handle<UIManager>(this);
}

// A UIManager that has been replaced must not clear its successor's handle.
void UIManager::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

GameObject* UIManager::PanelAt(int index) const {
    if (index < 0 || index >= static_cast<int>(Panels.size())) return nullptr;
    return Panels[static_cast<size_t>(index)].get();
}

void UIManager::Start() {
    GameManager* gm = GameManager::instance.get();
    const PlayChoice play = GameManager::Playing();
    // Copied before GateDriving runs at the end of Start, because that walks Cars to set their
    // controls.
    if (NewSceneHandler* nsh = NewSceneHandler::instance.get()) Cars = nsh->Cars;
    isFullAlpha = true;
    // Level 0 is shown as "1"; the sum is widened so the largest int cannot overflow.
    if (LevelsCount) LevelsCount->text = std::to_string(static_cast<long long>(play.level) + 1);
    if (gm) gm->AdsCounter = 0;
    ApplyStoredControls();
    LevelServices::ShowBanner();
    LevelServices::LogEvent(ModeAnalyticsName(play.mode) + "is Started");
    GateDriving();
}

void UIManager::Update() {
    GateDriving();
}

// Uses activeInHierarchy, so a driving panel under a hidden parent does not count as running.
bool UIManager::LevelRunning() const {
    GameObject* driving = PanelAt(0);
    return driving && driving->activeInHierarchy() && !LevelOver();
}

// gate_ holds the state last applied, so the vehicles are touched only when it changes and calling
// this every frame costs little. A vehicle added to Cars later is not set until the next change.
void UIManager::GateDriving() {
    int open = LevelRunning() ? 1 : 0;
    if (open == gate_) return;
    gate_ = open;
    for (auto& car : Cars)
        SetVehicleControl(car.get(), open == 1);
}

// Secures the win ahead of its payout: the controls close at once and Failed is shut out.
// Completed can still pay afterwards because it tests paid_, not won_. A second claim gets false.
bool UIManager::ClaimWin() {
    if (LevelOver()) return false;
    won_ = true;
    GateDriving();
    return true;
}

// An index that matches no panel hides them all. The gate is updated here rather than at the next
// Update, so the controls change together with the panel.
void UIManager::EnablePanels(int index) {
    for (size_t k = 0; k < Panels.size(); ++k)
        if (GameObject* p = Panels[k].get()) p->SetActive(static_cast<int>(k) == index);
    GateDriving();
}

void UIManager::Completed() {
    // A failed level stays failed, and a won one pays once.
    if (Fail || paid_) return;
    // Set before any reward is given, so a repeated call finds the level paid.
    paid_ = true;
    won_ = true;
    // A demonstration run counts as won but shows no panel, pays nothing and saves no progress.
    if (demonstration) return;
    EnablePanels(2);
    CarController::lightsOn = true;
    if (VoiceDialogs* v = VoiceDialogs::Instance.get(); v && v->_BGSound)
        v->_BGSound->volume = 0.8f;
    if (FailedStatus* fs = FailedStatus::Find()) fs->Stars();
    // The amount is written again as text on the next line; the two must be changed together.
    PlayerData::AddCoins(500);
    if (CoinsText) CoinsText->text = "500";
    _audioClips::Play(_audioClips::kCoin);
    // Comes after EnablePanels(2): when a level is being skipped this runs btnNext, which replaces
    // the complete panel with the loading one.
    LevelsProgression();
    StartCoroutine(SwitchOffCamera());
    const PlayChoice play = GameManager::Playing();
    LevelServices::LogEvent(ModeAnalyticsName(play.mode) + " Level " + std::to_string(play.level) +
                            "is Completed");
}

Routine UIManager::SwitchOffCamera() {
    co_await WaitForSecondsRealtime{0.5f};
    // The camera stops following and stays where it is, so the parked vehicle shows under the
    // complete panel.
    if (FollowCamera* cam = FollowCam.get()) cam->SetEnabled(false);
}

void UIManager::LevelsProgression() {
    // Wide, so a level index or a counter at the int limits cannot wrap.
    const PlayChoice play = GameManager::Playing();
    const long long L = play.level;
    const ModeInfo* m = FindMode(play.mode);
    // City records its own progress; free drive has none.
    if (m && m->countedByLevelController) {
        // With ten levels and n = 3, CompletedCount goes to 4 on finishing index 3, ignores a
        // replay of index 1 (3 < 2 fails) and does not count index 9. With n = 4, HighestOpen goes
        // to 5 on finishing index 3 (4 >= 4), ignores index 1, and writes nothing for index 9
        // because 10 < 10 fails.
        const int n = PlayerData::ReadInt(m->progressKey, SavedKey::IntDefault(m->progressKey));
        if (m->counting == ModeCounting::CompletedCount) {
            // The count rises by one when the finished level is above it, except on the mode's
            // last level.
            if (n < L + 1 && L + 1 != m->levels)
                PlayerData::WriteInt(m->progressKey, SaturatingAdd(n, 1));
        } else if (m->counting == ModeCounting::HighestOpen) {
            // Finishing the highest open level opens the next one, up to the last.
            if (L + 1 >= n && L + 1 < m->levels)
                PlayerData::WriteInt(m->progressKey, static_cast<int>(L + 2));
        }
    }
    GameManager* gm = GameManager::instance.get();
    // Everything below serves a skipped level only; a normal win ends here and waits for the
    // player's button.
    if (!gm || !gm->skiplevel) return;
    NewSceneHandler* nsh = NewSceneHandler::instance.get();
    int cityLevels = nsh ? nsh->LevelCount(kModeCity) : 0;
    int cityLevel = PlayerData::CityModeSelectedLevel();
    // Only the newest unlocked city level opens another. With 4 selected, 4 unlocked and ten
    // levels, both values become 5. Without a NewSceneHandler the count is 0 and no ordinary level
    // passes.
    if (cityLevel >= PlayerData::UnlockLevelsCityMode() && play.mode == kModeCity &&
        cityLevel < cityLevels) {
        PlayerData::SetUnlockLevelsCityMode(cityLevel + 1);
        PlayerData::SetCityModeSelectedLevel(cityLevel + 1);
    }
    btnNext();
    gm->skiplevel = false;
}

void UIManager::btnNext() {
    GameManager* gm = GameManager::instance.get();
    NewSceneHandler* nsh = NewSceneHandler::instance.get();
    const PlayChoice play = GameManager::Playing();
    const int mode = play.mode;
    const long long L = play.level;
    int levels = nsh ? nsh->LevelCount(mode) : 0;
    // Of ten levels, index 8 gives 9 >= 10 and plays on, while index 9 ends the mode. An unknown
    // mode has 0 levels and so counts as finished.
    const bool finished = L + 1 >= levels;
    // Play chains into the mode's next one (free drive, and anything unknown, stays in free
    // drive).
    const ModeInfo* m = FindMode(mode);
    const int nextIndex = m ? m->nextMode : kModeFreeDrive;
    // Tested before LeaveResult and the loading panel, so a refusal leaves the screen as it was.
    // FindMode(nextIndex) is dereferenced unchecked further down, so ModePlayable must refuse any
    // index FindMode does not know.
    if (finished && !ModePlayable(nextIndex)) {
        // Nothing to chain into yet: the panel stays, with its way back to the menu.
        Log::Info("the next mode is not playable yet");
        return;
    }
    // Must precede EnablePanels(4), which hides the result panel LeaveResult looks for.
    LeaveResult();
    EnablePanels(4);
    if (gm) {
        if (!finished) {
            gm->LevelSelected = static_cast<int>(L + 1);
        } else {
            // The mode is finished: on into the next one.
            const ModeInfo& next = *FindMode(nextIndex);
            if (m) {
                if (const ModeInfo* stored = FindMode(m->chainStoresMode)) {
                    PlayerData::WriteInt(stored->levelKey, 1);
                    PlayerData::SetMode(stored->identifier);
                }
                if (m->chainOpensNext) PlayerData::WriteString(next.openFlagKey, "Open");
                // An empty key means there is nothing to record; the pointer itself must not be
                // null.
                if (*m->chainShownKey) PlayerData::WriteString(m->chainShownKey, "Shown");
            }
            int level = 0;
            if (next.index == kModeFreeDrive)
                // Free drive starts on a random spawn, and stays at the same one once there.
                level =
                    m && m->index != kModeFreeDrive ? Random::Range(1, 10) : static_cast<int>(L);
            // Both fields are written before FreeMode, which reads the choice back from
            // GameManager to pick the entry that gets the city's spawn point.
            gm->ModeSelected = next.index;
            gm->LevelSelected = level;
            if (mode == kModeUrbanParking && nsh) nsh->FreeMode();
        }
    }
    LevelServices::HideMediumRect();
    // The bar and the load share one duration, so the bar fills up as the scene is due to change.
    StartCoroutine(FillLoadingBar(kNextLevelWait));
    Invoke([this] { Next(); }, kNextLevelWait);
}

// A quarter of the way through, p is 0.25 and the text "25%". The loop ends without having drawn
// 1, so the lines after it set the full bar. A duration of zero skips the loop and with it the
// division.
Routine UIManager::FillLoadingBar(float seconds) {
    for (float t = 0; t < seconds; t += Time::deltaTime()) {
        float p = std::clamp(t / seconds, 0.0f, 1.0f);
        if (Image* bar = loadingBar.get()) bar->SetFillAmount(p);
        if (Text* text = loadingProgress.get())
            text->text = std::to_string(static_cast<int>(p * 100)) + "%";
        co_await NextFrame{};
    }
    if (Image* bar = loadingBar.get()) bar->SetFillAmount(1);
    if (Text* text = loadingProgress.get()) text->text = "100%";
}

void UIManager::Next() {
    Engine::Get().LoadScene("New Scene");
}

void UIManager::Failed() {
    // A won level cannot fail afterwards (or while its result is on the way).
    if (LevelOver()) return;
    // Set before EnablePanels, so its gate check already finds the level over. IsLevelFail carries
    // the news to the parking clock, which stops on it.
    Fail = true;
    if (NewSceneHandler* nsh = NewSceneHandler::instance.get()) nsh->IsLevelFail = true;
    EnablePanels(3);  // closes the vehicle's controls too
    const PlayChoice play = GameManager::Playing();
    LevelServices::LogEvent(ModeAnalyticsName(play.mode) + " Level " + std::to_string(play.level) +
                            " is Failed");
}

void UIManager::FailedWith(std::string hint) {
    // Checked here as well as in Failed, or a late failure would overwrite the hint of the one
    // already shown.
    if (LevelOver()) return;
    if (Text* t = failedHint.get()) t->text = std::move(hint);
    Failed();
}

void UIManager::btnPause() {
    if (!Quotes.empty() && PauseQuoteText)
        PauseQuoteText->text =
            Quotes[static_cast<size_t>(Random::Range(0, static_cast<int>(Quotes.size())))];
    EnablePanels(1);
    if (GameManager* gm = GameManager::instance.get()) {
        gm->AdsCounterPause += 1;
        // Every second pause shows an ad: the count goes to 1 without one, then to 2 with one and
        // back to 0. It lives in GameManager, not in this component.
        if (gm->AdsCounterPause == 2) {
            LevelServices::ShowInterstitialAd();
            gm->AdsCounterPause = 0;
        }
    }
    const PlayChoice play = GameManager::Playing();
    LevelServices::LogEvent(ModeAnalyticsName(play.mode) + " Level " + std::to_string(play.level) +
                            " is Paused");
}

void UIManager::btnResume() {
    EnablePanels(0);
}

// Shows an ad when a result panel is being left, at most once for this UIManager. Restarting or
// leaving from the pause panel shows none, as neither result panel is active then.
void UIManager::LeaveResult() {
    GameObject* complete = PanelAt(2);
    GameObject* failed = PanelAt(3);
    bool onResult = (complete && complete->activeSelf()) || (failed && failed->activeSelf());
    if (!onResult || resultAdShown_) return;
    resultAdShown_ = true;
    LevelServices::ShowInterstitialAd();
}

void UIManager::btnRestart() {
    LeaveResult();
    // The load is asynchronous, so the buttons are disabled first to stop further presses while
    // this scene is still up.
    for (auto& b : Restart)
        if (Button* btn = b.get()) btn->interactable = false;
    Engine::Get().LoadSceneAsync("New Scene");
}

void UIManager::btnMenu() {
    LeaveResult();
    LevelServices::ReopenLevelGrid();
    Engine::Get().LoadSceneAsync("MainMenu");
}

void UIManager::AskForVideo(const std::string& rewardInfo) {
    // Read before the show call, so the notice depends on whether a video was ready at the moment
    // of asking.
    bool ready = LevelServices::RewardedVideoReady();
    LevelServices::ShowRewardedVideoAd(rewardInfo);
    if (!ready) ShowNoVideo();
}

void UIManager::btnDoubleCoins() {
    AskForVideo("2X Coins");
}

void UIManager::SkipLevel() {
    AskForVideo("Skip_Levels");
}

void UIManager::ShowNoVideo() {
    GameObject* notice = noVideoNotice.get();
    if (!notice) return;
    notice->SetActive(true);
    StartCoroutine(HideNoticeLater(++noticesShown_));
}

// Only the latest notice's timer hides it. If a second request comes while the first notice is up,
// noticesShown_ becomes 2; the first timer still holds 1 and does nothing, so the notice gets its
// full time from the second request.
Routine UIManager::HideNoticeLater(int shown) {
    co_await WaitForSecondsRealtime{kNoticeSeconds};
    if (shown == noticesShown_)
        if (GameObject* notice = noVideoNotice.get()) notice->SetActive(false);
}

// Fail and demonstration are registered, whereas won_, paid_, gate_, resultAdShown_ and
// noticesShown_ are left out and remain internal to the run.
void UIManager::Reflect(Fields<UIManager>& f) {
    f.field("ToSlide", &UIManager::ToSlide)
        .field("CrashImage", &UIManager::CrashImage)
        .field("TimerforTimeMode", &UIManager::TimerforTimeMode)
        .field("HitPanel", &UIManager::HitPanel)
        .field("doublerewardbtn", &UIManager::doublerewardbtn)
        .field("noVideoNotice", &UIManager::noVideoNotice)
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
        .field("failedHint", &UIManager::failedHint)
        .field("loadingBar", &UIManager::loadingBar)
        .field("loadingProgress", &UIManager::loadingProgress)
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
        .field("Fail", &UIManager::Fail)
        .field("demonstration", &UIManager::demonstration)
        .field("i", &UIManager::i)
        .field("time", &UIManager::time)
        .op("EnablePanels", &UIManager::EnablePanels)
        .op("Completed", &UIManager::Completed)
        .op("Failed", &UIManager::Failed)
        .op("FailedWith", &UIManager::FailedWith)
        .op("LevelsProgression", &UIManager::LevelsProgression)
        .op("btnPause", &UIManager::btnPause)
        .op("btnResume", &UIManager::btnResume)
        .op("btnRestart", &UIManager::btnRestart)
        .op("btnMenu", &UIManager::btnMenu)
        .op("btnNext", &UIManager::btnNext)
        .op("btnDoubleCoins", &UIManager::btnDoubleCoins)
        .op("SkipLevel", &UIManager::SkipLevel)
        .op("ShowNoVideo", &UIManager::ShowNoVideo)
        .op("LeftIndicatorButton", &UIManager::LeftIndicatorButton)
        .op("RightIndicatorButton", &UIManager::RightIndicatorButton)
        .op("BtnHorn", &UIManager::BtnHorn)
        .op("BtnAc", &UIManager::BtnAc)
        .op("btnControls", &UIManager::btnControls)
        .op("ControlChanger", &UIManager::ControlChanger)
        .op("btnVisibility", &UIManager::btnVisibility)
        .op("btnHider", &UIManager::btnHider);
}

}  // namespace th
