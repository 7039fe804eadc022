#pragma once
// The level's panel switcher and result logic: payout, progress, the next level or the next
// mode, failure, pause, restart, the return to the menu and the level's rewarded videos.
// Panels by index: 0 driving, 1 pause, 2 complete, 3 failed, 4 loading, 5 start.
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/FollowCamera.h"

namespace th {

class UIManager : public Component {
public:
    static Handle<UIManager> instance;

    Handle<GameObject> ToSlide;
    Handle<GameObject> CrashImage;
    Handle<GameObject> TimerforTimeMode;
    Handle<GameObject> HitPanel;
    Handle<GameObject> doublerewardbtn;
    // Said for a few seconds when a watch-a-video button finds no video to play.
    Handle<GameObject> noVideoNotice;
    std::vector<Handle<GameObject>> Panels;
    std::vector<Handle<GameObject>> ControlButtons;
    std::vector<Handle<GameObject>> YellowStars;
    std::vector<Handle<GameObject>> Confeti_Particles;
    std::vector<Handle<Button>> Restart;
    Handle<Image> Aconoff;
    Handle<Text> CoinsText;
    Handle<Text> LevelsCount;
    Handle<Text> Hit_Count;
    Handle<Text> PauseQuoteText;
    Handle<Text> failedHint;  // the failed panel's line under its title: what went wrong
    // The loading panel's bar (an image filled from the left) and its percentage.
    Handle<Image> loadingBar;
    Handle<Text> loadingProgress;
    Handle<Text> toChainTextPromptMsg;
    Handle<Text> trollyConnectedPromptMsg;
    bool isFullAlpha = false;
    Handle<AudioSource> Horn;
    Handle<FollowCamera> FollowCam;
    std::vector<std::string> Quotes;
    std::vector<Handle<GameObject>> Cars;
    Color highlighted{0, 1, 0.094f, 1};
    Color basic{1, 1, 1, 1};
    bool isSlide = false;
    bool Fail = false;
    // The autopilot drives this run to show the player the way ("Show Me"): a win pays nothing,
    // counts no progress and shows no panel.
    bool demonstration = false;
    int i = 0;
    float time = 0;

    void Awake() override;
    void OnDestroy() override;
    void Start() override;

    void Update() override;

    // The level runs while the driving panel is up and the level is neither won nor failed;
    // only then does the player's vehicle take driving input (keys, gamepad, touch buttons,
    // the console's `drive`, the autopilot).
    bool LevelRunning() const;
    // Won (a goal reached or Completed run) or failed: the outcome is fixed for good.
    bool LevelOver() const { return Fail || won_; }
    // A goal reports that it was reached. True when that wins the level; false, and nothing
    // changes, when the level is already over.
    bool ClaimWin();

    void EnablePanels(int index);
    void Completed();
    void Failed();
    // Failed, with the failed panel's hint saying why (a hit keeps the authored hint).
    void FailedWith(std::string hint);
    static constexpr const char* kTimeOutHint = "Time is up. Find a quicker line to the bay.";
    static constexpr const char* kWaterHint = "Into the water. Keep the wheels on dry ground.";
    void LevelsProgression();
    void btnPause();
    void btnResume();
    void btnRestart();
    void btnMenu();
    void btnNext();
    void btnDoubleCoins();
    void SkipLevel();
    void Next();
    // Asks the ad controller for a rewarded video (btnDoubleCoins, SkipLevel, the city's
    // DoubleCoins); says so (ShowNoVideo) when none would play.
    void AskForVideo(const std::string& rewardInfo);
    // Shows noVideoNotice for kNoticeSeconds of real time.
    void ShowNoVideo();
    static constexpr float kNoticeSeconds = 2.5f;
    // From the NEXT press to the next level's load, with the loading panel filling its bar.
    static constexpr float kNextLevelWait = 2.0f;

    // Driving controls of panel 0 (UIManagerControls.cpp).
    void LeftIndicatorButton();
    void RightIndicatorButton();
    void BtnHorn();
    void BtnAc();
    void btnControls(int index);
    void ControlChanger();
    void btnVisibility();
    // The stored touch-control type (0 to 2; another value leaves the type as it is), the
    // "always show" choice and the tilt sensitivity, handed to the vehicle package at the start
    // of every level of the scene.
    static void ApplyStoredControls();
    void btnHider();

    GameObject* PanelAt(int index) const;

    static void Reflect(Fields<UIManager>& f);

private:
    Routine SwitchOffCamera();
    // Sets the player's indicators to indicatortype after the shared delay counter `time` has
    // run up (0.2 s from 0).
    Routine ChangeIndicatorState(int indicatortype);
    // Switches the indicators off and, unless `side` was the one blinking, on to `side` shortly.
    void PressIndicator(int side);
    class CarController* PlayerCar() const;
    // Opens or closes the vehicles' controls when LevelRunning has changed.
    void GateDriving();
    // Leaving the complete or failed panel: its interstitial, once, so it never covers the
    // panel's buttons.
    void LeaveResult();
    Routine HideNoticeLater(int shown);
    // Fills the loading panel's bar over the wait before the next level loads.
    Routine FillLoadingBar(float seconds);

    bool won_ = false;
    bool paid_ = false;
    int gate_ = -1;  // what GateDriving last applied: -1 nothing yet, 0 closed, 1 open
    bool resultAdShown_ = false;
    int noticesShown_ = 0;  // the notice hides after the last one shown
};

}  // namespace th
