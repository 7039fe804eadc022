/*
 * Runs one race against an opponent, from scene set-up to the load of the next scene. Start picks
 * the level, the player's car and the opponent, and Counting holds both cars until StartGame
 * releases them. Each shift is then judged against the level's rev window. WinResult or
 * FailedResult fills in the result texts and passes to ShowResult, which leads through delayed
 * calls to the panel, the payout and the closing animation. The flags isPause, racePaused_ and
 * finished_ are shared by these steps and decide whether the race can be paused and whether
 * leaving it shows an ad.
 */
#include "racing/GameHandler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "audio/VoiceDialogs.h"
#include "audio/_audioClips.h"
#include "core/PlayerData.h"
#include "menu/EnergyManager.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Trace.h"
#include "platform/store/Prefs.h"
#include "platform/vehicle/ThrottleButton.h"
#include "platform/vehicle/VehicleNames.h"
#include "replay/ReplayDirector.h"
#include "services/AdsController.h"
#include "services/UserEarnedReward.h"

namespace th {

Handle<GameHandler> GameHandler::LocalInstance;

namespace {

// An empty handle is skipped, so callers pass scene objects without checking them first.
void SetActive(const Handle<GameObject>& h, bool on) {
    if (GameObject* go = h.get()) go->SetActive(on);
}

// Gives null for an index outside the list as well as for an empty handle. The size is compared as
// an int, so a negative index, such as CurrentLevel − 1 at level 0, fails the test instead of
// wrapping to a huge number.
template <class T>
T* At(const std::vector<Handle<T>>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].get()
                                                       : nullptr;
}

void ShowInterstitial() {
    // Whatever the ad controller raises stays here.
    try {
        if (AdsController* ads = AdsController::Instance.get()) ads->ShowInterstitialAd();
    } catch (...) {
    }
}

}  // namespace

// Normally answers from the handle set in Awake. Before that it searches the scene and keeps what
// it finds, so the search is not repeated on the next call. The result is null when there is no
// engine or no handler, and callers have to check for it.
GameHandler* GameHandler::Instance() {
    if (LocalInstance) return LocalInstance.get();
    if (!Engine::Exists()) return nullptr;
    if (GameHandler* found = Engine::Get().FindObjectOfType<GameHandler>())
        LocalInstance = Handle<GameHandler>(found);
    return LocalInstance.get();
}

void GameHandler::Awake() {
    LocalInstance = Handle<GameHandler>(this);
    // Gears are the player's in a race; the opponent's are set from its speed.
    CarController::automaticGear = false;
}

void GameHandler::OnDestroy() {
    OnDisable();
    // Leaving the race gives the other scenes their automatic gearbox back.
    CarController::automaticGear = true;
    // Cleared only if it still points here, so a handler that awoke later keeps its registration.
    if (LocalInstance.get() == this) LocalInstance = {};
}

void GameHandler::OnEnable() {
    // The listener looks the handler up through a handle on each event and does nothing if that
    // comes back null, instead of relying on a captured this.
    Handle<GameHandler> self(this);
    rewardListener_ = UserEarnedReward::Asset().GameEvent.AddListener([self](std::string info) {
        if (GameHandler* g = self.get()) g->HandleUserEarnedEvent(info);
    });
}

void GameHandler::OnDisable() {
    // OnDestroy calls this too. Setting the id to 0 makes a second call do nothing, so the
    // listener is removed once for each time it was added.
    if (rewardListener_) UserEarnedReward::Asset().GameEvent.RemoveListener(rewardListener_);
    rewardListener_ = 0;
}

void GameHandler::HandleUserEarnedEvent(std::string rewardInfo) {
    Log::Info("user earned reward: " + rewardInfo);
}

// Levels count from 1 and the list from 0, so level 3 reads levelShift[2]. A level without an
// entry gives null, which StartGame checks.
const LevelShift* GameHandler::CurrentShift() const {
    int i = CurrentLevel - 1;
    return i >= 0 && i < static_cast<int>(levelShift.size()) ? &levelShift[static_cast<size_t>(i)]
                                                             : nullptr;
}

GameObject* GameHandler::OpponentObject() const {
    return At(AI_SUVs, aivehicleIndex);
}

// ---- set-up ----

