// Watching a recorded run: every camera of the viewer looks at the car, speed and pause change
// how fast game time passes, a seek lands on the pose that playing through reaches, and a
// watched run pays nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "ReplayFixture.h"
#include "platform/engine/Time.h"
#include "replay/ReplayViewer.h"

namespace th {
namespace {

// Whether a camera at `cam` has `point` in its picture: in front, within a 60-degree cone
// (a 16:9 picture of the game's 55-70 degree view), not too near and not lost in the distance.
::testing::AssertionResult Sees(const Pose& cam, Vec3 point) {
    const Vec3 local = cam.rotation.Inverse() * (point - cam.position);
    const float distance = local.Length();
    if (local.z <= 0) return ::testing::AssertionFailure() << "behind the camera";
    const float off = std::atan2(std::hypot(local.x, local.y), local.z) * 180 / 3.14159265f;
    if (off > 30) return ::testing::AssertionFailure() << off << " degrees off the view axis";
    if (distance < 3 || distance > 35) return ::testing::AssertionFailure() << distance << " m";
    return ::testing::AssertionSuccess();
}

TEST(ReplayViewerCamera, EveryViewSeesTheCarWhereverItIs) {
    const Pose cars[] = {
        {{0, 0, 0}, Quat::Identity()},
        {{120, 4, -35}, Quat::Euler(0, 135, 0)},
        {{-40, 12, 300}, Quat::Euler(-15, -70, 5)},  // nose up a slope, leaning
        {{5, 0, 5}, Quat::Euler(0, 0, 90)},          // on its side
    };
    for (int v = 0; v < kViewerCameras; ++v) {
        const auto view = static_cast<ViewerCamera>(v);
        for (const Pose& car : cars) {
            ViewerRig rig;
            for (float t = 0; t < 30; t += 2.5f) {  // the orbit goes round
                const Pose cam = ViewerCameraPose(view, car, rig, 2.5f);
                EXPECT_TRUE(Sees(cam, car.position + Vec3::Up() * 0.5f))
                    << ViewerCameraName(view) << " at " << car.position.x << " t " << t;
            }
        }
    }
}

TEST(ReplayViewerCamera, TracksideStaysPutThenJumpsAheadOfTheCar) {
    ViewerRig rig;
    Pose car{{0, 0, 0}, Quat::Identity()};
    const Vec3 first = ViewerCameraPose(ViewerCamera::Trackside, car, rig, 0.02f).position;
    // Driving along +z, past the camera: it stays while the car is within reach.
    car.position = {0, 0, 30};
    EXPECT_EQ(ViewerCameraPose(ViewerCamera::Trackside, car, rig, 0.02f).position.z, first.z);
    car.position = {0, 0, 60};
    const Pose moved = ViewerCameraPose(ViewerCamera::Trackside, car, rig, 0.02f);
    EXPECT_GT(moved.position.z, 60);  // a new spot, ahead of the car
    EXPECT_TRUE(Sees(moved, car.position));
}

TEST(ReplayViewerCamera, NamesRoundTrip) {
    for (int v = 0; v < kViewerCameras; ++v)
        EXPECT_EQ(ViewerCameraNamed(ViewerCameraName(static_cast<ViewerCamera>(v))),
                  static_cast<ViewerCamera>(v));
    EXPECT_FALSE(ViewerCameraNamed("chase"));
}

// One recorded autopilot run of parking level 7, made once for the engine tests below.
const Recording& Recorded() {
    static const Recording r = [] {
        test::RunEnd end = test::PlayLevel(kModeParking, 6);
        EXPECT_TRUE(end.run);
        return end.run ? *end.run : Recording{};
    }();
    return r;
}

// A fresh engine watching the recorded run.
class WatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(Recorded().steps.empty());
        RegisterAllTypes();
        WireGame();
        Prefs::Install(nullptr);
        LevelServices::Reset();
        DriveInput::Reset();
        Random::InitState(12345);
        PlayerData::SetMode("Parking");
        engine_ = std::make_unique<Engine>(test::GameScenesConfig());
        engine_->SetHeadless(true);
        engine_->CreateObject("GameManager")->AddComponent<GameManager>();
        coins_ = PlayerData::GameCoins();
        ReplayViewer::SetSpeed(1);
        ReplayViewer::SetPaused(false);
        ReplayViewer::Watch(Recorded());
        Frames(2);
    }
    void TearDown() override {
        engine_.reset();
        DriveInput::Reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine_->Frame(1.0f / 60.0f);
    }
    static Pose CarPose() {
        CarController* car = CarController::FindPlayer();
        EXPECT_TRUE(car);
        return car ? Pose{car->transform().position(), car->transform().rotation()} : Pose{};
    }
    std::unique_ptr<Engine> engine_;
    int coins_ = 0;
};

TEST_F(WatchTest, SeekingLandsOnThePosePlayingThroughReaches) {
    ReplayDirector& d = ReplayDirector::Get();
    const int length = static_cast<int>(Recorded().steps.size());
    std::map<int, Pose> played;
    while (d.step() < length) {
        Frames(1);
        if (CarController::FindPlayer()) played[d.step()] = CarPose();
    }
    const double dt = Time::fixedDeltaTime();
    // Back from the end (a new start), on from there, back again, and to the first step.
    for (int target : {length / 2, length * 3 / 4, length / 4 + 1, 1}) {
        ASSERT_TRUE(ReplayViewer::Seek(*engine_, target * dt));
        EXPECT_EQ(d.step(), target);
        ASSERT_TRUE(played.count(d.step())) << d.step();
        EXPECT_TRUE(test::SamePose(CarPose(), played[d.step()])) << "step " << d.step();
    }
    EXPECT_TRUE(ReplayViewer::watching());
}

TEST_F(WatchTest, SpeedAndPauseSetHowFastTheRunGoes) {
    ReplayDirector& d = ReplayDirector::Get();
    Frames(6 * 60);  // past the level's opening
    struct Case {
        float speed;
        bool paused;
        int steps;  // in one second of real time at 50 steps a second
    } cases[] = {{0.25f, false, 12}, {0.5f, false, 25}, {1, false, 50},
                 {2, false, 100},    {4, false, 200},   {4, true, 0}};
    for (const Case& c : cases) {
        ReplayViewer::SetSpeed(c.speed);
        ReplayViewer::SetPaused(c.paused);
        const int before = d.step();
        Frames(60);
        EXPECT_NEAR(d.step() - before, c.steps, 1) << c.speed << (c.paused ? " paused" : "");
    }
    ReplayViewer::SetPaused(false);
}

TEST_F(WatchTest, AWatchedRunPaysNothingAndIsKeptNowhere) {
    std::optional<Recording> outcome;
    ReplayDirector::Get().onOutcome = [&](const Recording& r) { outcome = r; };
    ReplayViewer::SetSpeed(4);
    for (int f = 0; f < 8 * 60 * 60 && !outcome; ++f)
        Frames(1);
    Frames(4 * 60);
    ReplayDirector::Get().onOutcome = nullptr;
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->outcome, RunOutcome::Won);
    EXPECT_EQ(outcome->outcomeStep, Recorded().outcomeStep);
    EXPECT_EQ(PlayerData::GameCoins(), coins_);
}

}  // namespace
}  // namespace th
