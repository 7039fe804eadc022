// The console's ads commands over a running controller: what a script can make the local network
// do, and what it is told when a command cannot run.
#include <gtest/gtest.h>

#include <sstream>

#include "app/AdsCommands.h"
#include "app/Console.h"
#include "services/ServicesFixture.h"

namespace th {
namespace {

class AdsCommandsTest : public test::ServicesTest {
protected:
    // Runs a script; returns its exit status. Printed lines join the recorded ones.
    int Run(const std::string& script) {
        // Console output goes into the same list as traces and logs, so Has and Count see both.
        // These lines carry time 0 and frame 0, so only their text and order mean anything.
        Console console(engine(), [this](const std::string& l) { lines_.push_back({0, 0, l}); });
        AddAdsCommands(console);
        std::istringstream in(script);
        return console.Run(in);
    }
};

TEST_F(AdsCommandsTest, AScriptWatchesAndClosesRewardedVideos) {
    MakeController();
    // The first video is closed at once, and the wait gives the next one time to load. "ads watch"
    // also takes the video off the screen, so the last two "ads screen" commands both print none:
    // a banner is no full-screen advert.
    int status = Run(R"(wait 2
call AdsController.ShowRewardedVideoAd Free_Coins
ads screen
ads close
wait 1
call AdsController.ShowRewardedVideoAd Free_Coins
ads watch
ads screen
call AdsController.ShowBanner
ads screen
)");
    EXPECT_EQ(status, 0) << Dump();
    // One Free_Coins grant is 1000; had the first video paid as well, this would be 2000.
    EXPECT_EQ(Prefs::Get().GetInt("Coins", 0), 1000) << "the video closed early paid nothing";
    EXPECT_EQ(Count("ads screen = rewarded 15 s closable"), 1) << Dump();
    EXPECT_EQ(Count("ads screen = none"), 2) << Dump();
    EXPECT_TRUE(Has("ads banners = banner@top-right")) << Dump();
}

TEST_F(AdsCommandsTest, FillAndFailuresReachTheNetwork) {
    // No controller runs yet, so these commands act on the local network and the web view
    // directly, ahead of the first load.
    int status = Run(R"(ads fill off
ads fail interstitial NetworkTimeout 3
ads faildisplay rewarded InternalError
ads loadtime 1.5
ads webview fail no web view here
)");
    EXPECT_EQ(status, 0) << Dump();
    LocalAdNetwork& net = LocalAdNetwork::Get();
    EXPECT_FALSE(net.settings.fill);
    EXPECT_FLOAT_EQ(net.settings.loadSeconds, 1.5f);
    EXPECT_EQ(NativeWebView::getInstance().failure(), "no web view here");
    // Fill and the web view go back to normal, but the queued interstitial failures stay for the
    // controller to meet.
    Run("ads webview ok\nads fill on\n");
    EXPECT_EQ(NativeWebView::getInstance().failure(), "");
    EXPECT_TRUE(net.settings.fill);

    MakeController();
    Run("wait 3\n");
    // Set-up waits a second before the first load and a retry comes 2 s after a failure, so a
    // second failure cannot fit into these 3 s.
    EXPECT_EQ(Count("log: Interstitial failed to load with error code: NetworkTimeout"), 1)
        << Dump();
    EXPECT_EQ(AdsController::Instance->interstitialRetryAttempt, 1);
}

TEST_F(AdsCommandsTest, AScriptWaitsForAnalyticsToStart) {
    MakeController();
    EXPECT_EQ(Run(R"(wait 3
analytics wait
call AnalyticsManager.LogEvent Parking Modeis Started
)"),
              0)
        << Dump();
    EXPECT_TRUE(Has("log: Analytics initialized")) << Dump();
    EXPECT_TRUE(Has("analytics: Parking Modeis Started")) << Dump();

    // Starting over by hand gives a new engine and empties the recorded lines, so the checks below
    // cannot match output of the first half.
    TearDown();
    SetUp();
    MakeController();
    // The status is set before the wait in which the check starts. A failed check is logged but is
    // no script error, so Run still returns 0.
    EXPECT_EQ(Run("analytics check UnavailableMissing\nwait 3\nanalytics wait\n"), 0) << Dump();
    EXPECT_TRUE(Has("log: error: Could not resolve all analytics dependencies: UnavailableMissing"))
        << Dump();
}

TEST_F(AdsCommandsTest, MistakesStopTheScript) {
    // The number after "error:" is the script line that failed: 1 for these one-line scripts, 3
    // for the longer one below.
    const std::pair<const char*, const char*> cases[] = {
        {"ads watch\n", "error: 1: no advert on screen"},
        {"ads close\n", "error: 1: no advert on screen"},
        {"ads fail popup NoFill\n",
         "error: 1: unknown ad kind 'popup' (interstitial, rewarded, rewarded-interstitial, "
         "banner, mrec)"},
        {"ads fail banner Broken\n", "error: 1: unknown ad error code 'Broken'"},
        {"ads fail banner NoFill twice\n", "error: 1: 'twice' is not a positive count"},
        {"ads loadtime soon\n", "error: 1: 'soon' is not a number of seconds"},
        {"analytics check Maybe\n", "error: 1: unknown dependency status 'Maybe'"},
    };
    for (auto [script, line] : cases) {
        lines_.clear();
        EXPECT_EQ(Run(script), 2) << script;
        EXPECT_TRUE(Has(line)) << script << Dump();
    }
    MakeController();
    lines_.clear();
    // The interstitial is already up when the close is refused, so this error differs from "no
    // advert on screen".
    EXPECT_EQ(Run("wait 2\ncall AdsController.ShowInterstitialAd\nads close\n"), 2);
    EXPECT_TRUE(Has("error: 3: the interstitial shows no close control yet")) << Dump();
}

}  // namespace
}  // namespace th
