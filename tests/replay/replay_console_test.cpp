// The console's replay commands on the real binary: a run saved with `replay save` plays back in
// another data folder with `replay play`, ending as it did and paying as it did; a recording of
// other content is a script error.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/RunGame.h"

namespace th {
namespace {

using test::RunGame;
using test::TempDir;

std::string StepLine(const test::RunResult& r, const std::string& word) {
    for (const std::string& l : r.lines)
        if (l.rfind("replay: " + word, 0) == 0) return l.substr(8 + word.size());
    return "";
}

TEST(ReplayConsoleTest, ASavedRunPlaysBackElsewhereAndAnAlteredOneIsRefused) {
    TempDir first("replay_rec"), second("replay_play");
    const std::string file = first.str() + "/run.rpl";
    test::RunResult rec = RunGame(
        "set GameManager.ModeSelected 0\n"
        "set GameManager.LevelSelected 0\n"
        "scene New Scene\n"
        "wait 5.2\n"
        "autopilot goal\n"
        "wait 30\n"
        "get PlayerData.GameCoins\n"
        "replay save " +
            file + "\n",
        first.str());
    ASSERT_EQ(rec.status, 0) << rec.output;
    const std::string recorded = StepLine(rec, "recorded ");
    ASSERT_EQ(recorded.rfind("won at step ", 0), 0u) << rec.output;
    ASSERT_TRUE(rec.Has("PlayerData.GameCoins = 500")) << rec.output;

    test::RunResult play = RunGame("replay play " + file +
                                       "\n"
                                       "wait 40\n"
                                       "get PlayerData.GameCoins\n"
                                       "get UIManager.Panels[2].active\n",
                                   second.str());
    ASSERT_EQ(play.status, 0) << play.output;
    EXPECT_EQ(StepLine(play, "played "), recorded) << play.output;
    EXPECT_TRUE(play.Has("PlayerData.GameCoins = 500")) << play.output;
    EXPECT_TRUE(play.Has("UIManager.Panels[2].active = true")) << play.output;

    // One bit of the content hash (bytes 6 to 13) changed.
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 14u);
    bytes[7] = static_cast<char>(bytes[7] ^ 1);
    const std::string altered = second.str() + "/altered.rpl";
    std::ofstream(altered, std::ios::binary) << bytes;
    test::RunResult refused =
        RunGame("replay play " + altered + "\nget Scene.name\n", second.str());
    EXPECT_EQ(refused.status, 2) << refused.output;
    EXPECT_NE(refused.output.find("error: 1: replay refused: recorded with other game content"),
              std::string::npos)
        << refused.output;
    EXPECT_FALSE(refused.Has("replay: playing mode 0 level 1")) << refused.output;
}

}  // namespace
}  // namespace th
