// The city controller: payout and stars, progress, fines and bonuses, the turn judge, the
// engine start and the seat-belt reminder, start-up in city driving and free drive.
#include "city/CityFixture.h"
#include "core/PlayerData.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"

namespace th {
namespace {

using test::CityTest;
using Alert = CityHandler::AlertType;

// Drives the city controller and its display through completions, fines, bonuses, turns and
// start-up, and checks what the player sees and what gets stored. Each test loads a city scene,
// calls the methods directly and lets game time pass with Seconds where the complete panel, the
// engine ramp, the belt reminder or the traffic clearing works on timed waits. Results are read
// from canvas objects, from PlayerData and from the recorded traces. The payout, progress and turn
// tables load a fresh scene for each case, so no points carry over from one row to the next.
class CityScoringTest : public CityTest {
protected:
    bool Star(int k) { return Shown("Canvas/Panel2/S" + std::to_string(k)); }
    // Runs a completion and waits for the panel.
    void Complete() {
        // The completion only starts the waits that lead to the panel. It is open by 0.8 s, so one
        // second is enough for the reward, the stars and the progress.
        city().OnCompleteLevel();
        Seconds(1.0f);
    }
};

// What is scored before the completion, then the reward and the number of stars expected from it.
struct PayoutCase {
    const char* what;
    int bonuses;  // besides the engine start
    int fines;
    bool engine;
    int reward;
    int stars;
};

// The reward is 500 plus the bonus total, but not below 0. A bonus is worth 300 and a fine -150,
// so one of each gives 150 and pays 650, while five fines give -750 and pay 0. The stars go by the
// same total: three above 0, two at exactly 0, one below.
TEST_F(CityScoringTest, PayoutAndStarsFollowTheBonusTotal) {
    const PayoutCase cases[] = {
        {"nothing scored", 0, 0, false, 500, 2}, {"engine start alone", 0, 0, true, 800, 3},
        {"one fine", 0, 1, false, 350, 1},       {"a bonus and two fines", 1, 2, false, 500, 2},
        {"a total of -600", 0, 4, false, 0, 1},  {"a total of -750", 0, 5, false, 0, 1},
        {"a total of 150", 1, 1, false, 650, 3},
    };
    for (const PayoutCase& c : cases) {
        Load();
        // Starting from 1000 tells a reward that is added from one that overwrites the coins; a
        // reward of 0 has to leave 1000.
        PlayerData::SetGameCoins(1000);
        // The engine start scores 300 by itself, so it has its own column: "engine start alone"
        // has 0 bonuses and still pays 800.
        if (c.engine) city().StartEngine();
        for (int k = 0; k < c.bonuses; ++k)
            city().UpdateBonus(true, CityHandler::SignalBonus);
        for (int k = 0; k < c.fines; ++k)
            city().CountChallan(CityHandler::SignalBreakChallan);
        Complete();
        ASSERT_TRUE(Shown("Canvas/Panel2")) << c.what;
        EXPECT_EQ(TextAt("Canvas/Panel2/Reward"), std::to_string(c.reward)) << c.what;
        EXPECT_EQ(PlayerData::GameCoins(), 1000 + c.reward) << c.what;
        // The stars not earned must be hidden as well: with two stars, S1 and S2 show and S3 does
        // not.
        for (int s = 1; s <= 3; ++s)
            EXPECT_EQ(Star(s), s <= c.stars) << c.what << ", star " << s;
    }
}

// Brackets the opening between 0.6 s and 0.8 s after the completion. The payment comes with the
// panel, and with nothing scored it is the plain 500.
TEST_F(CityScoringTest, ThePanelOpensAfterSevenShortWaitsAndPaysOnce) {
    Load();
    Obj("Canvas/Panel1")->SetActive(true);  // other panels keep their state
    city().OnCompleteLevel();
    Seconds(0.6f);
    EXPECT_FALSE(Shown("Canvas/Panel2"));
    Seconds(0.2f);
    EXPECT_TRUE(Shown("Canvas/Panel2"));
    EXPECT_TRUE(Shown("Canvas/Panel0"));
    EXPECT_TRUE(Shown("Canvas/Panel1"));
    EXPECT_EQ(PlayerData::GameCoins(), 500);
    // The coin stinger and the stars' line, with the payment.
    EXPECT_EQ(Count("audio: effect 2"), 1);
    EXPECT_EQ(Count("audio: voice 4"), 1);
    // Shown again (a reward video closing over it), it does not pay a second time.
    Obj("Canvas/Panel2")->SetActive(false);
    Obj("Canvas/Panel2")->SetActive(true);
    EXPECT_EQ(PlayerData::GameCoins(), 500);
    EXPECT_EQ(Count("audio: effect 2"), 1);
}

// Level numbers before and after a completion. They count from 1, so with ten routes loaded 10 is
// the last.
struct ProgressCase {
    int selected, unlocked;  // "CityModeSelectedLevel", "UnlockLevelsCityMode" before
    int selectedAfter, unlockedAfter;
};

// A win sets both numbers to the selected level plus one if that level is at or above the stored
// unlock: 3/3 becomes 4/4, while 2/3 stays. Winning the tenth level moves neither, even with the
// unlock still at 9, since no eleventh exists.
TEST_F(CityScoringTest, ProgressMovesOnlyFromTheHighestOpenLevelAndNotPastTheLast) {
    const ProgressCase cases[] = {
        {1, 0, 2, 2},    // first win
        {3, 3, 4, 4},    // the highest open level
        {2, 3, 2, 3},    // a lower level: nothing moves
        {9, 9, 10, 10},  // opens the last one
        {10, 10, 10, 10}, {10, 9, 10, 9},
    };
    for (const ProgressCase& c : cases) {
        Load(std::vector<test::CityRoute>(10));
        PlayerData::SetCityModeSelectedLevel(c.selected);
        PlayerData::SetUnlockLevelsCityMode(c.unlocked);
        Complete();
        EXPECT_EQ(PlayerData::CityModeSelectedLevel(), c.selectedAfter)
            << c.selected << "/" << c.unlocked;
        EXPECT_EQ(PlayerData::UnlockLevelsCityMode(), c.unlockedAfter)
            << c.selected << "/" << c.unlocked;
    }
}

TEST_F(CityScoringTest, CompletionFreezesTheCarHidesTheDisplayAndReports) {
    // Three routes with index 2 selected. The analytics line reports that index as it is, counted
    // from 0, hence "Level2" for the third level.
    Load(std::vector<test::CityRoute>(3), 2);
    // Switched on first, so that the completion has something to switch off.
    car().indicatorsOn = CarController::IndicatorsAll;
    traces.clear();
    city().OnCompleteLevel();
    EXPECT_EQ(car().indicatorsOn, CarController::IndicatorsOff);
    EXPECT_FALSE(car().canControl);
    EXPECT_TRUE(Car()->GetComponent<Rigidbody>()->isKinematic);
    EXPECT_FALSE(Shown("Canvas/CityUI"));
    // The run's recording ends at the completion; the interstitial waits until the player leaves
    // the complete panel.
    std::vector<std::string> expected = {"replay: recorded won at step 1", "ad: ShowMediumRect",
                                         "analytics: City Mode Level2is Completed"};
    // Compares the whole list, so the order counts too, and an extra trace at the completion would
    // fail the test.
    EXPECT_EQ(traces, expected);
    city().OnCompleteLevel();  // a second call changes nothing
    Seconds(1.0f);
    EXPECT_EQ(Count("analytics: City Mode Level2is Completed"), 1);
}

// Follows one fine through the counter, the total, the pop-up and the voice line. The number of
// fines and the points each stand in two labels, and all four must change.
TEST_F(CityScoringTest, AFineCountsShowsItsOwnPopUpAndOneLine) {
    Load();
    traces.clear();
    city().CountChallan(CityHandler::SpeedLimitChallan);
    EXPECT_EQ(city().challanCounter, 1);
    EXPECT_EQ(city().bonusCount, -150);
    EXPECT_EQ(TextAt("Canvas/CityUI/Challan"), "1");
    EXPECT_EQ(TextAt("Canvas/CityUI/Fines"), "1");
    EXPECT_EQ(TextAt("Canvas/CityUI/Bonus"), "-150");
    EXPECT_EQ(TextAt("Canvas/CityUI/BonusTotal"), "-150");
    EXPECT_TRUE(Shown("Canvas/CityUI/Alert"));
    EXPECT_EQ(TextAt("Canvas/CityUI/Alert/Text"), "Speed Limit Violation");
    EXPECT_EQ(Obj("Canvas/CityUI/Alert/Image")->GetComponent<Image>()->sprite, "fine");
    EXPECT_EQ(Voices(), std::vector<std::string>{"9"});
}

// One scene serves the whole table, because each call replaces the text and the picture of the
// same pop-up.
TEST_F(CityScoringTest, EveryAlertHasItsTextAndKind) {
    struct Row {
        Alert alert;
        bool bonus;
        const char* text;
    };
    const Row rows[] = {
        {CityHandler::LeftIndicatorChallan, false, "Use Left Indicator While Moving Left"},
        {CityHandler::RightIndicatorChallan, false, "Use Right Indicator While Moving Right"},
        {CityHandler::LeftIndicatorBonus, true, "Left Indicator Bonus"},
        {CityHandler::RightIndicatorBonus, true, "Right Indicator Bonus"},
        {CityHandler::SignalBonus, true, "Signal Bonus"},
        {CityHandler::SignalBreakChallan, false, "Move When Signal Turns Green"},
        {CityHandler::StartEngineBonus, true, "Start Engine Bonus"},
        {CityHandler::SeatBeltBonus, true, "Seat Belt Bonus"},
        {CityHandler::SpeedLimitChallan, false, "Speed Limit Violation"},
        {CityHandler::SpeedLimitBonus, true, "Speed Limit Bonus"},
        {CityHandler::HitPeopleChallan, false, "You Hit Pedestrian"},
        {CityHandler::WrongLaneChallan, false, "Double Line Crossed"},
    };
    Load();
    for (const Row& r : rows) {
        display().SetAlertProperties(r.alert);
        EXPECT_EQ(TextAt("Canvas/CityUI/Alert/Text"), r.text);
        EXPECT_EQ(Obj("Canvas/CityUI/Alert/Image")->GetComponent<Image>()->sprite,
                  r.bonus ? "bonus" : "fine")
            << r.text;
    }
    // None (and any value outside the table) leaves text and image as they were.
    for (int v : {0, 13, -1}) {
        // The last row of the table left "Double Line Crossed" on the pop-up, so that is the text
        // these values must keep. Putting another row last changes what has to be expected here.
        display().SetAlertProperties(static_cast<Alert>(v));
        EXPECT_EQ(TextAt("Canvas/CityUI/Alert/Text"), "Double Line Crossed");
        EXPECT_TRUE(Shown("Canvas/CityUI/Alert"));
    }
}

struct TurnCase {
    bool left;      // the turn taken
    int indicator;  // the car's state
    bool bonus;
};

// A turn earns the bonus only if the indicator of exactly that side is on; IndicatorsAll is fined
// just like no indicator. The judgement gives either 300 and no fine, or -150 and one fine.
TEST_F(CityScoringTest, TheTurnJudgeComparesTheIndicatorAndLeavesItAlone) {
    const TurnCase cases[] = {
        {true, CarController::IndicatorLeft, true},   {true, CarController::IndicatorsOff, false},
        {true, CarController::IndicatorRight, false}, {true, CarController::IndicatorsAll, false},
        {false, CarController::IndicatorRight, true}, {false, CarController::IndicatorLeft, false},
        {false, CarController::IndicatorsAll, false}, {false, CarController::IndicatorsOff, false},
    };
    for (const TurnCase& c : cases) {
        Load();
        car().indicatorsOn = c.indicator;
        // Cleared right before the turn, so that Voices holds just the line spoken for this
        // judgement.
        traces.clear();
        c.left ? city().TookLeftTurn() : city().TookRightTurn();
        std::string what =
            std::string(c.left ? "left" : "right") + " turn, state " + std::to_string(c.indicator);
        EXPECT_EQ(car().indicatorsOn, c.indicator) << what;
        EXPECT_EQ(city().bonusCount, c.bonus ? 300 : -150) << what;
        EXPECT_EQ(city().challanCounter, c.bonus ? 0 : 1) << what;
        EXPECT_EQ(Voices(), std::vector<std::string>{c.bonus ? "5" : "9"}) << what;
        const char* text = c.bonus ? (c.left ? "Left Indicator Bonus" : "Right Indicator Bonus")
                                   : (c.left ? "Use Left Indicator While Moving Left"
                                             : "Use Right Indicator While Moving Right");
        EXPECT_EQ(TextAt("Canvas/CityUI/Alert/Text"), text) << what;
    }
}

// Counted from the engine start, the belt sign comes up between 0.75 s and 0.85 s and reminders
// follow 0.8 s apart, so two have played by 2.45 s. The belt is fastened at 2.85 s, inside the
// third wait.
TEST_F(CityScoringTest, EngineStartRampsTheSoundThenTheBeltReminderNagsUntilFastened) {
    Load();
    EXPECT_TRUE(Shown("Canvas/CityUI/StartEngine"));
    // Set to false first, so that the start itself has to turn the engine on.
    car().engineRunning = false;
    traces.clear();
    city().StartEngine();
    EXPECT_TRUE(car().engineRunning);
    EXPECT_FALSE(Shown("Canvas/CityUI/StartEngine"));
    EXPECT_EQ(city().bonusCount, 300);
    EXPECT_EQ(Voices(), std::vector<std::string>{"10"});
    auto* beltAnim = Obj("Canvas/CityUI/SeatBelt")->GetComponent<Animator>();
    Seconds(0.75f);
    EXPECT_FALSE(Shown("Canvas/CityUI/BeltSign"));
    EXPECT_FLOAT_EQ(car().minEngineSoundVolume, 0.35f);
    Seconds(0.1f);  // 0.85 s: the ramp's four waits are over
    EXPECT_TRUE(Shown("Canvas/CityUI/BeltSign"));
    EXPECT_TRUE(Obj("Canvas/CityUI/BeltSign")->GetComponent<Animator>()->GetBool("isActive"));
    EXPECT_TRUE(beltAnim->GetBool("isActive"));
    EXPECT_FLOAT_EQ(car().minEngineSoundVolume, 0.05f);
    EXPECT_FLOAT_EQ(car().maxEngineSoundVolume, 0.15f);
    EXPECT_EQ(Count("audio: voice 9"), 0);
    Seconds(0.8f);  // first reminder 0.8 s after the belt came up
    EXPECT_EQ(Count("audio: voice 9"), 1);
    Seconds(0.8f);
    EXPECT_EQ(Count("audio: voice 9"), 2);
    Seconds(0.4f);  // in the middle of a wait
    city().SeatBeltButton();
    EXPECT_EQ(city().bonusCount, 600);
    EXPECT_FALSE(Shown("Canvas/CityUI/BeltSign"));
    EXPECT_FALSE(beltAnim->enabled());
    EXPECT_FALSE(Obj("Canvas/CityUI/SeatBelt")->GetComponent<Button>()->interactable);
    // Long enough for at least three more reminders, so a count still at 2 shows that the press
    // cancels even the wait already running.
    Seconds(3.0f);
    EXPECT_EQ(Count("audio: voice 9"), 2);  // no line after the press
    EXPECT_EQ(Count("audio: voice 5"), 1);
    city().SeatBeltButton();  // works once
    EXPECT_EQ(city().bonusCount, 600);
}

// Unlike fastening the belt, a completion lets the running wait end with its line. The first line
// has played by 1.65 s, the completion falls at 1.95 s and the second line is due by about 2.45 s.
TEST_F(CityScoringTest, CompletingDuringAReminderWaitLetsThatOneLinePlay) {
    Load();
    city().StartEngine();
    Seconds(0.85f + 0.8f);
    EXPECT_EQ(Count("audio: voice 9"), 1);
    Seconds(0.3f);
    city().OnCompleteLevel();
    // Three seconds would hold several lines at 0.8 s each, so exactly one more shows that the
    // reminder ends after the pending line.
    Seconds(3.0f);
    EXPECT_EQ(Count("audio: voice 9"), 2);
}

// Stored control types 0, 1 and 2 are applied as they are; with 3 or -1 stored the type is 1.
TEST_F(CityScoringTest, StartUpHidesTheDisplayClearsTrafficAndAppliesTheControlType) {
    struct Row {
        int stored;
        int applied;
    };
    for (Row r : {Row{0, 0}, Row{2, 2}, Row{1, 1}, Row{3, 1}, Row{-1, 1}}) {
        // The control type is static and outlives the scene, so without this reset the value
        // applied in one case would still stand in the next.
        CarController::controlType = 1;
        Prefs::Get().SetInt("Control", r.stored);
        traces.clear();
        Load({test::CityRoute{}}, 0, 1, false);
        EXPECT_EQ(CarController::controlType, r.applied) << "stored " << r.stored;
        EXPECT_FALSE(Shown("Canvas/CityUI"));
        TrafficSystem* traffic = TrafficSystem::instance.get();
        ASSERT_NE(traffic, nullptr);
        traffic->SpawnAt(0, 10);
        traffic->SpawnAt(0, 40);
        // Stops just short of the clearing, so both cars must still be counted; the next step
        // crosses the three seconds.
        Seconds(2.9f);
        EXPECT_EQ(traffic->carCount, 2);
        Seconds(0.2f);  // 3 s after the start: the traffic near the player is gone
        EXPECT_EQ(traffic->carCount, 0);
    }
}

// Two separate rules: the stored mode text decides whether a level becomes current, and the mode
// number given to Load decides whether the level number shows. Mode 6 with "CityDrivingSignals"
// stored therefore has a current level but no number.
TEST_F(CityScoringTest, OnlyTheStoredCityModeMakesALevelCurrentAndFreeDriveHidesTheLevelNumber) {
    struct Row {
        int mode;
        const char* stored;
        bool current;
        bool levelNumber;
    };
    for (Row r : {Row{1, "CityDrivingSignals", true, true}, Row{1, "Parking", false, true},
                  Row{6, "Parking", false, false}, Row{6, "CityDrivingSignals", true, false}}) {
        // Stored before Load, because the start-up inside it picks the current level from this
        // text.
        Prefs::Get().SetString("Mode", r.stored);
        Load({test::CityRoute{}}, 0, r.mode, false);
        auto* lm = Obj("City")->GetComponent<LevelManager>();
        EXPECT_EQ(lm->currentLevel.get() != nullptr, r.current) << r.mode << " " << r.stored;
        EXPECT_EQ(Shown("Canvas/LevelNo"), r.levelNumber) << r.mode << " " << r.stored;
    }
}

// The controller that started first keeps Instance. A later one removes its whole game object, not
// just the component, within a frame.
TEST_F(CityScoringTest, ASecondControllerDestroysItselfAndTheFirstStays) {
    Load();
    CityHandler* first = &city();
    GameObject* extra = engine.CreateObject("Second City");
    extra->AddComponent<CityHandler>();
    Frames(1);
    EXPECT_EQ(CityHandler::Instance.get(), first);
    EXPECT_EQ(engine.FindPath("Second City"), nullptr);
}

}  // namespace
}  // namespace th
