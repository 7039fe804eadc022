// The ghost: a level's best run drawn beside the player. It touches nothing (the player's run
// with a ghost in its way is the run without one, and the ghost driving through the goal wins
// nothing), and it sits where the recording says the car was.
#include <gtest/gtest.h>

#include <filesystem>

#include "ReplayFixture.h"
#include "level/UIManager.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "replay/ReplayGhost.h"

namespace th {
namespace {

using test::PlayLevel;

constexpr int kMode = kModeOffRoad, kLevel = 3;

float Distance(Vec3 a, Vec3 b) {
    return (a - b).Length();
}

class ReplayGhostTest : public ::testing::Test {
protected:
    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("ghost_test_" + std::to_string(::getpid()));
    void TearDown() override { std::filesystem::remove_all(dir_); }
};

// Runs frames until the player's run has begun (the ghost comes with it).
void UntilTheRunBegins(Engine& engine) {
    for (int i = 0; i < 600 && ReplayDirector::Get().step() == 0; ++i)
        engine.Frame(1.0f / 60.0f);
}

TEST_F(ReplayGhostTest, TheGhostTouchesNothingTheRunIsTheRunWithoutIt) {
    test::RunEnd first = PlayLevel(kMode, kLevel, {}, dir_.string(), [](Engine& engine) {
        UntilTheRunBegins(engine);
        EXPECT_EQ(ReplayGhost::Current(), nullptr);  // no best run yet
    });
    ASSERT_TRUE(first.run);
    ASSERT_EQ(first.run->outcome, RunOutcome::Won);

    // The kept best run is now the ghost, and it drives exactly where the player drives.
    bool raced = false;
    test::RunEnd second = PlayLevel(kMode, kLevel, {}, dir_.string(), [&](Engine& engine) {
        UntilTheRunBegins(engine);
        ReplayGhost* ghost = ReplayGhost::Current();
        ASSERT_NE(ghost, nullptr);
        raced = true;
        EXPECT_EQ(ghost->run.outcomeStep, first.run->outcomeStep);
        EXPECT_TRUE(ghost->gameObject()->GetComponentsInChildren<Collider>(true).empty());
        EXPECT_TRUE(ghost->gameObject()->GetComponentsInChildren<Rigidbody>(true).empty());
    });
    ASSERT_TRUE(raced);
    ASSERT_TRUE(second.run);
    EXPECT_EQ(second.run->outcome, RunOutcome::Won);
    EXPECT_EQ(second.run->outcomeStep, first.run->outcomeStep);
    EXPECT_TRUE(test::SamePose(second.run->finalPose, first.run->finalPose));
    EXPECT_EQ(second.run->steps, first.run->steps);
    EXPECT_EQ(second.coins, first.coins);
}

TEST_F(ReplayGhostTest, AGhostThroughTheGoalWinsNothingAndSitsOnItsTrack) {
    test::RunEnd won = PlayLevel(kMode, kLevel);
    ASSERT_TRUE(won.run);
    ASSERT_EQ(won.run->outcome, RunOutcome::Won);
    const Recording& run = *won.run;

    // The player stands still while the ghost drives the whole way to the goal and beyond.
    ReplayGhost::Race(run);
    bool finished = false;
    PlayLevel(kMode, kLevel, {}, "", [&](Engine& engine) {
        UntilTheRunBegins(engine);
        ReplayGhost* ghost = ReplayGhost::Current();
        ASSERT_NE(ghost, nullptr);
        ReplayDirector& director = ReplayDirector::Get();
        int onSample = 0;
        while (director.step() < static_cast<int>(run.outcomeStep) + 100) {
            engine.Frame(1.0f / 60.0f);
            const int step = director.step();
            const Vec3 at = ghost->transform().position();
            EXPECT_LT(Distance(at, ReplayGhost::PoseAt(run, step).position), 1e-3f);
            if (step % Recording::kPoseEvery == 0 && step < static_cast<int>(run.outcomeStep)) {
                ++onSample;
                EXPECT_LT(
                    Distance(at,
                             run.poses[static_cast<size_t>(step) / Recording::kPoseEvery].position),
                    1e-3f)
                    << "step " << step;
            }
        }
        EXPECT_GT(onSample, 5);
        EXPECT_LT(Distance(ghost->transform().position(), run.finalPose.position), 1e-3f);
        UIManager* ui = UIManager::instance.get();
        ASSERT_NE(ui, nullptr);
        EXPECT_FALSE(ui->LevelOver() && !ui->Fail) << "the ghost's drive won the level";
        finished = true;
        ui->Failed();  // ends the player's run here
    });
    EXPECT_TRUE(finished);
}

// On the track's samples the pose is the sample; between them it stays between its neighbours;
// from the outcome on it is the final pose.
TEST(ReplayGhostPoseTest, FollowsTheTrackAndEndsAtTheFinalPose) {
    Recording r;
    r.outcomeStep = 90;
    r.poses = {{{0, 0, 0}, Quat::Identity()},
               {{10, 0, 0}, Quat::Identity()},
               {{20, 0, 5}, Quat::Euler({0, 90, 0})},
               {{25, 0, 15}, Quat::Euler({0, 90, 0})}};
    r.finalPose = {{26, 0, 20}, Quat::Euler({0, 120, 0})};
    for (size_t k = 0; k < r.poses.size(); ++k) {
        Pose p = ReplayGhost::PoseAt(r, static_cast<double>(k * Recording::kPoseEvery));
        EXPECT_TRUE(test::SamePose(p, r.poses[k])) << k;
    }
    const Pose mid = ReplayGhost::PoseAt(r, 12.5);
    EXPECT_GT(mid.position.x, 0.0f);
    EXPECT_LT(mid.position.x, 10.0f);
    const Pose tail = ReplayGhost::PoseAt(r, 85);  // after the last sample, towards the end
    EXPECT_GT(tail.position.z, 15.0f);
    EXPECT_LT(tail.position.z, 20.0f);
    for (double s : {90.0, 91.0, 5000.0})
        EXPECT_TRUE(test::SamePose(ReplayGhost::PoseAt(r, s), r.finalPose)) << s;
}

TEST(ReplayGhostPoseTest, SaysTheDifferenceSigned) {
    const std::pair<float, const char*> cases[] = {
        {1.25f, "+1.25 s"}, {-0.4f, "-0.40 s"}, {0.0f, "+0.00 s"}, {12.0f, "+12.00 s"}};
    for (const auto& [s, text] : cases)
        EXPECT_EQ(ReplayGhost::Difference(s), text);
}

}  // namespace
}  // namespace th
