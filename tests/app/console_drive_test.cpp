// Driving input reaches the player's vehicle only while the level runs: the console's `drive`
// held through the start delay, a pause, a failure and a win, and a level's outcome fixed once
// it is reached.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "support/RunGame.h"
#include "support/TestNames.h"

namespace th {
namespace {

using test::RunGame;
using test::TempDir;

struct GateCase {
    const char* what;
    const char* script;   // after the level has loaded
    int completedEvents;  // "is Completed" lines sent
};

// Throttle held in each situation leaves the vehicle standing (below 1 km/h); where the level
// runs again, the same input drives it.
const GateCase kGateCases[] = {
    {"start delay of the timed mode",
     "drive 1 0\n"
     "wait 4\n"
     "expect UIManager.Panels[0].active == false\n"
     "expect CarController.speed < 1\n"
     "wait 2.5\n"
     "expect UIManager.Panels[0].active == true\n"
     "expect CarController.speed > 3\n",
     0},
    {"paused",
     "wait 5.5\n"
     "call UIManager.btnPause\n"
     "drive 1 0\n"
     "wait 3\n"
     "expect CarController.speed < 1\n"
     "call UIManager.btnResume\n"
     "wait 2\n"
     "expect CarController.speed > 3\n",
     0},
    {"failed, then completed",
     "wait 5.5\n"
     "call UIManager.Failed\n"
     "drive 1 0\n"
     "wait 3\n"
     "expect CarController.speed < 1\n"
     "call UIManager.Completed\n"
     "expect UIManager.Panels[3].active == true\n"
     "expect UIManager.Panels[2].active == false\n"
     "expect PlayerData.GameCoins == 0\n"
     "expect PlayerData.UnlockLevels1 == 0\n",
     0},
    {"won, then failed and completed again",
     "wait 5.5\n"
     // Analytics start on a worker thread; events sent before they are up are dropped, and
     // game time here runs far ahead of real time.
     "sleep 1\n"
     "call UIManager.Completed\n"
     "drive 1 0\n"
     "wait 3\n"
     "expect CarController.speed < 1\n"
     "call UIManager.Failed\n"
     "call UIManager.Completed\n"
     "expect UIManager.Fail == false\n"
     "expect UIManager.Panels[2].active == true\n"
     "expect PlayerData.GameCoins == 500\n"
     "expect PlayerData.UnlockLevels1 == 1\n",
     1},
};

void PrintTo(const GateCase& c, std::ostream* os) {
    *os << c.what;
}

class DriveGateTest : public ::testing::TestWithParam<GateCase> {};

TEST_P(DriveGateTest, HeldInputMovesTheVehicleOnlyWhileTheLevelRuns) {
    const GateCase& c = GetParam();
    TempDir dir("drivegate");
    bool timed = std::string(c.what).find("timed") != std::string::npos;
    auto r = RunGame(std::string("set GameManager.ModeSelected ") + (timed ? "4" : "0") +
                         "\n"
                         "set GameManager.LevelSelected 0\n"
                         "store set Coins int 0\n"
                         "scene New Scene\n" +
                         c.script + "quit\n",
                     dir.str());
    ASSERT_EQ(r.status, 0) << r.output;
    int completed = static_cast<int>(std::count_if(r.lines.begin(), r.lines.end(), [](auto& l) {
        return l.rfind("analytics: ", 0) == 0 && l.find("is Completed") != std::string::npos;
    }));
    EXPECT_EQ(completed, c.completedEvents) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Situations, DriveGateTest, ::testing::ValuesIn(kGateCases),
                         [](const auto& info) { return test::CaseName(info.param.what); });

}  // namespace
}  // namespace th