void GameHandler::Start() {
    if (VoiceDialogs* v = VoiceDialogs::Instance.get()) v->StopMusic();
    SetActive(gearUp, false);
    SetActive(Play, true);
    SetActive(timeline, true);
    Time::SetTimeScale(1);

    // The car is chosen first because VehicleSpecs, TarvoEnable and the replay code all work on
    // playervehicle.
    GameObject* car = At(Player_SUVs, PlayerData::RaceVehicle());
    if (!car) car = At(Player_SUVs, 0);  // a stored index past the garage's vehicles
    playervehicle = Handle<CarController>(car ? car->GetComponent<CarController>() : nullptr);
    VehicleSpecs();
    // A played-back race runs with the figures and the opponent it was recorded with.
    const Recording* replay = ReplayDirector::Get().RaceToPlay();
    // Has to follow VehicleSpecs, so that the recorded figures replace the upgraded ones and are
    // not scaled themselves.
    if (CarController* c = playervehicle.get(); c && replay) {
        c->maxspeed = appliedMaxSpeed = replay->topSpeed;
        c->maxEngineTorque = appliedTorque = replay->torque;
    }

    // A stored level outside 1..10 (none chosen yet, or a damaged value) plays the nearest one.
    int count = std::max(1, static_cast<int>(levels.size()));
    // The count is kept at 1 or more because std::clamp needs its upper bound not to be below its
    // lower one. With 10 levels a stored 0 becomes 1 and a stored 14 becomes 10; with no levels,
    // CurrentLevel is 1 and no level object is switched on.
    CurrentLevel = std::clamp(PlayerData::Mode3Level(), 1, count);
    if (GameObject* level = At(levels, CurrentLevel - 1)) level->SetActive(true);

    isPause = false;
    TarvoEnable();

    if (!AI_SUVs.empty()) {
        // An opponent is drawn even for a replay. The recorded index then replaces it if it fits
        // the list, otherwise the drawn one stays.
        aivehicleIndex = Random::Range(0, static_cast<int>(AI_SUVs.size()));
        if (replay && replay->opponent >= 0 && replay->opponent < static_cast<int>(AI_SUVs.size()))
            aivehicleIndex = replay->opponent;
        if (GameObject* ai = OpponentObject()) {
            ai->SetActive(true);
            aiVehicle = Handle<AIDriver>(ai->GetComponent<AIDriver>());
        }
    }
    // Comes after the car's figures and the opponent are settled, since those are the values
    // handed to the replay director.
    if (CarController* c = playervehicle.get())
        ReplayDirector::Get().RaceStarts(*c, CurrentLevel - 1, PlayerData::RaceVehicle(),
                                         aivehicleIndex, PlayerData::RaceTries(), c->maxspeed,
                                         c->maxEngineTorque);
    EnablePanels(0);
    StartCoroutine(Counting());
    if (GameObject* p = Play.get())
        if (Image* img = p->GetComponent<Image>()) img->color = Color{1, 1, 0.88235295f, 0};
}

// Scales the car by its garage record, found at the car's own position in Player_SUVs. A record
// 10% above kBaseSpeed turns a top speed of 200 into 220. The car's current figures are multiplied
// in place, so a second call would scale them again; Start calls it once. A car with no matching
// record keeps its own figures, and the applied values are then not set here.
void GameHandler::VehicleSpecs() {
    CarController* car = playervehicle.get();
    if (!car) return;
    // The garage's records once it has loaded them in this run, our own authored ones before.
    const std::vector<VehicleUpgrade>& specs =
        VehicleUpgrade::Published().empty() ? vehicleSpecs : VehicleUpgrade::Published();
    int i = 0;
    for (size_t k = 0; k < Player_SUVs.size(); ++k)
        if (Player_SUVs[k].get() == car->gameObject()) i = static_cast<int>(k);
    if (i >= static_cast<int>(specs.size())) return;
    const VehicleUpgrade& r = specs[static_cast<size_t>(i)];
    // The garage's figures are scores around 300 and 3500; the car's own top speed (km/h) and
    // torque (N·m) are what they mean at those scores, so an upgrade is a share more of each.
    car->maxspeed *= static_cast<float>(r.maxSpeed) / VehicleUpgrade::kBaseSpeed;
    car->maxEngineTorque *= static_cast<float>(r.engineTorque) / VehicleUpgrade::kBaseTorque;
    appliedMaxSpeed = car->maxspeed;
    appliedTorque = car->maxEngineTorque;
}

