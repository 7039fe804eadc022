// The console's replay commands on the real binary: a run saved with `replay save` plays back in
// another data folder with `replay play`, ending as it did and paying as it did; a recording of
// other content is a script error.
#include <gtest/gtest.h>

#include "ReplayConsole.h"
#include "support/RunGame.h"

namespace th {
namespace {

using test::RunGame;
using test::TempDir;

using test::StepLine;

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
    const std::string altered = second.str() + "/altered.rpl";
    ASSERT_TRUE(test::WriteWithAlteredHash(file, altered));
    test::RunResult refused =
        RunGame("replay play " + altered + "\nget Scene.name\n", second.str());
    EXPECT_EQ(refused.status, 2) << refused.output;
    EXPECT_NE(refused.output.find("error: 1: replay refused: recorded with other game content"),
              std::string::npos)
        << refused.output;
    EXPECT_FALSE(refused.Has("replay: playing mode 0 level 1")) << refused.output;
}

// `replay ghost` races a saved run on its level: the same drive again finishes level with the
// ghost, the difference on the screen; a recording of other content is refused as a script error.
TEST(ReplayConsoleTest, AGhostRaceSaysTheDifferenceAndARefusedGhostIsAnError) {
    TempDir dir("replay_ghost");
    const std::string file = dir.str() + "/timed.rpl";
    test::RunResult rec = RunGame(
        "set GameManager.ModeSelected 4\n"
        "set GameManager.LevelSelected 0\n"
        "scene New Scene\n"
        "wait 5.2\n"
        "autopilot goal\n"
        "wait 40\n"
        "replay save " +
            file + "\n",
        dir.str());
    ASSERT_EQ(rec.status, 0) << rec.output;
    ASSERT_EQ(StepLine(rec, "recorded ").rfind("won at step ", 0), 0u) << rec.output;

    TempDir other("replay_ghost_race");
    test::RunResult race = RunGame("replay ghost " + file +
                                       "\n"
                                       "expect GameManager.ModeSelected == 4\n"
                                       "wait 5.2\n"
                                       "autopilot goal\n"
                                       "wait 40\n"
                                       "get ReplayGhost.label.text\n"
                                       "get ReplayGhost.label.gameObject.active\n",
                                   other.str());
    ASSERT_EQ(race.status, 0) << race.output;
    EXPECT_FALSE(StepLine(race, "ghost of step ").empty()) << race.output;
    // The same drive, started a frame later: level with the ghost to a few steps.
    std::string said = StepLine(race, "ghost +");
    said = said.empty() ? "-" + StepLine(race, "ghost -") : "+" + said;
    EXPECT_TRUE(said == "+0.00 s" || said == "+0.02 s" || said == "-0.02 s") << race.output;
    EXPECT_TRUE(race.Has("ReplayGhost.label.text = " + said)) << race.output;
    EXPECT_TRUE(race.Has("ReplayGhost.label.gameObject.active = true")) << race.output;

    const std::string altered = other.str() + "/altered.rpl";
    ASSERT_TRUE(test::WriteWithAlteredHash(file, altered));
    test::RunResult refused = RunGame("replay ghost " + altered + "\n", other.str());
    EXPECT_EQ(refused.status, 2) << refused.output;
    EXPECT_NE(refused.output.find("error: 1: replay refused: recorded with other game content"),
              std::string::npos)
        << refused.output;
}

// "Show Me" is offered from the second failure of a level; it costs its price, the autopilot's
// drive reaches the goal without paying, and the level loads again for the player's retry.
TEST(ReplayConsoleTest, ShowMeComesAfterTheSecondFailureAndDrivesToTheGoal) {
    TempDir dir("show_me");
    test::RunResult r = RunGame(
        "set GameManager.ModeSelected 0\n"
        "set GameManager.LevelSelected 0\n"
        "scene New Scene\n"
        "set PlayerData.GameCoins 500\n"
        "wait 5.5\n"
        "call UIManager.Failed\n"
        "frames 3\n"
        "expect ShowMe.button.active == false\n"
        "call ShowMe.Press\n"
        "expect PlayerData.GameCoins == 500\n"
        "call UIManager.btnRestart\n"
        "wait 6\n"
        "call UIManager.Failed\n"
        "frames 3\n"
        "expect ShowMe.button.active == true\n"
        "call ShowMe.Press\n"
        "wait 45\n"
        "expect PlayerData.GameCoins == 400\n"
        "expect UIManager.demonstration == false\n"
        "expect PlayerData.UnlockLevels1 == 0\n"
        "expect UIManager.Panels[3].active == false\n"
        "expect UIManager.Panels[2].active == false\n",
        dir.str());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(r.Has("replay: show me")) << r.output;
    bool reached = false;
    for (const std::string& l : r.lines)
        reached = reached || l.rfind("replay: show me won at step ", 0) == 0;
    EXPECT_TRUE(reached) << r.output;
    // Turned off in the settings, it is never offered.
    test::RunResult off = RunGame(
        "store set ShowMe int 0\n"
        "set GameManager.ModeSelected 0\n"
        "set GameManager.LevelSelected 0\n"
        "scene New Scene\n"
        "wait 5.5\n"
        "call UIManager.Failed\n"
        "frames 3\n"
        "call UIManager.btnRestart\n"
        "wait 6\n"
        "call UIManager.Failed\n"
        "frames 3\n"
        "expect ShowMe.button.active == false\n",
        dir.str());
    EXPECT_EQ(off.status, 0) << off.output;
}

// The settings panel's switch turns the offer off: after two failures no "Show Me".
TEST(ReplayConsoleTest, TheSettingsSwitchTurnsShowMeOff) {
    TempDir dir("show_me_switch");
    test::RunResult r = RunGame(
        "scene MainMenu\n"
        "wait 1\n"
        "call MenuHandler.EnableRefrence 2\n"
        "frames 2\n"
        "click Menu Canvas/Panels/Settings/Show Me Switch\n"
        "frames 1\n"
        "store get ShowMe\n"
        "set GameManager.ModeSelected 0\n"
        "set GameManager.LevelSelected 0\n"
        "scene New Scene\n"
        "wait 5.5\n"
        "call UIManager.Failed\n"
        "frames 3\n"
        "call UIManager.btnRestart\n"
        "wait 6\n"
        "call UIManager.Failed\n"
        "frames 3\n"
        "expect ShowMe.button.active == false\n",
        dir.str());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(r.Has("store ShowMe = 0")) << r.output;
}

}  // namespace
}  // namespace th
