// Virtual cameras and the camera brain; the timeline player's tracks, stop and skip.
#include <gtest/gtest.h>

#include "app/App.h"
#include "platform/cinema/TimelinePlayer.h"
#include "platform/cinema/VirtualCamera.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "support/Marks.h"

namespace th {
namespace {

// A fixed step makes the clock depend on the frame count alone, so the tests can expect exact
// times.
constexpr float kFrame = 1.0f / 60.0f;

// Builds small scenes from JSON text and steps the engine by hand. The types, the test's Marks
// component among them, are registered before a scene names them.
class CinemaTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllTypes();
        test::RegisterMarks();
    }
    // The scene has already run one frame on return, so the brain has picked a camera, a timeline
    // set to play on awake has started, and the clock stands at 1/60 s.
    void Load(const std::string& json) {
        std::string error;
        ASSERT_TRUE(engine.LoadSceneFromText(json, "cinema.json", &error)) << error;
        Frames(1);
    }
    void Frames(int n) {
        for (int k = 0; k < n; ++k)
            engine.Frame(kFrame);
    }
    // Rounds to the nearest frame, so a product just under a whole number doesn't lose one: 1.1 s
    // is 66 frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    VirtualCamera* Cam(const char* name) {
        return engine.FindPath(name)->GetComponent<VirtualCamera>();
    }
    Engine engine;
};

// Close outranks Wide, while Other ties with it and asks for no blend. Main starts at the origin,
// and the positions differ enough to tell from Main's place which camera it follows.
const char* kCameras = R"({"objects": [
  {"name": "Main", "components": [{"type": "Camera"}, {"type": "CameraBrain", "defaultBlend": 1}]},
  {"name": "Wide", "position": [0, 10, 0], "components": [{"type": "VirtualCamera", "priority": 10, "fieldOfView": 40}]},
  {"name": "Close", "active": false, "position": [10, 10, 0],
   "components": [{"type": "VirtualCamera", "priority": 20, "fieldOfView": 70}]},
  {"name": "Other", "active": false, "position": [0, 10, 30],
   "components": [{"type": "VirtualCamera", "priority": 10, "blendTime": 0}]}]})";

TEST_F(CinemaTest, BrainShowsTheHighestPriorityAndTheLatestOnATie) {
    Load(kCameras);
    auto* brain = engine.FindPath("Main")->GetComponent<CameraBrain>();
    EXPECT_EQ(brain->activeCamera, "Wide");
    EXPECT_FLOAT_EQ(engine.FindPath("Main")->transform().position().y, 10);
    // The brain's default blend is 1 s, but with no earlier view to blend from the first camera is
    // shown at once.
    EXPECT_FALSE(brain->isBlending) << "from no camera it cuts";

    engine.FindPath("Close")->SetActive(true);
    Frames(1);
    EXPECT_EQ(brain->activeCamera, "Close");
    engine.FindPath("Close")->SetActive(false);
    engine.FindPath("Other")->SetActive(true);  // same priority as Wide, enabled later
    Frames(1);
    EXPECT_EQ(brain->activeCamera, "Other");
    // A priority changed while the camera is live counts from the next frame: 5 is now below
    // Wide's 10.
    Cam("Other")->priority = 5;
    Frames(1);
    EXPECT_EQ(brain->activeCamera, "Wide");
    engine.FindPath("Wide")->SetActive(false);
    engine.FindPath("Other")->SetActive(false);
    Frames(1);
    EXPECT_EQ(brain->activeCamera, "") << "no live camera: the brain lets go";
}

TEST_F(CinemaTest, BlendsSmoothlyOverTheBlendTimeOrCuts) {
    Load(kCameras);
    Transform& main = engine.FindPath("Main")->transform();
    auto* brain = engine.FindPath("Main")->GetComponent<CameraBrain>();
    engine.FindPath("Close")->SetActive(true);
    // Half of the 1 s blend from Wide to Close: x goes from 0 to 10 and the field of view from 40
    // to 70, so the middle is 5 and 55. The margins allow for being a frame off the exact middle.
    Seconds(0.5f);
    EXPECT_TRUE(brain->isBlending);
    EXPECT_NEAR(main.position().x, 5, 0.4f) << "half way at half time (ease in and out)";
    EXPECT_NEAR(engine.FindPath("Main")->GetComponent<Camera>()->fieldOfView, 55, 2);
    // 1.1 s in all, just past the end of the blend, so the camera must now stand exactly on Close.
    Seconds(0.6f);
    EXPECT_FALSE(brain->isBlending);
    EXPECT_FLOAT_EQ(main.position().x, 10);

    engine.FindPath("Close")->SetActive(false);
    engine.FindPath("Other")->SetActive(true);  // blendTime 0: a cut
    Frames(1);
    EXPECT_FALSE(brain->isBlending);
    EXPECT_FLOAT_EQ(main.position().z, 30);
}

// The follow offset turns with the target. A yaw of 90 degrees takes the offset (0, 3, -8) to (-8,
// 3, 0), so the camera stands at (92, 3, 50). From there the look point (100, 1, 50) lies 8 m
// ahead and 2 m down.
TEST_F(CinemaTest, FollowsAndLooksAtItsTargets) {
    Load(R"({"objects": [
      {"name": "Car", "position": [100, 0, 50], "rotation": [0, 90, 0]},
      {"name": "Cam", "components": [{"type": "VirtualCamera", "follow": {"ref": "Car"}, "lookAt": {"ref": "Car"},
        "followOffset": [0, 3, -8], "lookOffset": [0, 1, 0]}]},
      {"name": "Main", "components": [{"type": "Camera"}, {"type": "CameraBrain"}]}]})");
    Vec3 p = engine.FindPath("Main")->transform().position();
    EXPECT_NEAR(p.x, 92, 0.01f) << "8 m behind a car heading east";
    EXPECT_NEAR(p.y, 3, 0.01f);
    EXPECT_NEAR(p.z, 50, 0.01f);
    Vec3 f = engine.FindPath("Main")->transform().forward();
    EXPECT_GT(f.x, 0.9f);
    EXPECT_LT(f.y, 0) << "aims down at the car";
}

