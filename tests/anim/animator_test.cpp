// The animator's states, bool and trigger parameters, transitions and animation events.
#include <gtest/gtest.h>

#include "app/App.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "support/Marks.h"

namespace th {
namespace {

// Two fixtures build small scenes from JSON text and advance the engine in fixed steps of a
// sixtieth of a second. One checks whole-object poses and parameter-driven transitions on a
// barrier arm and a walker, the other checks keyframed tracks on the children of an animal. The
// tests change parameters or ask for a state by name, run frames, then read the current state, the
// state clock, transforms and the marks left by events. Results are read after a frame because
// transitions and poses take effect there, so expected values depend on frame counts.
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

class AnimatorTest : public ::testing::Test {
protected:
    // Types are registered before the load because the scene text names its components by type. A
    // failed load ends the set-up early and leaves both animator pointers null; the fatal
    // assertion also keeps the test body from running.
    void SetUp() override {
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
    // Borrowed from components inside the engine's scene, so these are valid only while their
    // objects exist.
    Animator* arm = nullptr;
    Animator* person = nullptr;
};

TEST_F(AnimatorTest, BoolParametersDriveTransitionsBothWays) {
    EXPECT_EQ(person->currentState, "Idle");
    person->SetBool("isWalk", true);
    Frames(1);
    EXPECT_EQ(person->currentState, "Walk");
    // The transition to Step names no source state, so it can interrupt Walk. Idle to Walk also
    // requires isStep to be false, which keeps the two from competing.
    person->SetBool("isStep", true);
    Frames(1);
    EXPECT_EQ(person->currentState, "Step") << "a kerb step interrupts the walk";
    // Thirty frames make 0.5 s, the duration of Step. The walker starts at height 0, so the full
    // offset reads directly as 0.3.
    Frames(30);
    EXPECT_NEAR(engine.FindPath("Person")->transform().localPosition.y, 0.3f, 1e-4f);
    person->SetBool("isStep", false);
    // isWalk is cleared as well because Step leads back to Idle, and Idle would move on to Walk if
    // it were still set.
    person->SetBool("isWalk", false);
    Frames(1);
    EXPECT_EQ(person->currentState, "Idle");
}

TEST_F(AnimatorTest, ATriggerIsUsedUpByTheTransitionThatTakesIt) {
    arm->Play("Stop");
    Frames(1);
    arm->SetTrigger("Open");
    Frames(1);
    EXPECT_EQ(arm->currentState, "Raised");
    // The trigger reads back through the same getter as a bool, and false here shows that taking
    // the transition cleared it.
    EXPECT_FALSE(arm->GetBool("Open"));
    arm->Play("Back");
    // The transition on Open applies from any state, so a trigger still set would pull the arm out
    // of Back and into Raised within these frames.
    Frames(2);
    EXPECT_EQ(arm->currentState, "Back") << "the trigger does not fire twice";
}

TEST_F(AnimatorTest, PlayingTheStateThatPlaysKeepsItRunning) {
    arm->Play("Stop");
    // Sixty frames add up to the 1 s that Stop needs to reach 90 degrees. If asking for the
    // playing state restarted it, the clock would stay near zero and the arm would hardly turn.
    for (int k = 0; k < 60; ++k) {
        arm->Play("Stop");  // asked every step, as a barrier does while a car stands at it
        Frames(1);
    }
    EXPECT_GT(arm->stateTime, 0.99f);
    EXPECT_NEAR(engine.FindPath("Arm")->transform().localEulerAngles().z, 90, 0.5f);
    arm->Play("Back");
    // Back has no duration in the scene, so a single frame is enough to bring the arm from 90
    // degrees to 0.
    Frames(1);
    EXPECT_NEAR(engine.FindPath("Arm")->transform().localEulerAngles().z, 0, 0.5f)
        << "back at rest";
}

TEST_F(AnimatorTest, EventsCallBoundOperationsEachSwingOfALoop) {
    person->SetBool("isWalk", true);
    Frames(61);  // one second of walking: a step at 0.25, 0.75
    // The marks lie about half a second apart although Walk lasts 0.25 s: the loop swings out and
    // back, and the event fires at the outer end only. The next would be due at 1.25 s, after the
    // run ends.
    EXPECT_EQ(test::MarkList(), (std::vector<std::string>{"step@0.27", "step@0.78"}));
}

TEST_F(AnimatorTest, UndeclaredNamesAreKeptWithoutMovingAnything) {
    person->SetTrigger("noSuch");
    Frames(1);
    EXPECT_EQ(person->currentState, "Idle");
    person->SetBool("noSuch", true);
    EXPECT_TRUE(person->GetBool("noSuch")) << "a bool of any name is kept";
    EXPECT_FALSE(person->GetBool("never"));
    // No state has this name, yet it becomes the current one; with no pose to apply, the height
    // stays 0.
    person->Play("Poseless");
    Frames(1);
    EXPECT_EQ(person->currentState, "Poseless");
    EXPECT_FLOAT_EQ(engine.FindPath("Person")->transform().localPosition.y, 0);
}

TEST_F(AnimatorTest, ClipsStillPlayFromTheirTriggers) {
    GameObject* go = engine.CreateObject("Lift");
    auto* a = go->AddComponent<Animator>();
    a->clips.push_back({});
    a->clips[0].trigger = "Up";
    a->clips[0].moveBy = {0, 4, 0};
    a->clips[0].duration = 1;
    a->SetTrigger("Up");
    // One frame more than the 60 that fill the clip's single second, so the move is complete and
    // playback has ended.
    Frames(61);
    EXPECT_NEAR(go->transform().position().y, 4, 1e-4f);
    EXPECT_FALSE(a->isPlaying());
}

}  // namespace
}  // namespace th

namespace th {
namespace {

// A walking animal: the object carries the animator; its legs are keyframed.
const char* kAnimal = R"({"objects": [
  {"name": "Marks", "components": [{"type": "Marks"}]},
  {"name": "Deer", "position": [5, 0, 0], "components": [{"type": "Animator", "entry": "Idle",
    "parameters": [{"name": "isWalk"}, {"name": "isJump"}],
    "states": [{"name": "Idle"},
               {"name": "Walk", "loop": true,
                "tracks": [{"part": "Body/Leg", "keys": [{"time": 0, "rotation": [20, 0, 0]},
                                                        {"time": 0.5, "rotation": [-20, 0, 0]},
                                                        {"time": 1, "rotation": [20, 0, 0]}]},
                           {"part": "Missing", "keys": [{"time": 0}]}],
                "events": [{"time": 0.5, "fire": [{"call": "Marks.Mark", "arg": "hoof", "target": "Marks"}]}]},
               {"name": "Jump", "tracks": [{"part": "Body", "keys": [{"time": 0}, {"time": 0.4, "offset": [0, 1, 0]},
                                                                    {"time": 0.8, "offset": [0, 0.5, 0]}]}]}],
    "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "isWalk"}]},
                    {"to": "Jump", "conditions": [{"parameter": "isJump"}]}]}],
   "children": [{"name": "Body", "position": [0, 1, 0], "children": [{"name": "Leg", "position": [0.3, -0.2, 0.5]}]}]}]})";

