// The start conditions through the real binary, with the device's memory and reachability given
// on the command line: the app-wide ad object starts ads above 1500 MB online, and never starts
// analytics at 2048 MB or less. (Whether analytics has started by a given frame depends on real
// time, as headless frames outrun it; the in-process tests wait for the check.)
#include <gtest/gtest.h>

#include "support/RunGame.h"

namespace th {
namespace {

using test::RunGame;
using test::TempDir;

TEST(AdsStartBinaryTest, MemoryAndReachabilityDecideWhatStarts) {
    struct Case {
        const char* args;
        bool ads;
    } cases[] = {
        {"--memory-mb 1500", false},
        {"--memory-mb 2048", true},
        {"--memory-mb 4096 --offline", false},
    };
    const char* script = R"(wait 4
call AdsController.ShowInterstitialAd
wait 60
call AnalyticsManager.LogEvent Parking Modeis Started
)";
    for (const Case& c : cases) {
        TempDir dir("ads_start");
        auto r = RunGame(script, dir.str(), c.args);
        EXPECT_EQ(r.status, 0) << c.args << "\n" << r.output;
        EXPECT_TRUE(r.Has("ad: ShowInterstitialAd")) << c.args << "\n" << r.output;
        EXPECT_EQ(r.Has("adnet: initialize"), c.ads) << c.args << "\n" << r.output;
        EXPECT_EQ(r.Has("adnet: show interstitial"), c.ads) << c.args << "\n" << r.output;
        EXPECT_EQ(r.Has("log: Rewarded ad loaded"), c.ads) << c.args << "\n" << r.output;
        EXPECT_FALSE(r.Has("log: Analytics initialized")) << c.args << "\n" << r.output;
        EXPECT_FALSE(r.Has("analytics: Parking Modeis Started")) << c.args << "\n" << r.output;
        if (std::string(c.args).find("offline") != std::string::npos) {
            for (auto& l : r.lines)
                EXPECT_NE(l.rfind("adnet:", 0), 0u) << c.args << ": " << l;
        }
    }
}

}  // namespace
}  // namespace th