// Switches every player vehicle off before the chosen one goes on, so exactly one is left active
// whichever were active in the scene.
void GameHandler::TarvoEnable() {
    for (auto& h : Player_SUVs)
        SetActive(h, false);
    if (CarController* car = playervehicle.get()) car->gameObject()->SetActive(true);
}

// Shows one panel at a time: 0 is the race display that CanPauseRace checks, 1 the result and 2
// the loading panel. An index outside the list hides them all.
void GameHandler::EnablePanels(int index) {
    for (auto& h : Refrence)
        SetActive(h, false);
    if (GameObject* p = At(Refrence, index)) p->SetActive(true);
}

// Holds both cars for the countdown: the opponent's driver is disabled and the player's car put in
// neutral. StartGame undoes both, so the cars stay held until it is called.
Routine GameHandler::Counting() {
    co_await NextFrame{};
    if (AIDriver* ai = aiVehicle.get()) ai->SetEnabled(false);
    // Neutral: the engine revs without driving the wheels during the countdown.
    if (CarController* car = playervehicle.get()) car->NGear = true;
    co_await WaitForSeconds{0.8f};
    if (Animator* a = CountingPanel.get()) a->SetEnabled(true);
}

// ---- the race ----

void GameHandler::Update() {
    OpponentGear();
}

// Sets the opponent's gear from its speed, testing the highest threshold first: 130 fails 160,
// passes 120 and gives gear 3. Below 40 the gear is left as it was.
void GameHandler::OpponentGear() {
    AIDriver* ai = AIDriver::current.get();
    if (!ai) return;
    if (CarController* car = ai->gameObject()->GetComponent<CarController>()) {
        float s = car->speed;
        if (s >= 160)
            car->currentGear = 4;
        else if (s >= 120)
            car->currentGear = 3;
        else if (s >= 80)
            car->currentGear = 2;
        else if (s >= 40)
            car->currentGear = 1;
    }
    // aiCount lets the speed set-up run once per race, in the first frame that has a current
    // opponent driver. Running it every frame would keep advancing the stored tries.
    if (aiCount == 0) {
        aiCount = 1;
        AISpeedController();
    }
}

// Sets the opponent's top speed from the number of tries. Stored tries of 0 or 1 become 1 or 2 and
// give 200, and 2 becomes 3 and gives 500. A stored 3 becomes 4, which leaves the car's own top
// speed and puts the count back to 0, so the cycle starts over. FailedResult also resets it.
void GameHandler::AISpeedController() {
    int n = PlayerData::RaceTries() + 1;
    playCount = n;
    CarController* car = nullptr;
    if (AIDriver* ai = aiVehicle ? aiVehicle.get() : AIDriver::current.get())
        car = ai->gameObject()->GetComponent<CarController>();
    if (n <= 2) {
        if (car) car->maxspeed = 200;
    } else if (n == 3) {
        if (car) car->maxspeed = 500;
    } else {
        n = 0;
        playCount = 0;
    }
    PlayerData::SetRaceTries(n);
}

// Refreshes both progress bars from the straight-line distance to endPoint. The fill is 20 /
// distance, so 80 away gives 0.25, 40 gives 0.5, and 20 or nearer gives 1 or more. A distance of
// zero is caught separately to avoid the division.
void GameHandler::OnGUI() {
    GameObject* endObj = endPoint.get();
    if (endObj) {
        Vec3 end = endObj->transform().position();
        if (CarController* car = playervehicle.get()) {
            playerDistance = (car->transform().position() - end).Length();
            if (Image* bar = playerImage.get())
                bar->SetFillAmount(playerDistance > 0 ? 10.0f / playerDistance * 2 : 1);
        }
        if (GameObject* ai = OpponentObject()) {
            aiDistance = (ai->transform().position() - end).Length();
            if (Image* bar = aiImage.get())
                bar->SetFillAmount(aiDistance > 0 ? 10.0f / aiDistance * 2 : 1);
        }
    }
    // Repeated on every pass once the race has started, so the throttle is pressed again even if
    // something released it in between.
    if (isGameStart) RunCar();
    // Gears count from 0, as StartGame sets, so from the fifth gear on the shift button and its
    // indicators are hidden.
    if (CarController* car = playervehicle.get(); car && car->currentGear > 3) DisableGear();
}

