/*
 * Keeps the score of a city level and leads it from the start prompt to the completion panel.
 * Start hooks the engine and belt presses to the replay and hides the display until
 * ActivateGameplayUI shows it. StartEngine then leads, through a coroutine, to the belt prompt and
 * its reminder, and OnCompleteLevel closes the run. Score changes made here pass through
 * UpdateBonus, fines by way of CountChallan, so the total and its two displays change together.
 * Scene references are handles tested before use, so a scene may lack some of the widgets.
 */
#include "city/CityHandler.h"

#include <algorithm>

#include "audio/VoiceDialogs.h"
#include "city/GamePlayUIHandler.h"
#include "core/GameManager.h"
#include "core/ModeTable.h"
#include "core/PlayerData.h"
#include "level/GoalPointer.h"
#include "level/LevelServices.h"
#include "level/LevelVehicle.h"
#include "level/NewSceneHandler.h"
#include "level/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/traffic/TrafficSystem.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/CarController.h"
#include "replay/ReplayDirector.h"

namespace th {

namespace {

// One row of the alert table. The row for value v is kAlerts[v - 1], so the rows must keep the
// enum's order: SignalBonus = 5 reads index 4, "Signal Bonus".
struct AlertInfo {
    bool bonus;
    const char* text;
};

// By AlertType value 1..12.
constexpr AlertInfo kAlerts[] = {
    {false, "Use Left Indicator While Moving Left"},
    {false, "Use Right Indicator While Moving Right"},
    {true, "Left Indicator Bonus"},
    {true, "Right Indicator Bonus"},
    {true, "Signal Bonus"},
    {false, "Move When Signal Turns Green"},
    {true, "Start Engine Bonus"},
    {true, "Seat Belt Bonus"},
    {false, "Speed Limit Violation"},
    {true, "Speed Limit Bonus"},
    {false, "You Hit Pedestrian"},
    {false, "Double Line Crossed"},
};

// Voice lines of the city.
constexpr int kVoiceWellDone = 5;
// Also the seat-belt reminder's line, so hearing it does not mean that a fine was counted.
constexpr int kVoiceFine = 9;
constexpr int kVoiceStartEngine = 10;

void SetAnimBool(GameObject* go, const char* name, bool value) {
    if (!go) return;
    if (auto* a = go->GetComponent<Animator>()) a->SetBool(name, value);
}

}  // namespace

Handle<CityHandler> CityHandler::Instance;

// Built from the same constants that UpdateBonus applies, so a changed score value shows in the
// pop-up without a second edit.
std::string CityHandler::AlertAmount(AlertType alert) {
    if (!IsScoredAlert(alert)) return "";
    return IsBonusAlert(alert) ? "BONUS +" + std::to_string(kBonusPoints)
                               : "FINE -" + std::to_string(kFinePoints);
}

// Guards the table lookups: None would index -1. An alert added after WrongLaneChallan needs this
// upper bound moved and a row of its own in kAlerts.
bool CityHandler::IsScoredAlert(AlertType alert) {
    return alert >= LeftIndicatorChallan && alert <= WrongLaneChallan;
}

const char* CityHandler::AlertText(AlertType alert) {
    return IsScoredAlert(alert) ? kAlerts[alert - 1].text : "";
}

bool CityHandler::IsBonusAlert(AlertType alert) {
    // The range test must stay on the left, as it stops the lookup for values outside the table.
    return IsScoredAlert(alert) && kAlerts[alert - 1].bonus;
}

// The total may be negative: five fines and no bonus give 500 - 750 = -250, which pays 0, while
// one bonus gives 800.
int CityHandler::Payout(int bonusTotal) {
    return std::max(0, SaturatingAdd(kBasePayout, bonusTotal));
}

int CityHandler::CurrentTarvoIndex() const {
    return GameManager::Playing().vehicle;
}

void CityHandler::SetCurrentTarvoIndex(int index) {
    if (GameManager* gm = GameManager::instance.get()) gm->CarSelected = index;
}

GameObject* CityHandler::PlayerVehicle() {
    NewSceneHandler* nsh = NewSceneHandler::instance.get();
    return nsh ? nsh->ChosenCar() : nullptr;
}

CarController* CityHandler::PlayerCar() {
    GameObject* car = PlayerVehicle();
    return car ? car->GetComponent<CarController>() : nullptr;
}

void CityHandler::Awake() {
    // A duplicate leaves before it touches Instance or the display, so the first handler stays in
    // charge.
    if (CityHandler* first = Instance.get(); first && first != this) {
        Engine::Get().Destroy(gameObject());
        return;
    }
    Instance = Handle<CityHandler>(this);
    // When gameplayUI is set, the component found on it replaces whatever gameplayHandler held
    // before.
    if (gameplayUI) gameplayHandler = gameplayUI->GetComponent<GamePlayUIHandler>();
    if (GamePlayUIHandler* h = gameplayHandler.get()) h->SetEnabled(true);
}

void CityHandler::OnDestroy() {
    // A duplicate being destroyed must not clear the handle of the handler that is still running.
    if (Instance.get() == this) Instance = nullptr;
}

void CityHandler::Start() {
    // The engine and belt presses change the run: a recording carries them.
    Handle<CityHandler> self(this);
    ReplayDirector& replay = ReplayDirector::Get();
    // The callbacks hold a handle and not a bare pointer, because the director may still have them
    // after this component is gone; the press then does nothing.
    replay.OnPanelButton(DriveStep::kEngine, [self] {
        if (CityHandler* c = self.get()) c->StartEngine();
    });
    replay.OnPanelButton(DriveStep::kSeatBelt, [self] {
        if (CityHandler* c = self.get()) c->SeatBeltButton();
    });
    UIManager* ui = UIManager::instance.get();
    // Hides the parent of the level counter, so whatever else stands in that holder goes with it.
    if (GameManager::Playing().mode == kModeFreeDrive && ui && ui->LevelsCount)
        if (GameObject* holder = ui->LevelsCount->gameObject()->parent()) holder->SetActive(false);

    int control = PlayerData::Control();
    // A stored value outside 0..2 leaves the current control type as it was. The member is static,
    // so the choice applies to all cars.
    if (control >= 0 && control <= 2) CarController::controlType = control;

    if (PlayerData::Mode() == "CityDrivingSignals")
        if (LevelManager* lm = levelManager.get()) lm->ActivateLevel();

    // The vehicle is looked up when the timer fires, not now, so the clearing happens around the
    // car that is the player's at that moment.
    Invoke(
        [] {
            GameObject* car = PlayerVehicle();
            if (TrafficSystem* traffic = TrafficSystem::instance.get(); traffic && car)
                traffic->RemoveCloseAICars(car->transform().position(), 1000.0f);
        },
        3.0f);

    if (gameplayUI) gameplayUI->SetActive(false);
    for (auto& w : unusedLevelWidgets)
        if (w) w->SetActive(false);
    // Raises the margin but does not lower it: with 0.27, a pointer set to 0.1 moves to 0.27 and
    // one set to 0.35 stays.
    if (GoalPointer* gp = goalPointer.get())
        gp->screenMin.y = std::max(gp->screenMin.y, goalPointerTop);
}

void CityHandler::ActivateGameplayUI() {
    if (gameplayUI) gameplayUI->SetActive(true);
    if (GameManager::Playing().mode != kModeFreeDrive) {
        if (startEngineUI) startEngineUI->SetActive(true);
        return;
    }
    // Free drive scores nothing: no counters, task, route or seat belt, and no engine prompt.
    for (auto& w : scoringWidgets)
        if (w) w->SetActive(false);
    if (startEngineUI) startEngineUI->SetActive(false);
    // Starts the car directly, because StartEngine below would pay the bonus and go on to the belt
    // prompt.
    if (CarController* car = PlayerCar()) {
        car->StartEngine();
        car->SetEngineSoundVolumeRange(0.05f, 0.15f);
    }
}

void CityHandler::StartEngine() {
    // Must come first: a press held by the director returns before the voice line, the bonus and
    // the engine. The callback from Start enters through this same method.
    if (ReplayDirector::Get().HoldPanelButton(DriveStep::kEngine)) return;
    VoiceDialogs::Play(kVoiceStartEngine);
    UpdateBonus(true, StartEngineBonus);
    StartCoroutine(EngineSoundRamp());
    if (CarController* car = PlayerCar()) car->StartEngine();
    if (startEngineUI) startEngineUI->SetActive(false);
}

Routine CityHandler::EngineSoundRamp() {
    co_await EndOfFrame{};
    // delayTime is not in seconds: from its default of 2 it takes four passes of 0.5, each waiting
    // 0.2 s, so about 0.8 s. The volume is set once after the loop, and the belt prompt follows.
    while (delayTime > 0) {
        delayTime -= 0.5f;
        co_await WaitForSeconds{0.2f};
    }
    if (CarController* car = PlayerCar()) car->SetEngineSoundVolumeRange(0.05f, 0.15f);
    SetAnimBool(seatBeltButton.get(), "isActive", true);
    if (GameObject* sign = seatBeltIndication.get()) {
        sign->SetActive(true);
        SetAnimBool(sign, "isActive", true);
    }
    StartCoroutine(SeatBeltReminder());
}

// The wait comes before the line, so a belt fastened within 0.8 s of the prompt brings no
// reminder. Setting isPause ends the loop; it does not suspend it.
Routine CityHandler::SeatBeltReminder() {
    while (!isSeatBeltAttached && !islevelComplete && !isPause) {
        co_await WaitForSeconds{0.8f};
        // Fastening the belt ends the reminder at once: no line after the press.
        if (isSeatBeltAttached) co_return;
        VoiceDialogs::Play(kVoiceFine);
    }
}

void CityHandler::SeatBeltButton() {
    if (isSeatBeltAttached) return;  // the button works once
    // Asked after the once-test, so a press on a fastened belt does not reach the director. A held
    // press leaves the flag unset, which lets a later call from the replay callback through.
    if (ReplayDirector::Get().HoldPanelButton(DriveStep::kSeatBelt)) return;
    isSeatBeltAttached = true;
    UpdateBonus(true, SeatBeltBonus);
    VoiceDialogs::Play(kVoiceWellDone);
    if (GameObject* b = seatBeltButton.get()) {
        if (auto* a = b->GetComponent<Animator>()) a->SetEnabled(false);
        if (auto* btn = b->GetComponent<Button>()) btn->interactable = false;
    }
    if (seatBeltIndication) seatBeltIndication->SetActive(false);
}

// Counts the fine and raises its pop-up here, then leaves the points to UpdateBonus.
void CityHandler::CountChallan(AlertType alerts) {
    Log::Info(std::string("Challan: ") + AlertText(alerts));
    challanCounter += 1;
    if (Challan) Challan->text = std::to_string(challanCounter);
    VoiceDialogs::Play(kVoiceFine);
    if (GamePlayUIHandler* h = gameplayHandler.get()) {
        h->UpdateChallanText(challanCounter);
        h->SetAlertProperties(alerts);
    }
    // None, because the pop-up for this fine has already been raised above.
    UpdateBonus(false, None);
}

// The total is kept signed and is not clamped here; Payout does that. Engine and belt bonuses with
// one fine make 300 + 300 - 150 = 450, which pays 950.
void CityHandler::UpdateBonus(bool isBonus, AlertType alert) {
    bonusCount += isBonus ? kBonusPoints : -kFinePoints;
    if (Bonus) Bonus->text = std::to_string(bonusCount);
    GamePlayUIHandler* h = gameplayHandler.get();
    if (h) h->UpdateBonus(bonusCount);
    if (h && isBonus && alert != None) h->SetAlertProperties(alert);
}

// Reads the indicator at the moment of the call, so a turn has to be reported before the indicator
// goes off. When no player car is found, the turn is fined too.
void CityHandler::JudgeTurn(int indicator, AlertType bonus, AlertType fine) {
    CarController* car = PlayerCar();
    if (car && car->indicatorsOn == indicator) {
        VoiceDialogs::Play(kVoiceWellDone);
        UpdateBonus(true, bonus);
    } else {
        CountChallan(fine);
    }
}

void CityHandler::TookLeftTurn() {
    JudgeTurn(CarController::IndicatorLeft, LeftIndicatorBonus, LeftIndicatorChallan);
}

void CityHandler::TookRightTurn() {
    JudgeTurn(CarController::IndicatorRight, RightIndicatorBonus, RightIndicatorChallan);
}

void CityHandler::UpdateNewTask() {
    LevelManager* lm = levelManager.get();
    if (RouteTaskList* tasks = lm ? lm->GetCurrentLevelIndicationsInstance() : nullptr)
        tasks->UpdateTask();
}

void CityHandler::UpdateTaskDistance(int dis) {
    if (taskDistanceText) taskDistanceText->text = std::to_string(dis) + " M";
}

void CityHandler::UpdateTaskDistanceIcon(std::string sprite) {
    if (taskDistanceIcon) taskDistanceIcon->sprite = std::move(sprite);
}

void CityHandler::OnCompleteLevel() {
    if (islevelComplete) return;  // the route completes once
    // Set before the rest, so a second call returns at once; it also ends the belt reminder at its
    // next check.
    islevelComplete = true;
    GameObject* vehicle = PlayerVehicle();
    if (CarController* car = PlayerCar()) {
        car->indicatorsOn = CarController::IndicatorsOff;
        ReplayDirector::Get().RunOver(*car, true);
    }

    // Progress: only finishing the highest open level opens the next, never past the last one.
    const PlayChoice play = GameManager::Playing();
    NewSceneHandler* nsh = NewSceneHandler::instance.get();
    int levels = nsh ? nsh->LevelCount(play.mode) : 0;
    int s = PlayerData::CityModeSelectedLevel();
    int u = PlayerData::UnlockLevelsCityMode();
    // With five levels and level 3 the highest open, finishing 3 opens and selects 4, and
    // replaying 2 changes nothing. Finishing 5 fails s < levels. Without a scene handler levels is
    // 0, so no progress is written.
    if (s >= u && s < levels) {
        PlayerData::SetUnlockLevelsCityMode(s + 1);
        PlayerData::SetCityModeSelectedLevel(s + 1);
    }

    SetVehicleControl(vehicle, false);
    // Taking the controls away does not stop a moving body; making it kinematic keeps physics
    // forces from carrying it on.
    SetVehicleKinematic(vehicle, true);
    if (gameplayUI) gameplayUI->SetActive(false);

    UIManager* ui = UIManager::instance.get();
    // CompletePannel works out the reward from bonusCount when it is enabled, so the score must be
    // final before this delay runs out.
    StartCoroutine(DelayedPanel(Handle<GameObject>(ui ? ui->PanelAt(2) : nullptr), 2.0f));
    // The interstitial waits until the player leaves the panel (UIManager).
    LevelServices::ShowMediumRect();
    LevelServices::LogEvent(ModeAnalyticsName(kModeCity) + " Level" + std::to_string(play.level) +
                            "is Completed");
}

// time is not in seconds: it drops by 0.3 per 0.1 s wait, so 2.0 takes seven passes, about 0.7 s.
// The panel is held by handle and looked up again after the wait.
Routine CityHandler::DelayedPanel(Handle<GameObject> panel, float time) {
    while (time > 0) {
        time -= 0.3f;
        co_await WaitForSeconds{0.1f};
    }
    if (GameObject* p = panel.get()) p->SetActive(true);
}

void CityHandler::DoubleCoins() {
    if (UIManager* ui = UIManager::instance.get())
        ui->AskForVideo("2X Coins");
    else
        LevelServices::ShowRewardedVideoAd("2X Coins");
}

void CityHandler::LoadScene(int SceneIndex) {
    if (loadingPannel) loadingPannel->SetActive(true);
    auto op = Engine::Get().LoadSceneAsync(SceneIndex);
    if (op) StartCoroutine(PollLoad(op));
}

// Ends on failure as well as on success, so a failed load does not keep the coroutine running. The
// shared pointer keeps the operation alive while it is polled.
Routine CityHandler::PollLoad(std::shared_ptr<AsyncOperation> op) {
    while (!op->isDone && !op->failed)
        co_await NextFrame{};
}

void CityHandler::LeftIndicatorColorChange(Color clr) {
    GamePlayUIHandler* h = gameplayHandler.get();
    if (Image* img = h ? h->leftIndicatorButton.get() : nullptr) img->color = clr;
}

void CityHandler::RighttIndicatorColorChange(Color clr) {
    GamePlayUIHandler* h = gameplayHandler.get();
    if (Image* img = h ? h->rightIndicatorButton.get() : nullptr) img->color = clr;
}

void CityHandler::LevelsEnable() {
    if (LevelManager* lm = levelManager.get()) lm->ActivateLevel();
}

// These strings are what callers by name depend on: CityHooks reaches ActivateGameplayUI through
// its text, so renaming an entry breaks such a call without a compile error.
void CityHandler::Reflect(Fields<CityHandler>& f) {
    f.field("Bonus", &CityHandler::Bonus)
        .field("Challan", &CityHandler::Challan)
        .field("gameplayUI", &CityHandler::gameplayUI)
        .field("startEngineUI", &CityHandler::startEngineUI)
        .field("loadingPannel", &CityHandler::loadingPannel)
        .field("levelManager", &CityHandler::levelManager)
        .field("seatBeltButton", &CityHandler::seatBeltButton)
        .field("seatBeltIndication", &CityHandler::seatBeltIndication)
        .field("taskDistanceText", &CityHandler::taskDistanceText)
        .field("taskDistanceIcon", &CityHandler::taskDistanceIcon)
        .field("isSeatBeltAttached", &CityHandler::isSeatBeltAttached)
        .field("challanCounter", &CityHandler::challanCounter)
        .field("bonusCount", &CityHandler::bonusCount)
        .field("isPause", &CityHandler::isPause)
        .field("JeepSlider", &CityHandler::JeepSlider)
        .field("unusedLevelWidgets", &CityHandler::unusedLevelWidgets)
        .field("scoringWidgets", &CityHandler::scoringWidgets)
        .field("goalPointer", &CityHandler::goalPointer)
        .field("goalPointerTop", &CityHandler::goalPointerTop)
        .field("gameplayHandler", &CityHandler::gameplayHandler)
        .field("islevelComplete", &CityHandler::islevelComplete)
        .field("delayTime", &CityHandler::delayTime)
        .op("CountChallan", &CityHandler::CountChallan)
        .op("TookLeftTurn", &CityHandler::TookLeftTurn)
        .op("TookRightTurn", &CityHandler::TookRightTurn)
        .op("ActivateGameplayUI", &CityHandler::ActivateGameplayUI)
        .op("UpdateNewTask", &CityHandler::UpdateNewTask)
        .op("UpdateTaskDistance", &CityHandler::UpdateTaskDistance)
        .op("UpdateTaskDistanceIcon", &CityHandler::UpdateTaskDistanceIcon)
        .op("OnCompleteLevel", &CityHandler::OnCompleteLevel)
        .op("StartEngine", &CityHandler::StartEngine)
        .op("SeatBeltButton", &CityHandler::SeatBeltButton)
        .op("DoubleCoins", &CityHandler::DoubleCoins)
        .op("LoadScene", &CityHandler::LoadScene)
        .op("LevelsEnable", &CityHandler::LevelsEnable);
}

}  // namespace th
