// Adverts in the window: a result panel has no interstitial over its buttons, and the one it
// owes comes as the player leaves it (NEXT), closed with a real click on its close control; the
// rewarded video for double coins pays when watched to the end and pays nothing when closed
// early; the win says its voice line once. In the menu the medium rectangle is gone once MORE
// GAMES has closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

TEST(WindowAdsTest, TheResultPanelsInterstitialWaitsForTheWayOutAndVideosPayOnlyWhenWatched) {
    TempDir dir("window_ads");
    // 1280x720 window: the close control sits at (1222, 58), "Watch to the end" at (640, 486).
    std::string script = std::string(kWinLevel) +
                         "ads screen\n"
                         "wait 2.5\n"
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
                         "expect UIManager.doublerewardbtn.active == false\n"
                         // Leaving the panel brings the interstitial, over the loading panel.
                         "ads screen\n"
                         "click Canvas/Complete Panel/Next\n"
                         "frames 2\n"
                         "expect UIManager.Panels[4].active == true\n"
                         "ads screen\n"
                         "wait 2.5\n"
                         "pointer click 1222 58\n"
                         "frames 2\n";
    auto r = RunGame(script, dir.str(), "", "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0",
                     /*headless=*/false);
    if (test::NoWindow(r)) TH_SKIP_WITHOUT_WINDOW(r.output);
    EXPECT_EQ(r.status, 0) << r.output;
    std::vector<std::string> screens;
    for (const std::string& l : r.lines)
        if (l.rfind("ads screen = ", 0) == 0) screens.push_back(l);
    ASSERT_EQ(screens.size(), 4u) << r.output;
    EXPECT_EQ(screens[0], "ads screen = none") << "nothing over the panel as it comes up";
    EXPECT_EQ(screens[1], "ads screen = none") << "nor a moment later";
    EXPECT_EQ(screens[2], "ads screen = none") << "nor after the videos";
    EXPECT_EQ(screens[3].rfind("ads screen = interstitial", 0), 0u) << "once the player leaves";
    // The win's voice line once, whatever number of confetti goes off; a chime for each star.
    auto count = [&](const std::string& line) {
        return std::count(r.lines.begin(), r.lines.end(), line);
    };
    EXPECT_EQ(count("audio: voice 8"), 1) << r.output;
    EXPECT_EQ(count("audio: voice 4"), 3) << r.output;
}

// MORE GAMES hides the medium rectangle and, closed, leaves the menu with its banner only; the
// profile editor swaps the banner for the medium rectangle and the shop swaps them back.
TEST(WindowAdsTest, TheMediumRectangleStaysHiddenAfterMoreGamesAndNeverBesideTheBanner) {
    TempDir dir("window_mrec");
    std::string script =
        "draw every 4\n"
        "scene MainMenu\n"
        "analytics wait\n"
        "wait 3\n"
        "call MenuHandler.show_large_banner\n"
        "frames 2\n"
        "ads screen\n"
        "click Menu Canvas/Panels/Main/More Games Button\n"
        "frames 2\n"
        "ads screen\n"
        "click Menu Canvas/More Games/Box/Close\n"
        "frames 2\n"
        "expect MenuHandler.moregamePannel.active == false\n"
        "ads screen\n"
        "click Menu Canvas/Profile Bar/Avatar\n"
        "frames 2\n"
        "ads screen\n"
        "click Menu Canvas/Panels/Profile/Back\n"
        "frames 2\n"
        "click Menu Canvas/Panels/Main/Shop Button\n"
        "frames 2\n"
        "ads screen\n";
    auto r = test::RunInWindow(script, dir.str(), "480x270");
    if (test::NoWindow(r)) TH_SKIP_WITHOUT_WINDOW(r.output);
    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<std::string> banners;
    for (const std::string& l : r.lines)
        if (l.rfind("ads banners = ", 0) == 0) banners.push_back(l.substr(14));
    ASSERT_EQ(banners.size(), 5u) << r.output;
    EXPECT_EQ(banners[0], "mrec@top-right") << "the medium rectangle, in place of the banner";
    EXPECT_EQ(banners[1], "none") << "MORE GAMES hides it";
    EXPECT_EQ(banners[2], "banner@top-right") << "closed: the banner, not the medium rectangle";
    EXPECT_EQ(banners[3], "mrec@top-right") << "the profile editor: the medium rectangle alone";
    EXPECT_EQ(banners[4], "banner@top-right") << "the shop: the banner alone";
}

}  // namespace
}  // namespace th