// Poses here belong to children found by path below the animated object. The Walk state also has a
// track for a path that matches no child, so these tests rely on such a track being tolerated.
class KeyframedPartsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllTypes();
        test::RegisterMarks();
        std::string error;
        ASSERT_TRUE(engine.LoadSceneFromText(kAnimal, "animal.json", &error)) << error;
        deer = engine.FindPath("Deer");
        anim = deer->GetComponent<Animator>();
        leg = &engine.FindPath("Deer/Body/Leg")->transform();
        body = &engine.FindPath("Deer/Body")->transform();
        engine.Frame(kFrame);
    }
    // Runs until the state's clock reads `t`.
    void StateTime(float t) {
        // The small margin absorbs rounding in the summed frame times. Without it an extra frame
        // could run, turning the leg by 80/60, about 1.33 degrees, which exceeds the 1 degree
        // tolerance. The clock must keep counting past the end of a state, as waits for 1.25 and 3
        // show, or this loop would not end.
        while (anim->stateTime < t - 1e-4f)
            engine.Frame(kFrame);
    }
    Engine engine;
    GameObject* deer = nullptr;
    Animator* anim = nullptr;
    Transform* leg = nullptr;
    Transform* body = nullptr;
};

TEST_F(KeyframedPartsTest, PartsBlendBetweenKeysAndLoopWhileTheObjectGoesItsOwnWay) {
    anim->SetBool("isWalk", true);
    engine.Frame(kFrame);
    // Fatal, because the waits below would otherwise follow the clock of a different state.
    ASSERT_EQ(anim->currentState, "Walk");
    StateTime(0.25f);
    EXPECT_NEAR(leg->localEulerAngles().x, 0, 1.0f) << "half way from 20 to -20";
    StateTime(0.5f);
    // The key at 0.5 s holds -20 degrees, which the Euler angles report as 340.
    EXPECT_NEAR(leg->localEulerAngles().x, 360 - 20, 1.0f);
    // The keys span 1 s, so 1.25 falls at 0.25 of the second round, again midway between 20 and
    // -20.
    StateTime(1.25f);
    EXPECT_NEAR(leg->localEulerAngles().x, 0, 1.0f) << "round again";
    EXPECT_FLOAT_EQ(leg->localPosition.x, 0.3f) << "the part keeps its place";
    // The object itself is not posed: whatever moves it keeps it where it put it.
    deer->transform().SetPosition({40, 0, 12});
    engine.Frame(kFrame);
    EXPECT_FLOAT_EQ(deer->transform().position().x, 40);
    StateTime(1.55f);
    EXPECT_EQ(test::MarkList().size(), 2u) << "an event each time round the keys: 0.5, 1.5";
}

TEST_F(KeyframedPartsTest, AStateThatDoesNotLoopHoldsItsLastKey) {
    anim->SetBool("isJump", true);
    engine.Frame(kFrame);
    ASSERT_EQ(anim->currentState, "Jump");
    StateTime(0.4f);
    // Key offsets add to the body's authored height of 1: 1 + 1 = 2 at 0.4 s. At 0.6 s, midway
    // between offsets 1 and 0.5, the height is 1 + 0.75 = 1.75.
    EXPECT_NEAR(body->localPosition.y, 2, 0.05f);
    StateTime(0.6f);
    EXPECT_NEAR(body->localPosition.y, 1.75f, 0.05f);
    // Far beyond the last key at 0.8 s; the body stays at 1 + 0.5 = 1.5 instead of returning to
    // its authored height.
    StateTime(3);
    EXPECT_NEAR(body->localPosition.y, 1.5f, 1e-4f);
}

}  // namespace
}  // namespace th
