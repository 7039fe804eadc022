// The level's voice lines as the gameplay scene ships them: numbered clips on one source, every
// request traced, overlapping requests all played, numbers past the table silent, and the race's
// gear change sharing line 4 with the result stars.
#include <gtest/gtest.h>

#include "SoundFixture.h"
#include "audio/PlayContSound.h"
#include "audio/VoiceDialogs.h"

namespace th {
namespace {

using test::SoundTest;

// Opens the level, then notes how many one-shots the voice source already holds and empties the
// trace list. Each test therefore sees only its own requests: Played() gives the clips that
// reached the source, traced the requests that were logged.
class VoiceLinesTest : public SoundTest {
protected:
    void SetUp() override {
        // The sink holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture's members are destroyed.
        Trace::SetSink([this](const std::string& ch, const std::string& t) {
            if (ch == "audio") traced.push_back(t);
        });
        engine.CreateObject("GameManager")->AddComponent<GameManager>();
        gm = engine.FindObjectOfType<GameManager>();
        OpenLevel();
        voice = VoiceDialogs::Instance.get();
        ASSERT_TRUE(voice && voice->_Source);
        // Twelve clips make 0 to 11 the valid numbers; the out-of-range cases below depend on this
        // size.
        ASSERT_EQ(voice->_Clips.size(), 12u);
        before = voice->_Source->oneShots().size();
        traced.clear();
    }
    void TearDown() override { Trace::SetSink(nullptr); }
    std::vector<std::string> Played() const {
        auto& all = voice->_Source->oneShots();
        // Copies the tail that starts at the noted count, so the result doesn't change when more
        // lines play.
        return {all.begin() + static_cast<long>(before), all.end()};
    }
    VoiceDialogs* voice = nullptr;
    size_t before = 0;
    std::vector<std::string> traced;
};

// The second request must neither cut off nor replace the first, and both lists keep the order of
// the calls.
TEST_F(VoiceLinesTest, TwoLinesInOneFrameBothPlay) {
    voice->PlayVoiceDialog(9);
    voice->PlayVoiceDialog(11);
    EXPECT_EQ(Played(), (std::vector<std::string>{"voice09", "voice11"}));
    EXPECT_EQ(traced, (std::vector<std::string>{"voice 9", "voice 11"}));
}

class OutsideTheTable : public VoiceLinesTest, public ::testing::WithParamInterface<int> {};

TEST_P(OutsideTheTable, PlaysNothingButIsTraced) {
    voice->PlayVoiceDialog(GetParam());
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(traced, std::vector<std::string>{"voice " + std::to_string(GetParam())});
}

// One below the table, the first number past its end and one far beyond it.
INSTANTIATE_TEST_SUITE_P(Cases, OutsideTheTable, ::testing::Values(-1, 12, 1000));

TEST_F(VoiceLinesTest, GearChangePlaysTheStarLine) {
    voice->PlayGearChange();
    voice->PlayVoiceDialog(4);
    auto played = Played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0], "voice04");
    EXPECT_EQ(played[0], played[1]);
    EXPECT_EQ(traced, (std::vector<std::string>{"voice 4", "voice 4"}));
}

TEST_F(VoiceLinesTest, AnimationEventsPlayThroughTheCurrentPlayer) {
    // The relay is given no voice player, so its calls have to find the level's current one by
    // themselves.
    auto* relay = engine.CreateObject("Animated")->AddComponent<PlayContSound>();
    relay->CountSound(8);
    relay->StartSound(3);
    EXPECT_EQ(Played(), (std::vector<std::string>{"voice08", "voice03"}));
}

TEST_F(VoiceLinesTest, ResultMusicStartsAndStops) {
    // Music has a source of its own, which SetUp doesn't check.
    ASSERT_TRUE(voice->_MusicSource);
    EXPECT_FALSE(voice->_MusicSource->isPlaying());
    voice->PlayMusic();
    EXPECT_TRUE(voice->_MusicSource->isPlaying());
    voice->StopMusic();
    EXPECT_FALSE(voice->_MusicSource->isPlaying());
}

}  // namespace
}  // namespace th