void GameHandler::RunCar() {
    if (GameObject* p = Play.get())
        if (auto* b = p->GetComponent<ThrottleButton>()) b->pressed = true;
}

void GameHandler::DisableGear() {
    SetActive(gearUp, false);
    for (auto& h : gearChangeIndicator)
        SetActive(h, false);
}

// Releases what Counting held and starts the clock; CountDown reads launchTime once isGameStart is
// set. The rev window must be loaded before ShiftManager runs at the end, because the launch is
// judged against it.
void GameHandler::StartGame() {
    isGameStart = true;
    launchTime = Time::time();
    SetActive(countDown, false);
    if (AIDriver* ai = aiVehicle.get()) ai->SetEnabled(true);
    CarController* car = playervehicle.get();
    if (car) {
        car->NGear = false;
        car->currentGear = 0;
    }
    // Without a shift entry for this level, lowerRPM and higherRPM keep the values they already
    // have.
    if (const LevelShift* t = CurrentShift(); t && t->HasEntry(0)) {
        lowerRPM = t->lowerRPM[0];
        higherRPM = t->higherRPM[0];
        if (car) car->rawEngineRPM = static_cast<float>(t->negativeRPM);
    }
    if (GameObject* p = Play.get())
        if (Image* img = p->GetComponent<Image>()) img->SetEnabled(false);
    SetActive(gearUp, true);
    Trace::Emit("race", "start");
    // The launch is judged like a shift, on the revs reached in neutral.
    ShiftManager();
}

// Judges the engine's revs at this moment against the window in lowerRPM and higherRPM, then shows
// the label and tells the car the outcome. Without a car the verdict stays None, so the branches
// below can use the pointer unchecked. The gear change voice plays whatever the verdict.
void GameHandler::ShiftManager() {
    CarController* car = CarController::FindPlayer();
    ShiftVerdict v = ShiftVerdict::None;
    if (car)
        v = LevelShift::Judge(car->engineRPM, car->maxEngineRPM, static_cast<float>(lowerRPM),
                              static_cast<float>(higherRPM));
    lastVerdict = v;
    if (v == ShiftVerdict::Perfect) {
        StartCoroutine(LabelRoutine(0));
        car->PerfectShift();
        Trace::Emit("race", "shift perfect");
    } else if (v == ShiftVerdict::Early || v == ShiftVerdict::Late) {
        StartCoroutine(LabelRoutine(v == ShiftVerdict::Early ? 1 : 2));
        car->Late_EarlyShift();
        Trace::Emit("race", v == ShiftVerdict::Early ? "shift early" : "shift late");
    }
    if (VoiceDialogs* voice = VoiceDialogs::Instance.get()) voice->PlayGearChange();
}

// Shows one of the three labels, 0 for Perfect, 1 for Early and 2 for Late, and hides it again
// after the wait. The other two are hidden first, so that a label from the previous shift does not
// stay up beside the new one.
Routine GameHandler::LabelRoutine(int which) {
    co_await NextFrame{};
    Handle<GameObject>* labels[3] = {&Perfect, &Early, &Late};
    for (int k = 0; k < 3; ++k)
        if (k != which) SetActive(*labels[k], false);
    SetActive(*labels[which], true);
    co_await WaitForSeconds{1.2f};
    SetActive(*labels[which], false);
}

void GameHandler::EarlyCall() {
    StartCoroutine(LabelRoutine(1));
}
void GameHandler::LateCall() {
    StartCoroutine(LabelRoutine(2));
}
void GameHandler::PerfectCall() {
    StartCoroutine(LabelRoutine(0));
}

// Splits a time into minutes, seconds and hundredths: 75.5 s becomes 7550 hundredths, which is 1
// minute, 15 seconds and 50 hundredths, or 1:15.50. Zero and negative times read 0:00.00.
std::string GameHandler::ClockText(float t) {
    // Rounded to whole hundredths before the split, so 59.996 s reads 1:00.00, never 0:60.00;
    // held at 99:59.99.
    long long hundredths = 0;
    if (t > 0)
        hundredths = std::min(std::llround(static_cast<double>(t) * 100.0), 99LL * 6000 + 5999);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld:%02lld.%02lld", hundredths / 6000, hundredths % 6000 / 100,
                  hundredths % 100);
    return buf;
}

