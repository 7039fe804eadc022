// The drag race in the window: its clock reads the time since the launch, minutes and
// zero-padded seconds, never a negative figure; Escape (the phone's back key) pauses it under
// the pause panel, where time stands still and the clock with it, and Escape again resumes; the
// pause panel's RESTART runs the same race again from the line.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/RunGame.h"

namespace th {
namespace {

using test::TempDir;

TEST(WindowRaceTest, TheClockCountsFromTheLaunchAndEscapePausesTheRace) {
    TempDir dir("window_race");
    std::string script =
        "draw every 6\n"
        "ads fill off\n"
        "store set RacingTutorial int 1\n"
        "store set Mode3Level int 2\n"
        "scene 4\n"
        "autopilot race perfect\n"
        "wait 4\n"
        "get CountDown.TimerText.text\n"  // the countdown: the clock has not started
        "wait 2.6\n";
    for (int k = 0; k < 8; ++k)
        script += "get CountDown.TimerText.text\nwait 0.6\n";
    script +=
        "key press escape\n"
        "expect GameHandler.pausePanel.active == true\n"
        "expect Time.timeScale == 0\n"
        "get CountDown.TimerText.text\n"
        "wait 1\n"
        "get CountDown.TimerText.text\n"
        "key press escape\n"
        "expect GameHandler.pausePanel.active == false\n"
        "expect Time.timeScale == 1\n"
        "wait 0.5\n"
        "key press escape\n"
        "expect GameHandler.pausePanel.active == true\n"
        "click Race Canvas/Pause Panel/Restart\n"
        "wait 1\n"
        "expect Time.timeScale == 1\n"
        "expect GameHandler.isGameStart == false\n"
        "expect Mode3Level == 2\n";
    auto r = test::RunInWindow(script, dir.str(), "480x270", "--no-sound");
    if (test::NoWindow(r)) TH_SKIP_WITHOUT_WINDOW(r.output);
    ASSERT_EQ(r.status, 0) << r.output;

    std::vector<std::string> clock;
    const std::string prefix = "CountDown.TimerText.text = ";
    for (const std::string& l : r.lines)
        if (l.rfind(prefix, 0) == 0) clock.push_back(l.substr(prefix.size()));
    ASSERT_EQ(clock.size(), 11u) << r.output;
    EXPECT_EQ(clock[0], "0:00.00") << "before the launch";
    const std::regex format(R"(\d+:[0-5]\d\.\d\d)");
    double last = -1;
    for (size_t k = 1; k < 9; ++k) {
        SCOPED_TRACE(clock[k]);
        ASSERT_TRUE(std::regex_match(clock[k], format));
        double t = std::stod(clock[k].substr(0, clock[k].find(':'))) * 60 +
                   std::stod(clock[k].substr(clock[k].find(':') + 1));
        EXPECT_GT(t, last);
        if (k == 1) {
            EXPECT_LT(t, 1.5) << "counted from the launch, not from the scene's start";
            EXPECT_EQ(clock[k].substr(0, 3), "0:0") << "the seconds are zero-padded";
        }
        last = t;
    }
    EXPECT_EQ(clock[9], clock[10]) << "the clock stands still while the race is paused";
}

}  // namespace
}  // namespace th
