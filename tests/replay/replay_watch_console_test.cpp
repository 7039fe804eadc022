// Watching on the real binary: the level-complete panel's REPLAY watches the run just finished,
// which ends as it did without paying, under the viewer's overlay; the console's `replay watch`
// refuses a file of other content as `replay play` does, and the viewer's controls are errors
// while nothing is watched.
#include <gtest/gtest.h>

#include "ReplayConsole.h"
#include "support/RunGame.h"

namespace th {
namespace {

using test::RunGame;
using test::TempDir;

using test::StepLine;

TEST(ReplayWatchConsoleTest, TheResultPanelsReplayWatchesTheRunWithoutPaying) {
    TempDir dir("replay_watch");
    const std::string file = dir.str() + "/run.rpl";
    test::RunResult r = RunGame(
        "set GameManager.ModeSelected 0\n"
        "set GameManager.LevelSelected 0\n"
        "scene New Scene\n"
        "wait 5.2\n"
        "autopilot goal\n"
        "wait 30\n"
        "expect PlayerData.GameCoins == 500\n"
        "replay save " +
            file +
            "\n"
            "call ReplayViewer.WatchLast\n"
            "frames 3\n"
            "expect ReplayViewer.overlay.active == true\n"
            "replay speed 4\n"
            "replay camera orbit\n"
            "wait 10\n"
            "expect PlayerData.GameCoins == 500\n"
            "expect UIManager.Panels[2].active == false\n"
            "replay seek 2\n"
            "expect ReplayViewer.overlay.active == true\n",
        dir.str());
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string recorded = StepLine(r, "recorded ");
    ASSERT_EQ(recorded.rfind("won at step ", 0), 0u) << r.output;
    EXPECT_EQ(StepLine(r, "watched "), recorded) << r.output;
    EXPECT_TRUE(r.Has("replay: watching")) << r.output;

    const std::string altered = dir.str() + "/altered.rpl";
    ASSERT_TRUE(test::WriteWithAlteredHash(file, altered));
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"replay watch ALTERED\n", "error: 1: replay refused: recorded with other game content"},
        {"replay seek 3\n", "error: 1: no replay is being watched"},
        {"replay watch FILE\nframes 2\nreplay speed fast\n",
         "error: 3: replay speed needs a number, not 'fast'"},
        {"replay watch FILE\nframes 2\nreplay camera chase\n",
         "error: 3: replay camera follow|orbit|right|left|top|trackside"},
    };
    for (const Case& c : cases) {
        std::string script = c.script;
        for (auto [word, path] : {std::pair{"ALTERED", altered}, std::pair{"FILE", file}})
            if (auto at = script.find(word); at != std::string::npos)
                script.replace(at, std::string(word).size(), path);
        test::RunResult bad = RunGame(script, dir.str());
        EXPECT_EQ(bad.status, 2) << c.script << bad.output;
        EXPECT_NE(bad.output.find(c.error), std::string::npos) << bad.output;
    }
}

}  // namespace
}  // namespace th
