// Adverts in the window: the interstitial after a completed level is seen and closed with a real
// click on its close control; the rewarded video for double coins pays when watched to the end
// and pays nothing when closed early.
#include <gtest/gtest.h>

#include "support/RunGame.h"

namespace th {
namespace {

using test::RunGame;
using test::TempDir;

// Parking level 1 won by the autopilot; the interstitial of the result is up at the end.
const char* kWinLevel =
    "draw every 8\n"
    "set GameManager.ModeSelected 0\n"
    "set GameManager.LevelSelected 0\n"
    "scene New Scene\n"
    "analytics wait\n"
    "wait 5.2\n"
    "autopilot goal\n"
    "wait 26\n"
    "expect UIManager.Panels[2].active == true\n"
    "expect Coins == 500\n";

TEST(WindowAdsTest, InterstitialClosesAndARewardedVideoPaysOnlyWhenWatched) {
    TempDir dir("window_ads");
    // 1280x720 window: the close control sits at (1222, 58), "Watch to the end" at (640, 486).
    std::string script = std::string(kWinLevel) +
                         "ads screen\n"
                         "wait 2.5\n"
                         "pointer click 1222 58\n"
                         "frames 2\n"
                         "ads screen\n"
                         // Closed early: nothing is paid and the doubling stays on offer.
                         "click Canvas/Complete Panel/Double\n"
                         "frames 2\n"
                         "pointer click 1222 58\n"
                         "frames 2\n"
                         "expect Coins == 500\n"
                         "expect UIManager.doublerewardbtn.active == true\n"
                         // Watched to the end: 500 more, and the button goes.
                         "wait 1\n"
                         "click Canvas/Complete Panel/Double\n"
                         "frames 2\n"
                         "pointer click 640 486\n"
                         "frames 3\n"
                         "pointer click 1222 58\n"
                         "frames 3\n"
                         "expect Coins == 1000\n"
                         "expect UIManager.doublerewardbtn.active == false\n";
    auto r = RunGame(script, dir.str(), "", "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0",
                     /*headless=*/false);
    if (test::NoWindow(r)) TH_SKIP_WITHOUT_WINDOW(r.output);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(r.Has("ads screen = interstitial 0 s closable")) << r.output;
    EXPECT_TRUE(r.Has("ads screen = none")) << r.output;
}

}  // namespace
}  // namespace th
