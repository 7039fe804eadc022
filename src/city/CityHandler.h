#pragma once
// The city level's controller and scoreboard. Rule checkers, the turn judge and the player's
// start-up actions (engine, seat belt) report here; it counts fines and the bonus total, plays
// the voice line, raises the alert pop-up, completes the level, raises city progress and opens
// the level-complete panel. The same component sits in free drive, where only its start-up
// matters. A second instance destroys itself.
#include <memory>
#include <string>
#include <vector>

#include "level/GoalPointer.h"
#include "level/LevelManager.h"
#include "platform/engine/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace th {

struct AsyncOperation;
class CarController;
class GamePlayUIHandler;

class CityHandler : public Component {
public:
    // Every scored event; pop-up texts and kinds in AlertText / IsBonusAlert.
    enum AlertType : int {
        None = 0,
        LeftIndicatorChallan = 1,
        RightIndicatorChallan = 2,
        LeftIndicatorBonus = 3,
        RightIndicatorBonus = 4,
        SignalBonus = 5,
        SignalBreakChallan = 6,
        StartEngineBonus = 7,
        SeatBeltBonus = 8,
        SpeedLimitChallan = 9,
        SpeedLimitBonus = 10,
        HitPeopleChallan = 11,
        WrongLaneChallan = 12,
    };
    // The pop-up text of an alert, "" for None and for values outside the table.
    static const char* AlertText(AlertType alert);
    // What the alert did to the score: "FINE -150" or "BONUS +300" ("" for None and values
    // outside the table).
    static std::string AlertAmount(AlertType alert);
    // Whether the alert is a bonus (false for fines and for None).
    static bool IsBonusAlert(AlertType alert);
    // Whether the value names a fine or a bonus (1..12).
    static bool IsScoredAlert(AlertType alert);

    // Scoring: a bonus adds kBonusPoints, a fine counts one and takes kFinePoints off the bonus
    // total; the level pays kBasePayout plus the bonus total, never below 0.
    static constexpr int kBonusPoints = 300;
    static constexpr int kFinePoints = 150;
    static constexpr int kBasePayout = 500;
    static int Payout(int bonusTotal);

    static Handle<CityHandler> Instance;

    Handle<Text> Bonus;
    Handle<Text> Challan;
    Handle<GameObject> gameplayUI;
    Handle<GameObject> startEngineUI;
    Handle<GameObject> loadingPannel;
    Handle<LevelManager> levelManager;
    Handle<GameObject> seatBeltButton;
    Handle<GameObject> seatBeltIndication;
    Handle<Text> taskDistanceText;
    Handle<Image> taskDistanceIcon;
    bool isSeatBeltAttached = false;
    int challanCounter = 0;
    int bonusCount = 0;
    bool isPause = false;
    Handle<Slider> JeepSlider;
    // Widgets of the level display the city has no use for (the mirror buttons, the goal
    // pointer's distance, which the task shows), hidden at start.
    std::vector<Handle<GameObject>> unusedLevelWidgets;
    // The scoring widgets (fine and bonus counters, the task and its distance, the route bar,
    // the seat belt), hidden in free drive, where nothing is scored and the engine starts itself.
    std::vector<Handle<GameObject>> scoringWidgets;
    // The level's goal pointer keeps below the city's top rows (counters and task): at least
    // this far down the screen (a fraction of its height).
    Handle<GoalPointer> goalPointer;
    float goalPointerTop = 0.27f;
    Handle<GamePlayUIHandler> gameplayHandler;
    bool islevelComplete = false;
    float delayTime = 2;

    // The index of the player's vehicle: read from what is being played; the setter changes
    // GameManager's choice (CarSelected), which the next level takes.
    int CurrentTarvoIndex() const;
    void SetCurrentTarvoIndex(int index);

    void Awake() override;
    void OnDestroy() override;
    void Start() override;

    void CountChallan(AlertType alerts);
    void UpdateBonus(bool isBonus, AlertType alert);
    void TookLeftTurn();
    void TookRightTurn();
    void ActivateGameplayUI();
    void UpdateNewTask();
    void UpdateTaskDistance(int dis);
    void UpdateTaskDistanceIcon(std::string sprite);
    void OnCompleteLevel();

    // Bound to the display's and the panels' controls.
    void StartEngine();
    void SeatBeltButton();
    void DoubleCoins();
    void LoadScene(int SceneIndex);
    void LeftIndicatorColorChange(Color clr);
    void RighttIndicatorColorChange(Color clr);
    void LevelsEnable();

    // The player's vehicle and its car controller (null when there is none).
    static GameObject* PlayerVehicle();
    static CarController* PlayerCar();

    static void Reflect(Fields<CityHandler>& f);

private:
    // A turn with the indicator state `indicator` on pays `bonus`; any other state is fined.
    void JudgeTurn(int indicator, AlertType bonus, AlertType fine);
    Routine EngineSoundRamp();
    Routine SeatBeltReminder();
    Routine DelayedPanel(Handle<GameObject> panel, float time);
    Routine PollLoad(std::shared_ptr<AsyncOperation> op);
};

}  // namespace th
