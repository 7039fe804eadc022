// The animator's states, bool and trigger parameters, transitions and animation events.
#include <gtest/gtest.h>

#include "app/App.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "support/Marks.h"

namespace th {
namespace {

// One step of 60 frames a second, so frame counts below read as time: 30 frames are 0.5 s.
constexpr float kFrame = 1.0f / 60.0f;

// A barrier arm ("Stop" down, "Back" up) and a walker ("isWalk", "isStep") with a step event.
const char* kScene = R"({"objects": [
  {"name": "Marks", "components": [{"type": "Marks"}]},
  {"name": "Arm", "position": [0, 1, 0], "components": [{"type": "Animator", "entry": "Back",
    "parameters": [{"name": "isButtonPress"}, {"name": "Open", "trigger": true}],
    "states": [{"name": "Back"}, {"name": "Stop", "rotation": [0, 0, 90], "duration": 1},
               {"name": "Raised", "offset": [0, 2, 0], "duration": 0.5}],
    "transitions": [{"from": "Back", "to": "Raised", "conditions": [{"parameter": "isButtonPress"}]},
                    {"to": "Raised", "conditions": [{"parameter": "Open"}]}]}]},
  {"name": "Person", "components": [{"type": "Animator", "entry": "Idle",
    "parameters": [{"name": "isWalk"}, {"name": "isStep"}],
    "states": [{"name": "Idle"}, {"name": "Walk", "offset": [0, 0.1, 0], "duration": 0.25, "loop": true,
                 "events": [{"time": 0.25, "fire": [{"call": "Marks.Mark", "arg": "step", "target": "Marks"}]}]},
               {"name": "Step", "offset": [0, 0.3, 0], "duration": 0.5}],
    "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "isWalk"}, {"parameter": "isStep", "value": false}]},
                    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "isWalk", "value": false}]},
                    {"to": "Step", "conditions": [{"parameter": "isStep"}]},
                    {"from": "Step", "to": "Idle", "conditions": [{"parameter": "isStep", "value": false}]}]}]}]})";

// Loads the scene above into a new engine for each test. The two animator pointers belong to that
// engine's objects and are valid only while it lives.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Types are registered before the load because the scene text refers to components and
        // operations by name.
        RegisterAllTypes();
        test::RegisterMarks();
        std::string error;
        ASSERT_TRUE(engine.LoadSceneFromText(kScene, "anim.json", &error)) << error;
        Frames(1);
        arm = engine.FindPath("Arm")->GetComponent<Animator>();
        person = engine.FindPath("Person")->GetComponent<Animator>();
    }
    void Frames(int n) {
        for (int k = 0; k < n; ++k)
            engine.Frame(kFrame);
    }
    Engine engine;
    Animator* arm = nullptr;
    Animator* person = nullptr;
};

// Follows Person through Idle, Walk, Step and back. The transition to Step names no "from" state,
// which is why it can interrupt Walk.
TEST_F(AnimatorTest, BoolParametersDriveTransitionsBothWays) {
    EXPECT_EQ(person->currentState, "Idle");
    person->SetBool("isWalk", true);
    Frames(1);
    EXPECT_EQ(person->currentState, "Walk");
    person->SetBool("isStep", true);
    Frames(1);
    EXPECT_EQ(person->currentState, "Step") << "a kerb step interrupts the walk";
    // Step lasts 0.5 s, which is 30 frames, so the full offset of 0.3 is reached.
    Frames(30);
    EXPECT_NEAR(engine.FindPath("Person")->transform().localPosition.y, 0.3f, 1e-4f);
    person->SetBool("isStep", false);
    // Cleared together with isStep: the return to Idle needs isStep false, and a remaining isWalk
    // would then satisfy the transition from Idle to Walk.
    person->SetBool("isWalk", false);
    Frames(1);
    EXPECT_EQ(person->currentState, "Idle");
}

// Open leads to Raised from any state, so a trigger that stayed set would pull the arm out of Back
// again.
TEST_F(AnimatorTest, ATriggerIsUsedUpByTheTransitionThatTakesIt) {
    arm->Play("Stop");
    Frames(1);
    arm->SetTrigger("Open");
    Frames(1);
    EXPECT_EQ(arm->currentState, "Raised");
    EXPECT_FALSE(arm->GetBool("Open"));
    arm->Play("Back");
    // Two frames give a leftover trigger the chance to fire; the other way from Back to Raised
    // needs isButtonPress, which this test leaves unset.
    Frames(2);
    EXPECT_EQ(arm->currentState, "Back") << "the trigger does not fire twice";
}

// Playing the current state again must not restart it. If it did, stateTime would stay near one
// frame instead of adding up.
TEST_F(AnimatorTest, PlayingTheStateThatPlaysKeepsItRunning) {
    arm->Play("Stop");
    for (int k = 0; k < 60; ++k) {
        arm->Play("Stop");  // asked every step, as a barrier does while a car stands at it
        Frames(1);
    }
    // 60 frames of 1/60 s add up to about 1 s, the duration of Stop, so the arm has also reached
    // its full 90 degrees. The bound of 0.99 leaves room for rounding.
    EXPECT_GT(arm->stateTime, 0.99f);
    EXPECT_NEAR(engine.FindPath("Arm")->transform().localEulerAngles().z, 90, 0.5f);
    arm->Play("Back");
    Frames(1);
    EXPECT_NEAR(engine.FindPath("Arm")->transform().localEulerAngles().z, 0, 0.5f)
        << "back at rest";
}

// Walk lasts 0.25 s and loops with its event at 0.25. Firing on every 0.25 s pass would leave
// about four marks in 61 frames; the two expected, about half a second apart, fit a loop that
// swings out and back.
TEST_F(AnimatorTest, EventsCallBoundOperationsEachSwingOfALoop) {
    person->SetBool("isWalk", true);
    Frames(61);  // one second of walking: a step at 0.25, 0.75
    EXPECT_EQ(test::MarkList(), (std::vector<std::string>{"step@0.27", "step@0.78"}));
}

// A trigger nobody declared changes no state, a bool keeps its value under any name, and an
// unknown state becomes current without a pose, leaving the height at 0.
TEST_F(AnimatorTest, UndeclaredNamesAreKeptWithoutMovingAnything) {
    person->SetTrigger("noSuch");
    Frames(1);
    EXPECT_EQ(person->currentState, "Idle");
    person->SetBool("noSuch", true);
    EXPECT_TRUE(person->GetBool("noSuch")) << "a bool of any name is kept";
    EXPECT_FALSE(person->GetBool("never"));
    person->Play("Poseless");
    Frames(1);
    EXPECT_EQ(person->currentState, "Poseless");
    EXPECT_FLOAT_EQ(engine.FindPath("Person")->transform().localPosition.y, 0);
}

// Uses an animator built in code, with a clip and no states: the trigger's name alone selects the
// clip.
TEST_F(AnimatorTest, ClipsStillPlayFromTheirTriggers) {
    GameObject* go = engine.CreateObject("Lift");
    auto* a = go->AddComponent<Animator>();
    a->clips.push_back({});
    a->clips[0].trigger = "Up";
    a->clips[0].moveBy = {0, 4, 0};
    a->clips[0].duration = 1;
    a->SetTrigger("Up");
    // One frame more than the clip's 60, so that rounding in the summed steps cannot leave it just
    // short of its end.
    Frames(61);
    EXPECT_NEAR(go->transform().position().y, 4, 1e-4f);
    EXPECT_FALSE(a->isPlaying());
}

}  // namespace
}  // namespace th
