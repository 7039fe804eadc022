// Every race level of the race scene is won by the race autopilot shifting inside its windows,
// against the opponent at each of its paces, and lost with late shifts.
#include <gtest/gtest.h>

#include "core/PlayerData.h"
#include "racing/RaceAutopilot.h"
#include "racing/RaceFixture.h"

namespace th::test {
namespace {

class RaceContentTest : public RaceTest {
protected:
    // Plays one race to its result panel; true when the player won.
    bool Race(int level, const std::string& style, float* seconds) {
        PlayerData::SetMode3Level(level);
        Prefs::Get().SetInt(key::RacingTutorial, 1);
        GameHandler& gh = Load();
        std::string why;
        EXPECT_TRUE(RaceAutopilot::Start(style, &why)) << why;
        int f = 0;
        for (; f < 90 * 60 && !gh.Refrence[1]->activeSelf(); ++f)
            Frames(1);
        EXPECT_TRUE(gh.Refrence[1]->activeSelf()) << "level " << level << " never finished";
        *seconds = f / 60.0f;
        return gh.ResultToShow[0]->activeSelf();
    }
};

TEST_F(RaceContentTest, PerfectShiftsWinEveryLevelAtEveryPace) {
    for (int level = 1; level <= 10; ++level) {
        // Races since the last loss 0..3 give the opponent 200, 200, 500 and its own top speed.
        PlayerData::SetRaceTries((level - 1) % 4);
        float t = 0;
        EXPECT_TRUE(Race(level, "perfect", &t)) << "level " << level;
        EXPECT_EQ(PlayerData::UnlockLevels3(), level);
    }
}

TEST_F(RaceContentTest, LateShiftsLoseTheFirstAndLastLevels) {
    for (int level : {1, 10}) {
        PlayerData::SetRaceTries(0);
        float t = 0;
        EXPECT_FALSE(Race(level, "late", &t)) << "level " << level;
        EXPECT_EQ(PlayerData::RaceTries(), 0);
    }
}

}  // namespace
}  // namespace th::test