// Times sit between frames (1/60 s), so each item fires on one certain frame.
const char* kTimeline = R"({"objects": [
  {"name": "Marks", "components": [{"type": "Marks"}]},
  {"name": "Prop", "active": false},
  {"name": "Main", "components": [{"type": "Camera"}, {"type": "CameraBrain", "defaultBlend": 0}]},
  {"name": "Shot A", "position": [1, 0, 0], "components": [{"type": "VirtualCamera", "enabled": false}]},
  {"name": "Shot B", "position": [2, 0, 0], "components": [{"type": "VirtualCamera", "enabled": false}]},
  {"name": "Timeline", "components": [{"type": "TimelinePlayer", "duration": 6.01, "playOnAwake": true,
    "activations": [{"target": {"ref": "Prop"}, "start": 1, "end": 3}],
    "shots": [{"camera": {"ref": "Shot A"}, "start": 0, "end": 2}, {"camera": {"ref": "Shot B"}, "start": 2, "end": 6}],
    "captions": [{"time": 0.51, "text": "first"}, {"time": 0.51, "text": "second"}],
    "onCaption": [{"call": "Marks.Mark", "target": "Marks"}],
    "signals": [{"time": 0, "fire": [{"call": "Marks.Mark", "arg": "start", "target": "Marks"}]},
                {"time": 4.01, "fire": [{"call": "Marks.Mark", "arg": "release", "target": "Marks"}]}],
    "onSkip": [{"call": "Marks.Mark", "arg": "skipped", "target": "Marks"}],
    "onFinished": [{"call": "Marks.Mark", "arg": "finished", "target": "Marks"}]}]}]})";

// Counting the frame run by Load, the checks fall at about 1.12, 2.12, 3.12 and 6.12 s, each just
// after the change it looks for.
TEST_F(CinemaTest, TimelineTracksFireAtTheirTimes) {
    Load(kTimeline);
    auto* brain = engine.FindPath("Main")->GetComponent<CameraBrain>();
    GameObject* prop = engine.FindPath("Prop");
    EXPECT_EQ(brain->activeCamera, "Shot A");
    EXPECT_FALSE(prop->activeSelf());
    Seconds(1.1f);
    EXPECT_TRUE(prop->activeSelf());
    Seconds(1.0f);
    EXPECT_EQ(brain->activeCamera, "Shot B");
    Seconds(1.0f);
    EXPECT_FALSE(prop->activeSelf());
    Seconds(3.0f);
    // Marks carry the time of the frame that fired them. An item at 0.51 s waits for frame 31, at
    // 0.517 s, hence 0.52. The two captions with equal times fire in the order they are listed.
    EXPECT_EQ(test::MarkList(), (std::vector<std::string>{"start@0.02", "first@0.52", "second@0.52",
                                                          "release@4.02", "finished@6.02"}));
}

TEST_F(CinemaTest, SkipAtOnceJumpsToTheEndWithoutFiringWhatItSkips) {
    Load(kTimeline);
    auto* tl = engine.FindPath("Timeline")->GetComponent<TimelinePlayer>();
    // Load's frame has already fired the start signal; clearing leaves only what the skip causes.
    test::MarkList().clear();
    tl->Skip();
    Frames(2);
    EXPECT_FALSE(tl->isPlaying);
    EXPECT_FLOAT_EQ(tl->time, 6.01f);
    // Both marks bear the time of the frame before the call, so they fire inside Skip itself and
    // not on a later frame. The captions and the release signal are missing because the jump
    // passes over them.
    EXPECT_EQ(test::MarkList(), (std::vector<std::string>{"skipped@0.02", "finished@0.02"}));
    // The activation from 1 to 3 s was jumped over, so the prop must end as it would after a full
    // run: off.
    EXPECT_FALSE(engine.FindPath("Prop")->activeSelf());
    EXPECT_FALSE(Cam("Shot A")->enabled());
    EXPECT_FALSE(Cam("Shot B")->enabled()) << "the last shot ends with the timeline";
}

TEST_F(CinemaTest, StopHoldsTheTimelineAndPlayStartsAgain) {
    Load(kTimeline);
    auto* tl = engine.FindPath("Timeline")->GetComponent<TimelinePlayer>();
    Seconds(1);
    tl->Stop();
    Seconds(5);
    // The three are the start signal and both captions, fired in the first second. Without the
    // stop, the release and finished marks would have followed by now.
    EXPECT_EQ(test::MarkList().size(), 3u) << "nothing fires while stopped";
    EXPECT_NEAR(tl->time, 1.02f, 0.02f);
    tl->Play();
    Seconds(0.1f);
    // Marks show the engine's clock, which kept running during the stop, while the timeline itself
    // began again from 0. After 0.1 s it hasn't reached the captions, so the start signal is the
    // latest mark.
    EXPECT_EQ(test::MarkList().back(), "start@6.03") << "a new play fires its signals again";
}

}  // namespace
}  // namespace th
