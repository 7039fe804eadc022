#pragma once
// The drag race's controller (race scene, build index 4). Sets up the player's vehicle (the
// garage's choice and figures) and a drawn opponent, runs the start routine, judges every
// upshift against the level's shift window, holds the throttle once the race runs, sets the
// opponent's pace from the run of races since the last loss, draws the distance bars, and runs
// the won and lost sequences, the result panel and the way out (next race, rematch through the
// menu's matchmaking, menu, garage).
//
// Shifts reach it through the vehicle package's shift hook and tachometer hook (RPMHandler);
// both do nothing in scenes without a GameHandler.
#include <string>
#include <vector>

#include "garage/VehicleUpgrade.h"
#include "platform/anim/Animator.h"
#include "platform/cinema/TimelinePlayer.h"
#include "platform/engine/Registry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/AIDriver.h"
#include "platform/vehicle/CarController.h"
#include "racing/LevelShift.h"

namespace th {

class GameHandler : public Component {
public:
    static Handle<GameHandler> LocalInstance;
    // The scene's race controller, looked up when not yet known (null without one).
    static GameHandler* Instance();

    // ---- panels and vehicles ----
    std::vector<Handle<GameObject>> Refrence;  // 0 race HUD, 1 result, 2 loading
    std::vector<Handle<GameObject>> Player_SUVs;
    std::vector<Handle<GameObject>> AI_SUVs;

    // ---- result panel ----
    Handle<Text> PlayerReward, OpponentReward, PlayerBonus, OpponentBonus;
    std::vector<int> _PlayerReward, _PlayerRewardOnFail, _OpponentReward, _OpponentRewardOnFail;
    std::vector<int> _PlayerBonus, _PlayerBonusOnFail, _OpponentBonus, _OpponentBonusOnFail;
    Handle<Text> WinnerName, LoserName;
    std::vector<Handle<GameObject>> ResultToShow;  // 0 won banner, 1 lost banner
    Handle<GameObject> _Next, _Retry, upgrade;
    Handle<Image> AvatarPlayer;    // the winner's picture
    Handle<Image> AvatarOpponent;  // the loser's picture
    std::vector<std::string> Avatar;
    std::vector<Handle<GameObject>> resultBg;  // 0 won, 1 lost
    Handle<TimelinePlayer> resultAnimation;

    // ---- driving HUD ----
    Handle<GameObject> Play;    // the throttle button (ThrottleButton + Image)
    Handle<GameObject> gearUp;  // the gear-up button
    std::vector<Handle<GameObject>> gearChangeIndicator;
    Handle<GameObject> Perfect, Early, Late;  // the three verdict labels
    Handle<Image> aiImage, playerImage;
    Handle<GameObject> endPoint;
    Handle<Image> redClockwise, redAntiClockwise;
    Handle<Animator> CountingPanel;

    // ---- scene pieces ----
    std::vector<Handle<GameObject>> levels;
    std::vector<LevelShift> levelShift;
    Handle<GameObject> timeline;
    std::vector<VehicleUpgrade> vehicleSpecs;
    Handle<GameObject> countDown;
    Handle<Slider> LoadingBar;
    Handle<Text> ProgressText;
    Handle<GameObject> finishCam;
    Handle<GameObject> controlsCanvas;
    Handle<Canvas> canvas;
    Handle<GameObject> energyCam, energyParticle;
    Handle<GameObject> pausePanel;  // resume, restart, menu: over the race while it is paused
    std::vector<std::string> OpponentNames;  // authored, read by nothing
    std::vector<std::string> Flag;           // authored, read by nothing

    // ---- state ----
    bool isPause = false;
    float playerDistance = 0;
    float aiDistance = 0;
    int CurrentLevel = 1;
    Handle<CarController> playervehicle;
    int lowerRPM = 600;
    int higherRPM = 2000;
    bool isGameStart = false;
    float launchTime = 0;  // game time of the launch (StartGame), where the race clock starts
    int aivehicleIndex = 0;
    Handle<AIDriver> aiVehicle;
    int aiCount = 0;
    int playCount = 0;
    // The figures this race applied to the player's vehicle (see VehicleSpecs).
    float appliedMaxSpeed = 0;
    float appliedTorque = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnDestroy() override;

    void HandleUserEarnedEvent(std::string rewardInfo);
    void VehicleSpecs();
    void TarvoEnable();
    void EnablePanels(int index);
    void AISpeedController();
    void RunCar();
    void DisableGear();
    void StartGame();
    void ShiftManager();
    void EarlyCall();
    void LateCall();
    void PerfectCall();
    // The won and lost sequences. Each draws the figures the result panel shows; the player's
    // reward and bonus (the won or the lost lists) are paid into the coin balance once, when the
    // panel comes up.
    void WinResult();
    void FailedResult();
    void SetPlayerPref();
    void FinishWin();
    void FinishFail();
    void DisableWin();
    void DisableLose();
    void Next();
    void Restart();
    void DelayRestart();
    void MainMenu();
    void UpgradeVehicle();
    // Escape, leaving the window or the pause button: the race stops (time scale 0) under the
    // pause panel. Only while it can be played (CanPauseRace): the race display up, not in the
    // tutorial's hold, not once finished.
    bool CanPauseRace() const;
    void PauseRace();
    void ResumeRace();
    // The same race again (the same level and opponent), from the pause panel.
    void RestartRace();
    bool IsRacePaused() const { return racePaused_; }
    void LoadScene(int SceneIndex);
    void ShowFailAds();
    // The gear-up button: an upshift of whichever garage vehicle races (the shift hook judges it).
    void PlayerGearUp();
    void OpenURL(std::string url);
    void CustomLink(std::string link);
    bool IsPause() const { return isPause; }
    CarController* GetPlayerVehicle() const { return playervehicle.get(); }

    // The shift table of the level being played (null when the level has none).
    const LevelShift* CurrentShift() const;
    // The opponent's vehicle object.
    GameObject* OpponentObject() const;
    // The shift verdict last judged (None before the first).
    ShiftVerdict lastVerdict = ShiftVerdict::None;

    // The race clock's text for t seconds since the launch: minutes, ":", then the seconds with
    // two digits and two decimals ("0:03.35", "1:02.00"); a negative or undefined t reads 0.
    static std::string ClockText(float t);

    static void Reflect(Fields<GameHandler>& f);

private:
    Routine Counting();
    Routine LabelRoutine(int which);  // 0 Perfect, 1 Early, 2 Late
    Routine LoadAsync(int sceneIndex);
    void OpponentGear();
    void ShowResult(bool won);
    void ResultPanel(int backdrop);      // the result panel over backdrop 0 (won) or 1 (lost)
    void ResultAnimation(int backdrop);  // backdrop away, result animation, interstitial
    void SetAvatar(Image* image, const std::string& name);
    static int Drawn(const std::vector<int>& list);

    // Shows the player's drawn reward and bonus and keeps their sum for the result panel to pay.
    void ShowPlayerFigures(int reward, int bonus);

    // The result panel's interstitial, shown as the player leaves the panel rather than over it.
    void LeaveResult();

    int rewardListener_ = 0;
    bool finished_ = false;       // a result has been reported
    bool racePaused_ = false;     // under the pause panel
    float scaleBeforePause_ = 1;  // the time scale the pause replaced
    bool resultAdShown_ = false;
    int payout_ = 0;     // the player's shown reward plus bonus
    bool paid_ = false;  // the result panel pays once per race
};

}  // namespace th
