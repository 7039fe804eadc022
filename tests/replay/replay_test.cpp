// A run recorded on one engine plays back on a fresh one to the same end: the same outcome at
// the same step, the car at the same pose bit for bit, the same payout. Recordings this game
// cannot play (another level, other content, another format, a damaged file) are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "ReplayFixture.h"
#include "replay/Recording.h"

namespace th {
namespace {

using test::PlayLevel;

// One level to record and play back. The level counts from 0 while the name counts from 1, so
// parking_7 holds level 6.
struct Case {
    const char* name;
    int mode;
    int level;  // from 0
};

// GoogleTest finds this overload by argument type and prints the name in failure messages, where
// it would otherwise dump the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const Case kCases[] = {
    {"parking_7", kModeParking, 6},
    {"offroad_4", kModeOffRoad, 3},
    {"timed_10", kModeTimeParking, 9},
};

class ReplayRunTest : public ::testing::TestWithParam<Case> {};

TEST_P(ReplayRunTest, PlaysBackOnAFreshEngineToTheSameEnd) {
    const Case& c = GetParam();
    test::RunEnd recorded = PlayLevel(c.mode, c.level);
    // The run is empty if no outcome came within PlayLevel's limit of 8 * 60 * 60 frames, eight
    // minutes at 60 a second, so this must hold before it is dereferenced.
    ASSERT_TRUE(recorded.run);
    ASSERT_EQ(recorded.run->outcome, RunOutcome::Won);
    EXPECT_GT(recorded.coins, 0);

    // Through the file, as the console would hand it over.
    std::string why;
    std::optional<Recording> file = ReplayDirector::Open(recorded.run->Encode(), &why);
    ASSERT_TRUE(file) << why;
    // With a recording, PlayLevel does not select the mode and level it is given; the director
    // sets them up from the recording. The mode and level checks below therefore test what the
    // file carried.
    test::RunEnd played = PlayLevel(c.mode, c.level, file);
    ASSERT_TRUE(played.run);
    EXPECT_EQ(played.run->mode, c.mode);
    EXPECT_EQ(played.run->level, c.level);
    EXPECT_EQ(played.run->outcome, RunOutcome::Won);
    EXPECT_EQ(played.run->outcomeStep, recorded.run->outcomeStep);
    EXPECT_TRUE(test::SamePose(played.run->finalPose, recorded.run->finalPose));
    EXPECT_EQ(played.coins, recorded.coins);
    // The director records the playback as well, so equal steps show that the same input was
    // applied at each step, not just that the end matched.
    EXPECT_EQ(played.run->steps, recorded.run->steps);
}

INSTANTIATE_TEST_SUITE_P(Levels, ReplayRunTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return i.param.name; });

// A small recording of every kind of step: pedals held, changed, released, the handbrake and
// both shift presses.
Recording Sample() {
    Recording r;
    // The hash of the real content directory lets ReplayDirector::Open accept the unaltered
    // sample, which the refusal test relies on.
    r.contentHash = ContentHash(TRAILHEAD_CONTENT_DIR);
    r.mode = kModeParking;
    r.level = 2;
    r.vehicle = 1;
    r.modeWord = "Parking";
    r.upgrades[1] = 3;
    r.outcome = RunOutcome::Won;
    r.outcomeStep = 5;
    r.finalPose = {{1.5f, 0.25f, -3}, Quat::Euler(0, 30, 0)};
    // Five entries, matching outcomeStep; each differs from the one before it, so none is the
    // unchanged step whose size is measured separately.
    r.steps = {{0, 0, 0},
               {1, 0, 0},
               {1, -0.5f, DriveStep::kHandbrake},
               {1, -0.5f, DriveStep::kShiftUp},
               {-1, 0.25f, DriveStep::kShiftDown}};
    r.poses = {{{0, 0, 0}, Quat::Identity()}};
    return r;
}

TEST(RecordingTest, ComesBackFromItsFileAsItWent) {
    const Recording r = Sample();
    std::string why;
    std::optional<Recording> back = Recording::Decode(r.Encode(), &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->steps, r.steps);
    EXPECT_EQ(back->contentHash, r.contentHash);
    EXPECT_EQ(back->modeWord, "Parking");
    EXPECT_EQ(back->upgrades[1], 3);
    EXPECT_EQ(back->outcomeStep, 5u);
    EXPECT_TRUE(test::SamePose(back->finalPose, r.finalPose));
    ASSERT_EQ(back->poses.size(), 1u);
    // An unchanged step takes one byte.
    Recording held = r;
    // The copy repeats the last step exactly, shift press included, so the one extra byte is the
    // whole cost of a repeated step.
    held.steps.push_back(held.steps.back());
    EXPECT_EQ(held.Encode().size(), r.Encode().size() + 1);
}

TEST(RecordingTest, WhatIsNotAWholeRecordingIsRefused) {
    const std::string good = Sample().Encode();
    struct Bad {
        const char* what;
        std::string bytes;
        const char* why;
    };
    // Each entry damages the good bytes in one way. The second replaces the first four bytes and
    // keeps the length; the 12-byte cut ends inside the content hash at bytes 6 to 13.
    const Bad kBad[] = {
        {"empty", "", "not a replay file"},
        {"another file", "PNG\x89" + good.substr(4), "not a replay file"},
        {"cut in the header", good.substr(0, 12), "cut short"},
        {"cut in the steps", good.substr(0, good.size() - 21), "cut short"},
        {"bytes past the end", good + "x", "past its end"},
    };
    for (const Bad& b : kBad) {
        std::string why;
        EXPECT_FALSE(Recording::Decode(b.bytes, &why)) << b.what;
        EXPECT_NE(why.find(b.why), std::string::npos) << b.what << ": " << why;
    }
}

TEST(RecordingTest, TheGameRefusesWhatItCannotPlay) {
    Engine engine(test::GameScenesConfig());
    {
        struct Refused {
            const char* what;
            void (*alter)(Recording&);
            const char* why;
        };
        // Each entry changes one field before encoding, so the bytes still form a whole file.
        // Levels count from 0 inside and from 1 in the message, hence 999 is reported as level
        // 1000.
        const Refused kRefused[] = {
            {"other content", [](Recording& r) { r.contentHash ^= 1; }, "other game content"},
            {"another format", [](Recording& r) { r.version = 1; },
             "replay format 1, this game reads 2"},
            {"a level the mode lacks", [](Recording& r) { r.level = 999; }, "level 1000"},
            {"an unknown mode", [](Recording& r) { r.mode = 42; }, "mode 42"},
        };
        std::string why;
        // The unaltered sample must open first; otherwise the refusals below could come from
        // something other than the changed field.
        EXPECT_TRUE(ReplayDirector::Open(Sample().Encode(), &why)) << why;
        for (const Refused& c : kRefused) {
            Recording r = Sample();
            c.alter(r);
            // The reason string is shared between cases, but the expected texts differ, so one
            // left over from the previous case would fail the next check.
            EXPECT_FALSE(ReplayDirector::Open(r.Encode(), &why)) << c.what;
            EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
        }
    }
}

}  // namespace
}  // namespace th