// ---- results ----

int GameHandler::Drawn(const std::vector<int>& list) {
    // Random::Range would have nothing to choose from in an empty list, so that counts as a figure
    // of 0.
    if (list.empty()) return 0;
    return list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
}

// Shows the two figures and keeps their sum in payout_, which ResultPanel pays later. A reward of
// 500 with a bonus of 120 stores 620. A negative sum is stored as 0, so losing never takes coins
// away.
void GameHandler::ShowPlayerFigures(int reward, int bonus) {
    if (Text* t = PlayerReward.get()) t->text = std::to_string(reward);
    if (Text* t = PlayerBonus.get()) t->text = "+" + std::to_string(bonus);
    payout_ = std::max(0, SaturatingAdd(reward, bonus));
}

// The name is used only if it is in the Avatar list. For an unknown or empty stored name that is
// not listed, the image keeps the picture it has.
void GameHandler::SetAvatar(Image* image, const std::string& name) {
    if (!image) return;
    for (const std::string& pic : Avatar)
        if (pic == name) {
            image->sprite = pic;
            return;
        }
}

// Fills in the result for a win: the player's name goes to WinnerName and the opponent's to
// LoserName. The player's figures are drawn once, so that the amounts shown are the same ones kept
// for the payout. SetPlayerPref records the progress here, before the player picks a way out.
void GameHandler::WinResult() {
    Trace::Emit("race", "won");
    if (VoiceDialogs* v = VoiceDialogs::Instance.get()) v->PlayMusic();
    const int reward = Drawn(_PlayerReward);
    if (Text* t = OpponentReward.get()) t->text = std::to_string(Drawn(_OpponentRewardOnFail));
    if (Text* t = LoserName.get()) t->text = PlayerData::ReadString(key::OpponentName);
    ShowPlayerFigures(reward, Drawn(_PlayerBonus));
    if (Text* t = OpponentBonus.get()) t->text = "+" + std::to_string(Drawn(_OpponentBonusOnFail));
    if (Text* t = WinnerName.get()) t->text = PlayerData::PlayerName();
    if (GameObject* b = At(ResultToShow, 0)) b->SetActive(true);
    if (GameObject* b = At(ResultToShow, 1)) b->SetActive(false);
    SetAvatar(AvatarPlayer.get(), PlayerData::ReadString(key::PlayerAvatar));
    SetAvatar(AvatarOpponent.get(), PlayerData::ReadString(key::OpponentAvatar));
    SetActive(_Next, true);
    SetActive(_Retry, false);
    SetActive(upgrade, false);
    SetPlayerPref();
    ShowResult(true);
}

// Mirrors WinResult using the lists for a lost race. It offers the retry and upgrade buttons
// instead of the next one, and leaves the unlocked levels alone.
void GameHandler::FailedResult() {
    Trace::Emit("race", "lost");
    // The next race counts as the first try again, so AISpeedController gives the opponent 200.
    PlayerData::SetRaceTries(0);
    if (VoiceDialogs* v = VoiceDialogs::Instance.get()) v->PlayMusic();
    if (Text* t = OpponentReward.get()) t->text = std::to_string(Drawn(_OpponentReward));
    const int reward = Drawn(_PlayerRewardOnFail);
    if (Text* t = WinnerName.get()) t->text = PlayerData::ReadString(key::OpponentName);
    ShowPlayerFigures(reward, Drawn(_PlayerBonusOnFail));
    if (Text* t = OpponentBonus.get()) t->text = "+" + std::to_string(Drawn(_OpponentBonus));
    if (Text* t = LoserName.get()) t->text = PlayerData::PlayerName();
    if (GameObject* b = At(ResultToShow, 0)) b->SetActive(false);
    if (GameObject* b = At(ResultToShow, 1)) b->SetActive(true);
    // The pictures swap along with the names: AvatarPlayer shows the winner, here the opponent,
    // and AvatarOpponent shows the player.
    SetAvatar(AvatarPlayer.get(), PlayerData::ReadString(key::OpponentAvatar));
    SetAvatar(AvatarOpponent.get(), PlayerData::ReadString(key::PlayerAvatar));
    SetActive(_Retry, true);
    SetActive(upgrade, true);
    SetActive(_Next, false);
    ShowResult(false);
}

