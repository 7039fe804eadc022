// Goals, hits and stars, the trolley finish and the timed-parking clock.
#include "level/LevelFixture.h"

#include "core/PlayerData.h"
#include "level/CompleteOffroad.h"
#include "level/CompleteStatus.h"
#include "level/FailedStatus.h"
#include "level/TimeParkingHandler.h"
#include "level/Tutorial.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/ui/Text.h"

namespace th {
namespace {

using test::LevelTest;

// The helpers look objects up by path at each call and keep no pointers, so they still work after
// a test starts another level. HitWith and the tests' trigger calls invoke the handlers directly,
// so no physics has to move the car.
class LevelRulesTest : public LevelTest {
protected:
    GameObject* Car() { return engine.FindPath("Car"); }
    FailedStatus* Cone() {
        return engine.FindPath("Modes/P/L0/Cone")->GetComponent<FailedStatus>();
    }
    void HitWith(GameObject* who) {
        Collision c;
        c.gameObject = who;
        Cone()->OnCollisionEnter(c);
    }
    bool Star(int k) {
        return engine.FindPath("Canvas/Panel2/S" + std::to_string(k))->activeSelf();
    }
    // Reuses the car's collider once there is one, so repeated calls do not stack up colliders.
    BoxCollider* CarCollider() {
        GameObject* car = Car();
        auto* box = car->GetComponent<BoxCollider>();
        return box ? box : car->AddComponent<BoxCollider>();
    }
};

TEST_F(LevelRulesTest, HitsCountDownAndTheFourthFails) {
    // Set to 0 so that the 3 below must come from the level's start; a static would otherwise
    // carry over from an earlier test.
    FailedStatus::i = 0;
    StartLevel(0, 0);
    Car()->tag = "Player";
    EXPECT_EQ(FailedStatus::i, 3);
    EXPECT_EQ(ui().Hit_Count->text, "3");
    // The count runs past zero: three hits are borne at 2, 1 and 0, and the fourth, at -1, fails
    // the level.
    const char* shown[] = {"2", "1", "0", "-1"};
    for (int k = 0; k < 4; ++k) {
        HitWith(Car());
        EXPECT_EQ(ui().Hit_Count->text, shown[k]);
        EXPECT_EQ(ui().Fail, k == 3) << "after hit " << k + 1;
    }
    EXPECT_TRUE(engine.FindPath("Canvas/Crash")->activeSelf());
    Seconds(3.1f);
    EXPECT_FALSE(engine.FindPath("Canvas/Crash")->activeSelf());  // each sign goes after 3 s
}

TEST_F(LevelRulesTest, OnlyThePlayerCountsAndOnlyParkingModesReset) {
    // 1 is neither 0 nor the parking start value of 3, so a count that was kept can be told from
    // one that was reset.
    FailedStatus::i = 1;
    StartLevel(2, 0);  // off-road keeps the count it had
    EXPECT_EQ(FailedStatus::i, 1);
    StartLevel(0, 0);
    GameObject* other = engine.CreateObject("Stranger");
    HitWith(other);
    EXPECT_EQ(FailedStatus::i, 3);
}

struct StarsCase {
    int hits;
    int stars;
};

TEST_F(LevelRulesTest, StarsFollowTheHitsAndLightInTime) {
    // A star is lost for each of the first two hits and one is kept after that: 3, 2, 1, and again
    // 1 for three hits, the most a level survives.
    for (StarsCase c : {StarsCase{0, 3}, StarsCase{1, 2}, StarsCase{2, 1}, StarsCase{3, 1}}) {
        StartLevel(0, 0);
        Car()->tag = "Player";
        for (int h = 0; h < c.hits; ++h)
            HitWith(Car());
        traces.clear();
        ui().Completed();
        // The waits add up: star 1 lights between 0.15 and 0.25 s after the win, and stars 2 and
        // 3, where earned, are lit by 0.65 and 1.25 s.
        Seconds(0.15f);
        EXPECT_FALSE(Star(1));
        Seconds(0.1f);  // 0.25 s
        EXPECT_TRUE(Star(1));
        Seconds(0.4f);  // 0.65 s
        EXPECT_EQ(Star(2), c.stars >= 2) << c.hits << " hits";
        Seconds(0.6f);  // 1.25 s
        EXPECT_EQ(Star(3), c.stars >= 3) << c.hits << " hits";
        EXPECT_EQ(Count("audio: voice 4"), c.stars);
    }
}

TEST_F(LevelRulesTest, TheGoalRetagsTheVehicleAndCompletesOnce) {
    // The wait before the result depends on this stored string, so it is set along with the mode
    // index.
    Prefs::Get().SetString("Mode", "Parking");
    StartLevel(0, 0);
    GameObject* car = Car();
    car->tag = "Player";
    GameObject* goal = engine.CreateObject("Goal");
    goal->AddComponent<BoxCollider>()->isTrigger = true;
    auto* cs = goal->AddComponent<CompleteStatus>();
    Frames(1);
    cs->OnTriggerEnter(*CarCollider());
    EXPECT_EQ(car->tag, "Untagged");
    EXPECT_FALSE(goal->GetComponent<BoxCollider>()->enabled());
    HitWith(car);  // no longer the player's: nothing counts
    EXPECT_EQ(FailedStatus::i, 3);
    Seconds(1.4f);
    EXPECT_FALSE(PanelShown(2));
    Seconds(0.2f);  // 1.5 s of real time with "Mode" = "Parking"
    EXPECT_TRUE(PanelShown(2));
    EXPECT_EQ(PlayerData::GameCoins(), 500);
}

TEST_F(LevelRulesTest, TheGoalWaitsLessOutsideParking) {
    Prefs::Get().SetString("Mode", "UrbanModeParking");
    StartLevel(5, 0);
    Car()->tag = "Player";
    auto* cs = engine.CreateObject("Goal")->AddComponent<CompleteStatus>();
    Frames(1);
    cs->OnTriggerEnter(*CarCollider());
    // With another stored mode the panel is up within 0.55 s, against 1.5 s for "Parking".
    Seconds(0.55f);
    EXPECT_TRUE(PanelShown(2));
}

TEST_F(LevelRulesTest, TheTrolleyFinishStaysClosedUntilTheHitch) {
    StartLevel(3, 0);
    Car()->tag = "Player";
    auto* finish = engine.CreateObject("Finish")->AddComponent<CompleteOffroad>();
    Frames(1);
    finish->OnTriggerEnter(*CarCollider());
    Seconds(3);
    EXPECT_FALSE(PanelShown(2));
    nsh().isTrollyAttached = true;
    // The same finish is entered again: a refused entry must not use it up, or a player who comes
    // back with the trolley could never complete the level.
    finish->OnTriggerEnter(*CarCollider());
    Seconds(2.1f);
    EXPECT_FALSE(PanelShown(2));
    Seconds(0.2f);  // 0.2 + 0.8 real, then 1.2 game seconds
    EXPECT_TRUE(PanelShown(2));
    EXPECT_TRUE(gm->isKinematic);
    EXPECT_EQ(Count("audio: voice 3"), 1);
}

// Once the outcome is fixed it stays: a failed level's goals do nothing, and a won level does not
// fail while its result is on the way.
TEST_F(LevelRulesTest, TheOutcomeOfALevelIsFixedOnceReached) {
    for (bool offroad : {false, true}) {
        SCOPED_TRACE(offroad ? "off-road finish" : "parking goal");
        Prefs::Install(nullptr);
        StartLevel(offroad ? 2 : 0, 0);
        GameObject* car = Car();
        car->tag = "Player";
        GameObject* goal = engine.CreateObject("Goal");
        goal->AddComponent<BoxCollider>()->isTrigger = true;
        Component* finish = offroad ? static_cast<Component*>(goal->AddComponent<CompleteOffroad>())
                                    : goal->AddComponent<CompleteStatus>();
        // Captures by reference, so the same lambda serves the second half after finish has been
        // pointed at a new goal. The casts are needed because the two handlers are reached through
        // a plain Component pointer.
        auto enter = [&] {
            if (offroad)
                static_cast<CompleteOffroad*>(finish)->OnTriggerEnter(*CarCollider());
            else
                static_cast<CompleteStatus*>(finish)->OnTriggerEnter(*CarCollider());
        };
        Frames(1);
        ui().Failed();
        enter();
        Seconds(3);
        EXPECT_TRUE(PanelShown(3));
        EXPECT_FALSE(PanelShown(2));
        EXPECT_EQ(PlayerData::GameCoins(), 0);
        EXPECT_EQ(car->tag, "Player");
        EXPECT_TRUE(goal->GetComponent<BoxCollider>()->enabled());

        // Won first: a failure before the result panel (the off-road finish keeps the tag, so
        // water still sees the vehicle) changes nothing, and the win pays once.
        StartLevel(offroad ? 2 : 0, 0);
        car = Car();
        car->tag = "Player";
        goal = engine.CreateObject("Goal");
        goal->AddComponent<BoxCollider>()->isTrigger = true;
        finish = offroad ? static_cast<Component*>(goal->AddComponent<CompleteOffroad>())
                         : goal->AddComponent<CompleteStatus>();
        Frames(1);
        traces.clear();
        enter();
        // Falls between the trigger and the result panel, the gap in which a won level could still
        // be failed.
        ui().Failed();
        Seconds(3);
        // A further call once the win has paid; coins of 500 and a single event show that it
        // changes nothing.
        ui().Completed();
        EXPECT_FALSE(ui().Fail);
        EXPECT_TRUE(PanelShown(2));
        EXPECT_EQ(PlayerData::GameCoins(), 500);
        int completedEvents = 0;
        for (auto& t : traces)
            completedEvents += t.find("is Completed") != std::string::npos;
        EXPECT_EQ(completedEvents, 1);
    }
}

TEST(TimeParkingClock, DisplayTruncates) {
    // 74.98 s gives 1 minute and 14 seconds, where rounding would show "01:15". A small overshoot
    // below zero, such as -0.3, still shows "00:00".
    struct Case {
        float t;
        const char* shown;
    } cases[] = {{74.98f, "01:14"}, {9.5f, "00:09"},    {0.0f, "00:00"},
                 {600.0f, "10:00"}, {59.999f, "00:59"}, {-0.3f, "00:00"}};
    for (auto& c : cases)
        EXPECT_EQ(TimeParkingHandler::Format(c.t), c.shown) << c.t;
}

class ClockTest : public LevelTest {
protected:
    // Times are held per level index. The clock under test is entry 1, which is why the test
    // starts level index 1; entry 0 holds 100 so that running the wrong one would show.
    TimeParkingHandler* Clock(float seconds) {
        auto* go = engine.CreateObject("Clock");
        go->AddComponent<Text>();
        auto* c = go->AddComponent<TimeParkingHandler>();
        c->timeCountText = Handle<Text>(go->GetComponent<Text>());
        c->totalLevelTime = {100, seconds};
        return c;
    }
};

TEST_F(ClockTest, RunsOnlyOnTheDrivingPanelWarnsAndFails) {
    StartLevel(4, 1);
    auto* clock = Clock(12.0f);
    Seconds(3);  // start panel: the clock stands still (one update at start)
    EXPECT_NEAR(clock->totalLevelTime[1], 12.0f, 0.05f);
    ui().EnablePanels(0);
    // 12 s less 2.5 s leaves 9.5 s, which truncates to "00:09" and is low enough for the warning.
    Seconds(2.5f);
    EXPECT_TRUE(clock->timeWarningStarted);
    EXPECT_EQ(clock->timeCountText->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(clock->timeCountText->text, "00:09");
    ui().btnPause();  // paused: frozen
    float frozen = clock->totalLevelTime[1];
    Seconds(4);
    EXPECT_FLOAT_EQ(clock->totalLevelTime[1], frozen);
    EXPECT_EQ(Count("audio: voice 9"), 1);  // the warning is said once, not every 2 s
    ui().btnResume();
    // About 9.5 s were left at the pause, so 9.4 s keep the level alive and 0.6 s more take the
    // clock past zero.
    Seconds(9.4f);
    EXPECT_FALSE(ui().Fail);
    Seconds(0.6f);
    EXPECT_TRUE(ui().Fail);
    EXPECT_TRUE(PanelShown(3));
}

}  // namespace
}  // namespace th

namespace th {
namespace {

TEST_F(LevelRulesTest, TutorialHintsStayHiddenOnceTheKeyExists) {
    StartLevel(0, 0);
    auto* go = engine.CreateObject("Tutorial");
    auto* tut = go->AddComponent<Tutorial>();
    std::vector<GameObject*> hints;
    for (int k = 0; k < 8; ++k) {
        hints.push_back(engine.CreateObject("Hint", &go->transform()));
        hints.back()->SetActive(false);
        tut->tutorials1.push_back(Handle<GameObject>(hints.back()));
    }
    GameObject* parent = engine.CreateObject("Buttons");
    // Right is created before Left and so starts at sibling index 0; the 1 checked below proves
    // the move to the end.
    GameObject* right = engine.CreateObject("Right", &parent->transform());
    engine.CreateObject("Left", &parent->transform());
    tut->rightMirrorBtn = Handle<GameObject>(right);
    tut->RightMirrorSetActive(true);
    EXPECT_TRUE(hints[1]->activeSelf());
    EXPECT_EQ(right->transform().GetSiblingIndex(), 1);  // brought to the front
    Prefs::Get().SetString("Tutorial1", "");
    // With the key present neither call has an effect: the hint already shown is not hidden, and
    // the hidden one is not shown.
    tut->RightMirrorSetActive(false);
    tut->ChangeControlSetActive(true);
    EXPECT_TRUE(hints[1]->activeSelf());
    EXPECT_FALSE(hints[7]->activeSelf());
    tut->rightMirror = Handle<GameObject>(engine.CreateObject("View"));
    tut->CameraReset();  // still works
    EXPECT_FALSE(tut->rightMirror->activeSelf());
}

}  // namespace
}  // namespace th
