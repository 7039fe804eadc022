// A city route: task reach and distance display, route length and progress bar, the briefing,
// the checkpoint chain with and without new tasks, and the last checkpoint's finish.
#include "city/CheckPointsHandler.h"
#include "city/CheckPointsTriggered.h"
#include "city/CityFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace th {
namespace {

using test::CityRoute;
using test::CityTest;

class CityRouteTest : public CityTest {
protected:
    void PlaceCar(Vec3 p) { Car()->transform().SetPosition(p); }
    GameObject* Checkpoint(int c) {
        return Obj("Modes/City/L0/Checkpoints/CP" + std::to_string(c));
    }
    // Calls the checkpoint's handler directly with the car's collider, so the car does not have to
    // be anywhere near it. This keeps the chain independent of the distance tracking.
    void Pass(int c) {
        GameObject* cp = Checkpoint(c);
        cp->GetComponent<CheckPointsTriggered>()->OnTriggerEnter(CarCollider());
    }
    CheckPointsHandler& chain() {
        return *Obj("Modes/City/L0/Checkpoints")->GetComponent<CheckPointsHandler>();
    }
    std::string Icon() { return Obj("Canvas/CityUI/Icon")->GetComponent<Image>()->sprite; }
};

// The distance is cut to whole metres before it is compared: 5.9 becomes 5 and counts as reached,
// 6.0 does not. Once a task is reached the display shows 0 and not the metres left, so 4 m away
// also reads 0 M.
TEST_F(CityRouteTest, ATaskIsReachedWithinFiveWholeMetres) {
    struct Row {
        float away;
        bool reached;
        const char* shown;
    };
    for (Row r : {Row{5.9f, true, "0 M"}, Row{6.0f, false, "6 M"}, Row{4.0f, true, "0 M"},
                  Row{25.5f, false, "25 M"}}) {
        CityRoute route;
        route.tasks = {{0, 0, 40}, {0, 0, 140}};
        Load({route});
        PlaceCar({0, 0, 40 - r.away});
        Seconds(0.3f);
        EXPECT_EQ(tasks().allTasks[0].isTaskReached, r.reached) << r.away;
        EXPECT_EQ(TextAt("Canvas/CityUI/Distance"), r.shown) << r.away;
        EXPECT_EQ(tasks().distance, static_cast<int>(r.away)) << r.away;
        // Reaching a task does not make the next one current; the display stays at 0.
        PlaceCar({0, 0, 60});
        Seconds(0.3f);
        EXPECT_EQ(tasks().currentTaskIndex, 0);
        if (r.reached) {
            EXPECT_EQ(TextAt("Canvas/CityUI/Distance"), "0 M");
        }
    }
}

// The five metres are those at which a task already counts as reached. For three tasks that is 40
// + (100 - 5) + (100 - 5) = 230.
TEST_F(CityRouteTest, TheRouteLengthTakesFiveMetresOffEveryLegAfterTheFirst) {
    EXPECT_EQ(LevelIndications::RouteLength({0, 0, 0}, {{0, 0, 40}}), 40);
    EXPECT_EQ(LevelIndications::RouteLength({0, 0, 0}, {{0, 0, 40}, {0, 0, 140}, {0, 0, 240}}),
              40 + 95 + 95);
    // Each leg is cut to whole metres before it is summed.
    EXPECT_EQ(LevelIndications::RouteLength({0, 0, 0}, {{0, 0, 10.9f}, {0, 0, 21.8f}}),
              10 + 10 - 5);
    CityRoute route;
    route.spawn = {0, 0, 0};
    route.tasks = {{0, 0, 40}, {0, 0, 140}, {0, 0, 240}, {100, 0, 240}};
    Load({route});
    // The last leg runs sideways along x and is measured like the others, so the total is 325.
    EXPECT_EQ(tasks().distanceSum, 40 + 95 + 95 + 95);
}

// The bar shows the metres banked from finished tasks plus those covered in the current one,
// divided by the route length of 135. At z = 20 that is 20 / 135, about 0.15.
TEST_F(CityRouteTest, TheProgressBarBanksEachReachedTask) {
    CityRoute route;
    route.tasks = {{0, 0, 40}, {0, 0, 140}};
    route.checkpointNewTask = {true, false};
    Load({route});
    Slider* bar = Obj("Canvas/CityUI/Progress")->GetComponent<Slider>();
    const float sum = 40 + 95;
    PlaceCar({0, 0, 20});
    Seconds(0.2f);
    EXPECT_NEAR(bar->value, 20 / sum, 1e-4);
    // At z = 37 the first task is 3 m away and so reached. The 37 m covered up to here are what
    // gets banked, not the full 40.
    PlaceCar({0, 0, 37});
    Seconds(0.2f);
    EXPECT_EQ(tasks().sumDistanceCovered, 37);
    Pass(0);  // moves the list on
    EXPECT_EQ(tasks().currentTaskIndex, 1);
    PlaceCar({0, 0, 100});
    Seconds(0.2f);
    // The second task's tracker started 103 m away: 37 banked + (103 - 40) covered.
    EXPECT_NEAR(bar->value, (37 + 63) / sum, 1e-4);
    EXPECT_EQ(TextAt("Canvas/CityUI/Distance"), "40 M");
}

// The wait is checked from both sides: no icon at 4.8 s, the first one at 5.1 s.
TEST_F(CityRouteTest, TheFirstIconAppearsFiveSecondsAfterStart) {
    CityRoute route;
    route.tasks = {{0, 0, 40}, {0, 0, 140}};
    Load({route});
    Seconds(4.8f);
    EXPECT_EQ(Icon(), "");
    Seconds(0.3f);
    EXPECT_EQ(Icon(), "icon0");
}

// Passing a checkpoint hides it and shows the next one. Whether it also moves the task list on is
// set for each checkpoint by checkpointNewTask, so the two counters can differ: after two passes
// the chain is at 2 and the tasks at 1.
TEST_F(CityRouteTest, TheChainMovesOneCheckpointAtATimeAndOnlySomeMoveTheTasks) {
    CityRoute route;
    route.tasks = {{0, 0, 40}, {0, 0, 140}, {0, 0, 240}};
    route.checkpointNewTask = {false, true, false};
    Load({route});
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(Checkpoint(c)->activeSelf(), c == 0);
    traces.clear();
    Pass(0);  // no new task
    EXPECT_EQ(chain().checkpointCounter, 1);
    EXPECT_FALSE(Checkpoint(0)->activeSelf());
    EXPECT_TRUE(Checkpoint(1)->activeSelf());
    EXPECT_EQ(tasks().currentTaskIndex, 0);
    EXPECT_EQ(Voices(), std::vector<std::string>{"9"});
    Pass(0);  // fires once: its trigger is off
    EXPECT_EQ(chain().checkpointCounter, 1);
    Pass(1);  // moves the task list on and shows the new icon at once
    EXPECT_EQ(chain().checkpointCounter, 2);
    EXPECT_EQ(tasks().currentTaskIndex, 1);
    EXPECT_EQ(Icon(), "icon1");
    // Two of three checkpoints are passed, so nothing of the finish may show yet.
    EXPECT_FALSE(Shown("Effects/Confetti1"));
    EXPECT_FALSE(city().islevelComplete);
}

TEST_F(CityRouteTest, TheLastCheckpointPlaysClipEightCompletesAndLightsTheConfetti) {
    // With a single checkpoint the first one is also the last, so the finish must work without any
    // earlier pass.
    for (int checkpoints : {1, 3}) {
        CityRoute route;
        route.checkpointNewTask = std::vector<bool>(static_cast<size_t>(checkpoints), false);
        Load({route});
        for (int c = 0; c + 1 < checkpoints; ++c)
            Pass(c);
        traces.clear();
        Pass(checkpoints - 1);
        // The last checkpoint plays clip 8 alone, in place of the clip 9 heard at the ones before
        // it.
        EXPECT_EQ(Voices(), std::vector<std::string>{"8"}) << checkpoints;
        EXPECT_TRUE(city().islevelComplete);
        EXPECT_TRUE(Shown("Effects/Confetti1"));
        EXPECT_TRUE(Shown("Effects/Confetti2"));
        // The result panel is checked a second later than the confetti, which is lit as soon as
        // the checkpoint is passed.
        Seconds(1.0f);
        EXPECT_TRUE(Shown("Canvas/Panel2"));
    }
}

TEST_F(CityRouteTest, MovingOnFromTheLastTaskChangesNothing) {
    CityRoute route;
    route.tasks = {{0, 0, 40}, {0, 0, 140}};
    Load({route});
    // The first call moves from task 0 to task 1, the last one. The second has nowhere to go and
    // must leave the index inside the list.
    tasks().UpdateTask();
    tasks().UpdateTask();
    EXPECT_EQ(tasks().currentTaskIndex, 1);
}

// Tasks are joined by single line breaks with none after the last, because the reminder brings its
// own blank line. With no tasks the reminder is all that remains.
TEST_F(CityRouteTest, TheBriefingNumbersEveryTaskAndEndsWithTheReminder) {
    const std::string tail =
        "\n\n<color=yellow><b>Follow All Traffic Rules To Get Extra Reward And To Avoid "
        "Tickets</b></color>";
    CityRoute route;
    route.tasks = {{0, 0, 40}, {0, 0, 140}, {0, 0, 240}};
    Load({route});
    EXPECT_EQ(tasks().GetAllTaskString(), "1. Task 1\n2. Task 2\n3. Task 3" + tail);
    auto* lm = Obj("City")->GetComponent<LevelManager>();
    // The level manager is asked for its text after activating the level, and returns the same
    // briefing as the route itself.
    lm->ActivateLevel();
    EXPECT_EQ(lm->GetCurrentLevelIndications(), "1. Task 1\n2. Task 2\n3. Task 3" + tail);
    tasks().allTasks.clear();
    EXPECT_EQ(tasks().GetAllTaskString(), tail);
}

TEST_F(CityRouteTest, OnlyThePlayerPassesACheckpoint) {
    CityRoute route;
    route.checkpointNewTask = {false, false};
    Load({route});
    GameObject* other = engine.CreateObject("Traffic Car");
    auto* box = other->AddComponent<BoxCollider>();
    Checkpoint(0)->GetComponent<CheckPointsTriggered>()->OnTriggerEnter(*box);
    EXPECT_EQ(chain().checkpointCounter, 0);
}

}  // namespace
}  // namespace th