// Common end of both results. It reports the outcome to the replay director, blocks further
// pausing through finished_, and slows the scene for the finish camera until ResultPanel restores
// the normal pace.
void GameHandler::ShowResult(bool won) {
    if (CarController* c = playervehicle.get()) ReplayDirector::Get().RaceOver(*c, won);
    finished_ = true;
    // Must come before the slow motion is set, because resuming puts back the time scale saved at
    // the pause and would overwrite the 0.4.
    if (racePaused_) ResumeRace();
    SetActive(finishCam, true);
    SetActive(controlsCanvas, false);
    Time::SetTimeScale(0.4f);
    if (won)
        Invoke([this] { FinishWin(); }, 2.0f);
    else
        Invoke([this] { FinishFail(); }, 2.0f);
}

// Raises the stored count by one when the current level lies above it: with 3 stored, winning
// level 4 stores 4. Winning level 4 again, or any earlier level, changes nothing.
void GameHandler::SetPlayerPref() {
    int n = PlayerData::UnlockLevels3();
    if (n < CurrentLevel) PlayerData::SetUnlockLevels3(n + 1);
}

// The second step after a win: the panel comes up over backdrop 0, and a further delayed call
// removes that backdrop and starts the animation. FinishFail does the same with backdrop 1.
void GameHandler::FinishWin() {
    ResultPanel(0);
    Invoke([this] { DisableWin(); }, 2.0f);
}

void GameHandler::FinishFail() {
    ResultPanel(1);
    Invoke([this] { DisableLose(); }, 2.0f);
}

// Ends the slow motion and swaps the race display for the result panel. Setting isPause keeps
// CanPauseRace false from here on.
void GameHandler::ResultPanel(int backdrop) {
    if (GameObject* sounds = Engine::Get().Find(kAudioSourcesName)) sounds->SetActive(false);
    isPause = true;
    Time::SetTimeScale(1);
    SetActive(controlsCanvas, true);
    if (GameObject* bg = At(resultBg, backdrop)) bg->SetActive(true);
    EnablePanels(1);
    // The panel shows both reward figures; the player's are paid as it comes up.
    if (!paid_) {
        // Set with the payment, so if the panel is brought up again, by FinishWin or FinishFail,
        // the coins are not added twice.
        paid_ = true;
        PlayerData::AddCoins(payout_);
    }
    _audioClips::Play(_audioClips::kCoin);
}

void GameHandler::DisableWin() {
    ResultAnimation(0);
}

void GameHandler::DisableLose() {
    ResultAnimation(1);
}

// Takes away the backdrop that ResultPanel switched on, so both must be given the same index.
void GameHandler::ResultAnimation(int backdrop) {
    if (GameObject* bg = At(resultBg, backdrop)) bg->SetActive(false);
    if (TimelinePlayer* a = resultAnimation.get()) a->Play();
}

// Shows at most one ad per race, and none when the race is left before it has a result. The exits
// call this before they start loading a scene.
void GameHandler::LeaveResult() {
    if (!finished_ || resultAdShown_) return;
    resultAdShown_ = true;
    ShowInterstitial();
}

// ---- pause ----

bool GameHandler::CanPauseRace() const {
    // The race display must be visible, so pausing is refused on the loading and result panels, as
    // well as when already paused or finished.
    GameObject* hud = At(Refrence, 0);
    return !racePaused_ && !finished_ && !isPause && hud && hud->activeInHierarchy();
}

void GameHandler::PauseRace() {
    if (!CanPauseRace()) return;
    racePaused_ = true;
    // Saved before the scale goes to 0, so that ResumeRace returns to the pace the race had.
    scaleBeforePause_ = Time::timeScale();
    Time::SetTimeScale(0);
    SetActive(pausePanel, true);
}

void GameHandler::ResumeRace() {
    // Without this check, a resume that follows no pause would apply an old saved scale.
    if (!racePaused_) return;
    racePaused_ = false;
    SetActive(pausePanel, false);
    Time::SetTimeScale(scaleBeforePause_);
}

void GameHandler::RestartRace() {
    LoadScene(4);
}

