// A city route among the traffic and a drag race, recorded on one engine, play back on a fresh
// one whose random state differs: the recording carries the state the run's scene was built
// with and every press that changed the run, so the end is the same bit for bit.
#include <gtest/gtest.h>

#include "ReplayFixture.h"
#include "keys/SavedKeys.h"
#include "platform/engine/Time.h"
#include "racing/GameHandler.h"
#include "racing/RaceAutopilot.h"

namespace th {
namespace {

using test::PlayLevel;

TEST(ReplayCityTest, ALawfulRouteAmongTheTrafficPlaysBackToTheSameEnd) {
    test::RunEnd recorded = PlayLevel(kModeCity, 1);
    ASSERT_TRUE(recorded.run);
    ASSERT_EQ(recorded.run->outcome, RunOutcome::Won);
    EXPECT_EQ(recorded.fines, 0);
    EXPECT_GT(recorded.bonus, 0);

    std::string why;
    std::optional<Recording> file = ReplayDirector::Open(recorded.run->Encode(), &why);
    ASSERT_TRUE(file) << why;
    test::RunEnd played = PlayLevel(
        kModeCity, 1, file, "", [](Engine&) {}, 777);
    ASSERT_TRUE(played.run);
    EXPECT_EQ(played.run->seed, recorded.run->seed);
    EXPECT_EQ(played.run->outcome, RunOutcome::Won);
    EXPECT_EQ(played.run->outcomeStep, recorded.run->outcomeStep);
    EXPECT_TRUE(test::SamePose(played.run->finalPose, recorded.run->finalPose));
    EXPECT_EQ(played.fines, recorded.fines);
    EXPECT_EQ(played.bonus, recorded.bonus);
    EXPECT_EQ(played.coins, recorded.coins);
    EXPECT_EQ(played.run->steps, recorded.run->steps);
}

// How a race ended: its recording, the race clock at the result and the coins paid.
struct RaceEnd {
    std::optional<Recording> run;
    float seconds = -1;
    int coins = 0;
};

// One drag race on level 3 from a fresh engine: the race autopilot shifts it, or a recording
// plays it.
RaceEnd PlayRace(const std::optional<Recording>& recording, std::uint32_t randomState) {
    RegisterAllTypes();
    WireGame();
    Prefs::Install(nullptr);
    DriveInput::Reset();
    Random::InitState(randomState);
    Prefs::Get().SetInt(key::RacingTutorial, 1);
    PlayerData::SetMode3Level(3);
    PlayerData::SetRaceTries(2);
    RaceEnd end;
    ReplayDirector::Get().onOutcome = [&](const Recording& r) {
        end.run = r;
        if (GameHandler* gh = GameHandler::Instance()) end.seconds = Time::time() - gh->launchTime;
    };
    {
        Engine engine(test::GameScenesConfig());
        engine.SetHeadless(true);
        if (recording) {
            // The saved game moved on since: the recording sets the race up as it was.
            PlayerData::SetMode3Level(7);
            PlayerData::SetRaceTries(0);
            ReplayDirector::Get().Play(*recording);
        } else {
            engine.LoadScene("Race");
        }
        for (int f = 0; f < 2; ++f)
            engine.Frame(1.0f / 60.0f);
        if (!recording) {
            std::string why;
            EXPECT_TRUE(RaceAutopilot::Start("perfect", &why)) << why;
        }
        GameHandler* gh = GameHandler::Instance();
        for (int f = 0; f < 90 * 60 && gh && !gh->Refrence[1]->activeSelf(); ++f)
            engine.Frame(1.0f / 60.0f);
        end.coins = PlayerData::GameCoins();
        Time::SetTimeScale(1);
    }
    ReplayDirector::Get().onOutcome = nullptr;
    DriveInput::Reset();
    return end;
}

TEST(ReplayRaceTest, ARacePlaysBackToTheSameResultAndTime) {
    RaceEnd recorded = PlayRace(std::nullopt, 7);
    ASSERT_TRUE(recorded.run);
    ASSERT_EQ(recorded.run->outcome, RunOutcome::Won);
    EXPECT_EQ(recorded.run->mode, kRaceEntry);
    EXPECT_EQ(recorded.run->level, 2);
    EXPECT_EQ(recorded.run->opponentPace, 2);
    EXPECT_GT(recorded.seconds, 0);
    // The shifts were pressed on the race's button and recorded at their steps.
    int shifts = 0;
    for (const DriveStep& s : recorded.run->steps)
        shifts += (s.buttons & DriveStep::kShiftUp) != 0;
    EXPECT_GE(shifts, 3);

    std::string why;
    std::optional<Recording> file = ReplayDirector::Open(recorded.run->Encode(), &why);
    ASSERT_TRUE(file) << why;
    EXPECT_EQ(file->opponent, recorded.run->opponent);
    EXPECT_EQ(file->topSpeed, recorded.run->topSpeed);
    RaceEnd played = PlayRace(file, 99);
    ASSERT_TRUE(played.run);
    EXPECT_EQ(played.run->outcome, RunOutcome::Won);
    EXPECT_EQ(played.run->level, 2);
    EXPECT_EQ(played.run->opponent, recorded.run->opponent);
    EXPECT_EQ(played.run->outcomeStep, recorded.run->outcomeStep);
    EXPECT_EQ(played.seconds, recorded.seconds);
    EXPECT_TRUE(test::SamePose(played.run->finalPose, recorded.run->finalPose));
    EXPECT_EQ(played.run->steps, recorded.run->steps);
    EXPECT_EQ(played.coins, recorded.coins);
}

}  // namespace
}  // namespace th