// ---- leaving ----

void GameHandler::Next() {
    LeaveResult();
    // Winning level 9 stores 10. On level 10 the stored level stays put, and the same level is
    // loaded again.
    if (CurrentLevel <= 9) PlayerData::SetMode3Level(CurrentLevel + 1);
    LoadScene(4);
}

// Needs at least one unit of energy, otherwise the button does nothing. The load is delayed so
// that the energy effect switched on here can be seen first.
void GameHandler::Restart() {
    if (PlayerData::Energy() <= 0) return;
    LeaveResult();
    SetActive(energyCam, true);
    // The canvas has a single render mode in this engine; the energy camera draws over it.
    SetActive(energyParticle, true);
    if (EnergyManager* e = EnergyManager::Instance.get()) e->SetEnergyValueText();
    Invoke([this] { DelayRestart(); }, 1.0f);
}

void GameHandler::DelayRestart() {
    // Stored before the load begins, so the value is already in place when scene 1 starts.
    PlayerData::SetVersus(1);
    LoadScene(1);
}

void GameHandler::MainMenu() {
    LeaveResult();
    LoadScene(1);
}

void GameHandler::UpgradeVehicle() {
    LeaveResult();
    PlayerData::SetUpgradeVehicleMenu(1);
    LoadScene(1);
}

// Every exit from the race ends here. The loading panel replaces whichever panel was up, while
// LoadAsync follows the progress in the background.
void GameHandler::LoadScene(int SceneIndex) {
    // Leaving from the pause panel: the next scene starts at the usual pace.
    if (racePaused_) {
        racePaused_ = false;
        SetActive(pausePanel, false);
        Time::SetTimeScale(1);
    }
    StartCoroutine(LoadAsync(SceneIndex));
    EnablePanels(2);
}

Routine GameHandler::LoadAsync(int sceneIndex) {
    auto op = Engine::Get().LoadSceneAsync(sceneIndex);
    while (!op->isDone && !op->failed) {
        // Progress is measured against 0.9, so 0.45 shows as 50% and anything from 0.9 up as 100%.
        float p = std::clamp(op->progress / 0.9f, 0.0f, 1.0f);
        if (Slider* bar = LoadingBar.get()) bar->value = p;
        if (Text* t = ProgressText.get()) t->text = std::to_string(std::lround(p * 100)) + "%";
        co_await NextFrame{};
    }
    // A load that failed leaves the result panel up rather than an endless loading panel.
    if (op->failed) EnablePanels(1);
}

void GameHandler::ShowFailAds() {
    ShowInterstitial();
}

void GameHandler::PlayerGearUp() {
    if (CarController* car = playervehicle.get()) car->GearShiftUp();
}

void GameHandler::OpenURL(std::string url) {
    if (url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0)
        Device::OpenURL(url);
    else
        Log::Warning("not a web link: " + url);
}

void GameHandler::CustomLink(std::string link) {
    OpenURL(std::move(link));
}

// Lists the fields and operations offered by name. The run's own flags, such as finished_, paid_,
// racePaused_ and resultAdShown_, are not among them.
void GameHandler::Reflect(Fields<GameHandler>& f) {
    using G = GameHandler;
    f.field("Refrence", &G::Refrence)
        .field("Player_SUVs", &G::Player_SUVs)
        .field("AI_SUVs", &G::AI_SUVs)
        .field("PlayerReward", &G::PlayerReward)
        .field("OpponentReward", &G::OpponentReward)
        .field("_PlayerReward", &G::_PlayerReward)
        .field("_PlayerRewardOnFail", &G::_PlayerRewardOnFail)
        .field("_OpponentReward", &G::_OpponentReward)
        .field("_OpponentRewardOnFail", &G::_OpponentRewardOnFail)
        .field("PlayerBonus", &G::PlayerBonus)
        .field("OpponentBonus", &G::OpponentBonus)
        .field("_PlayerBonus", &G::_PlayerBonus)
        .field("_PlayerBonusOnFail", &G::_PlayerBonusOnFail)
        .field("_OpponentBonus", &G::_OpponentBonus)
        .field("_OpponentBonusOnFail", &G::_OpponentBonusOnFail)
        .field("WinnerName", &G::WinnerName)
        .field("LoserName", &G::LoserName)
        .field("ResultToShow", &G::ResultToShow)
        .field("_Next", &G::_Next)
        .field("_Retry", &G::_Retry)
        .field("upgrade", &G::upgrade)
        .field("Play", &G::Play)
        .field("gearUp", &G::gearUp)
        .field("gearChangeIndicator", &G::gearChangeIndicator)
        .field("AvatarPlayer", &G::AvatarPlayer)
        .field("AvatarOpponent", &G::AvatarOpponent)
        .field("Avatar", &G::Avatar)
        .field("CountingPanel", &G::CountingPanel)
        .field("levels", &G::levels)
        .field("levelShift", &G::levelShift)
        .field("Perfect", &G::Perfect)
        .field("Early", &G::Early)
        .field("Late", &G::Late)
        .field("aiImage", &G::aiImage)
        .field("playerImage", &G::playerImage)
        .field("endPoint", &G::endPoint)
        .field("redClockwise", &G::redClockwise)
        .field("redAntiClockwise", &G::redAntiClockwise)
        .field("timeline", &G::timeline)
        .field("vehicleSpecs", &G::vehicleSpecs)
        .field("resultBg", &G::resultBg)
        .field("countDown", &G::countDown)
        .field("LoadingBar", &G::LoadingBar)
        .field("ProgressText", &G::ProgressText)
        .field("finishCam", &G::finishCam)
        .field("controlsCanvas", &G::controlsCanvas)
        .field("canvas", &G::canvas)
        .field("energyCam", &G::energyCam)
        .field("energyParticle", &G::energyParticle)
        .field("pausePanel", &G::pausePanel)
        .field("OpponentNames", &G::OpponentNames)
        .field("Flag", &G::Flag)
        .field("resultAnimation", &G::resultAnimation)
        .field("isPause", &G::isPause)
        .field("playerDistance", &G::playerDistance)
        .field("aiDistance", &G::aiDistance)
        .field("CurrentLevel", &G::CurrentLevel)
        .field("playervehicle", &G::playervehicle)
        .field("lowerRPM", &G::lowerRPM)
        .field("higherRPM", &G::higherRPM)
        .field("isGameStart", &G::isGameStart)
        .field("launchTime", &G::launchTime)
        .field("aivehicleIndex", &G::aivehicleIndex)
        .field("aiVehicle", &G::aiVehicle)
        .field("aiCount", &G::aiCount)
        .field("playCount", &G::playCount)
        .field("appliedMaxSpeed", &G::appliedMaxSpeed)
        .field("appliedTorque", &G::appliedTorque)
        .op("HandleUserEarnedEvent", &G::HandleUserEarnedEvent)
        .op("VehicleSpecs", &G::VehicleSpecs)
        .op("TarvoEnable", &G::TarvoEnable)
        .op("EnablePanels", &G::EnablePanels)
        .op("AISpeedController", &G::AISpeedController)
        .op("RunCar", &G::RunCar)
        .op("DisableGear", &G::DisableGear)
        .op("StartGame", &G::StartGame)
        .op("ShiftManager", &G::ShiftManager)
        .op("EarlyCall", &G::EarlyCall)
        .op("LateCall", &G::LateCall)
        .op("PerfectCall", &G::PerfectCall)
        .op("WinResult", &G::WinResult)
        .op("FailedResult", &G::FailedResult)
        .op("SetPlayerPref", &G::SetPlayerPref)
        .op("FinishWin", &G::FinishWin)
        .op("FinishFail", &G::FinishFail)
        .op("DisableWin", &G::DisableWin)
        .op("DisableLose", &G::DisableLose)
        .op("Next", &G::Next)
        .op("Restart", &G::Restart)
        .op("DelayRestart", &G::DelayRestart)
        .op("MainMenu", &G::MainMenu)
        .op("UpgradeVehicle", &G::UpgradeVehicle)
        .op("PauseRace", &G::PauseRace)
        .op("ResumeRace", &G::ResumeRace)
        .op("RestartRace", &G::RestartRace)
        .op("LoadScene", &G::LoadScene)
        .op("ShowFailAds", &G::ShowFailAds)
        .op("PlayerGearUp", &G::PlayerGearUp)
        .op("OpenURL", &G::OpenURL)
        .op("CustomLink", &G::CustomLink);
}

}  // namespace th
