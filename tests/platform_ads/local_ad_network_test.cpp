// The local ad network on its own: load times and failures, calls before initialisation, the
// full-screen overlays with their countdown and close control, banners in their corner.
#include <gtest/gtest.h>

#include <algorithm>

#include "services/ServicesFixture.h"

namespace th {
namespace {

// Runs the local ad network on its own inside a test engine and compares what its callbacks raise
// with an expected list of short strings. SetUp subscribes to the callbacks of each ad kind and
// turns them into lines in one shared log. A test usually goes Initialise, Ready (load, wait,
// clear the log) and Show, with RunSeconds moving time on between the steps. Calls that raise no
// callback are checked through the printed adnet lines instead. The network is reached through
// Get() and outlives the test object, so TearDown has to reset it.
class LocalAdNetworkTest : public test::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The index is cast straight to AdKind, so the kinds must be numbered from 0 without gaps
        // up to kAdKindCount.
        for (int k = 0; k < kAdKindCount; ++k) {
            AdCallbacks& cb = net().callbacks(static_cast<AdKind>(k));
            // Each listener captures its own copy of this name, because it runs long after the
            // loop has moved on to the next kind.
            std::string kind = AdKindName(static_cast<AdKind>(k));
            // Only this line carries the unit, so a load of "rewarded-unit" reads "rewarded loaded
            // rewarded-unit"; the other lines name just the kind and, for failures, the error
            // code.
            cb.loaded.AddListener([this, kind](const std::string& unit, const AdInfo&) {
                events.push_back(kind + " loaded " + unit);
            });
            cb.loadFailed.AddListener([this, kind](const std::string&, const AdError& e) {
                events.push_back(kind + " load failed " + AdErrorCodeName(e.code));
            });
            cb.displayFailed.AddListener(
                [this, kind](const std::string&, const AdError& e, const AdInfo&) {
                    events.push_back(kind + " display failed " + AdErrorCodeName(e.code));
                });
            cb.displayed.AddListener([this, kind](const std::string&, const AdInfo&) {
                events.push_back(kind + " displayed");
            });
            cb.hidden.AddListener([this, kind](const std::string&, const AdInfo&) {
                events.push_back(kind + " hidden");
            });
            cb.clicked.AddListener([this, kind](const std::string&, const AdInfo&) {
                events.push_back(kind + " clicked");
            });
            cb.rewardReceived.AddListener(
                [this, kind](const std::string&, const AdReward&, const AdInfo&) {
                    events.push_back(kind + " reward");
                });
            cb.revenuePaid.AddListener([this, kind](const std::string&, const AdInfo&) {
                events.push_back(kind + " revenue");
            });
        }
        // The network runs only inside a running engine; any component's frame will do.
        engine().CreateObject("Game");
    }
    // The listeners stay attached while the base class tears down, and they write to a member that
    // is still alive then.
    void TearDown() override {
        ServicesTest::TearDown();
        net().Reset();  // drops this test's listeners
    }

    LocalAdNetwork& net() { return LocalAdNetwork::Get(); }
    // Initialisation finishes some frames after the call, so time has to run before the check. A
    // failed ASSERT leaves only this helper, and the test body goes on.
    void Initialise() {
        net().InitializeSdk();
        RunSeconds(0.3);
        ASSERT_TRUE(net().IsInitialized());
    }
    // Loaded and ready to show.
    void Ready(AdKind kind) {
        // The wait below must be longer than settings.loadSeconds. A test that raises the setting,
        // for example to 1, has to load and wait by itself instead of calling this.
        net().Load(kind, "unit");
        RunSeconds(0.6);
        ASSERT_TRUE(net().IsReady(kind, "unit")) << Dump();
        // Drops the loaded line, and anything before it, so that a test's expected list begins
        // with what Show raises.
        events.clear();
    }

    // Callback lines of all kinds in the order they arrive, which lets a test check the order
    // between two callbacks as well as their number.
    std::vector<std::string> events;
};

TEST_F(LocalAdNetworkTest, CallsBeforeInitialisationAreIgnored) {
    net().Load(AdKind::Interstitial, "unit");
    net().Create(AdKind::Banner, "unit", AdPosition::TopRight);
    net().Show(AdKind::Interstitial, "unit");
    // Two seconds is well over a load's time here, so an accepted call would have raised something
    // by now. The printed lines are the only trace that the calls leave.
    RunSeconds(2);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(net().IsReady(AdKind::Interstitial, "unit"));
    EXPECT_TRUE(Has("adnet: load interstitial (not initialised)")) << Dump();
    EXPECT_TRUE(Has("adnet: show interstitial (not initialised)")) << Dump();
}

TEST_F(LocalAdNetworkTest, ALoadTakesItsTimeThenReportsLoaded) {
    int raised = 0;
    // Added before Initialise because the event is raised while that helper runs; a later listener
    // would miss it.
    net().initialized.AddListener([&] { ++raised; });
    Initialise();
    EXPECT_EQ(raised, 1);
    net().settings.loadSeconds = 1;
    net().Load(AdKind::Rewarded, "rewarded-unit");
    // At 0.9 of the 1 second load the advert must still be missing.
    RunSeconds(0.9);
    EXPECT_FALSE(net().IsReady(AdKind::Rewarded, "rewarded-unit"));
    // A second call must not restart the running load: 0.9 + 0.2 = 1.1 seconds passes the first
    // call's end, while a restarted load would be only 0.2 seconds in. The single loaded line at
    // the end shows that the repeat raised nothing of its own.
    net().Load(AdKind::Rewarded, "rewarded-unit");
    EXPECT_TRUE(Has("adnet: load rewarded (already loading)"));
    RunSeconds(0.2);
    EXPECT_TRUE(net().IsReady(AdKind::Rewarded, "rewarded-unit"));
    EXPECT_EQ(events, std::vector<std::string>{"rewarded loaded rewarded-unit"});
}

TEST_F(LocalAdNetworkTest, LoadsFailWithTheirNamedCodes) {
    Initialise();
    // Four loads in a row show how long a failure lasts as well as which code it gives.
    struct Case {
        std::function<void(LocalAdNetwork&)> arrange;
        std::vector<std::string> outcomes;  // of four loads in a row
    } cases[] = {
        {[](LocalAdNetwork& n) { n.settings.fill = false; },
         {"load failed NoFill", "load failed NoFill", "load failed NoFill", "load failed NoFill"}},
        {[](LocalAdNetwork& n) {
             // The last argument limits the failure to two loads, so the third and fourth succeed.
             // Without that argument, as in the next case, all four loads fail.
             n.FailLoads(AdKind::Interstitial, AdErrorCode::NetworkTimeout, 2);
         },
         {"load failed NetworkTimeout", "load failed NetworkTimeout", "loaded unit",
          "loaded unit"}},
        {[](LocalAdNetwork& n) { n.FailLoads(AdKind::Interstitial, AdErrorCode::NoNetwork); },
         {"load failed NoNetwork", "load failed NoNetwork", "load failed NoNetwork",
          "load failed NoNetwork"}},
        {[](LocalAdNetwork& n) { n.FailLoads(AdKind::Rewarded, AdErrorCode::NoFill); },
         {"loaded unit", "loaded unit", "loaded unit", "loaded unit"}},
    };
    for (auto& c : cases) {
        // The same network serves all the cases, so the switches of the case before must be undone
        // first. Otherwise the open-ended NoNetwork failure would spill into the last case, which
        // expects interstitials to load although rewarded adverts fail.
        net().settings.fill = true;
        net().ClearFailures(AdKind::Interstitial);
        net().ClearFailures(AdKind::Rewarded);
        c.arrange(net());
        std::vector<std::string> got;
        for (int i = 0; i < 4; ++i) {
            events.clear();
            net().Load(AdKind::Interstitial, "unit");
            RunSeconds(0.6);
            // The log was cleared just before the load, so exactly one line proves one answer per
            // load, and it makes the access to the first element below valid.
            ASSERT_EQ(events.size(), 1u) << Dump();
            // Cuts the 13 characters of "interstitial " so that "interstitial loaded unit" is
            // compared as "loaded unit".
            got.push_back(events[0].substr(std::string("interstitial ").size()));
            if (net().IsReady(AdKind::Interstitial, "unit")) {
                net().Show(AdKind::Interstitial, "unit");  // use it up for the next load
                // Must come before Close, which an interstitial refuses at first. The display and
                // close lines added here are dropped by the clear at the start of the next round.
                net().WatchToEnd();
                net().Close();
            }
        }
        EXPECT_EQ(got, c.outcomes);
    }
}

TEST_F(LocalAdNetworkTest, ARewardedAdvertPaysOnlyWhenItRunsToItsEnd) {
    Initialise();
    Ready(AdKind::Rewarded);
    net().Show(AdKind::Rewarded, "unit");
    // Both lines are there before a frame has run: Show itself raises displayed and then revenue.
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded displayed", "rewarded revenue"}));
    auto view = net().fullScreenAd();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->kind, AdKind::Rewarded);
    EXPECT_FLOAT_EQ(view->secondsLeft, 15);
    // A rewarded advert can be closed from its first moment, unlike an interstitial; leaving early
    // costs the reward.
    EXPECT_TRUE(view->canClose);
    // One second short of the 15 that the advert lasts, so closing now gives the hidden line and
    // no reward.
    RunSeconds(14);
    EXPECT_FALSE(net().fullScreenAd()->rewardEarned);
    EXPECT_TRUE(net().Close());
    EXPECT_EQ(events.back(), "rewarded hidden");
    EXPECT_EQ(std::count(events.begin(), events.end(), "rewarded reward"), 0);
    EXPECT_FALSE(net().fullScreenAd());

    Ready(AdKind::Rewarded);
    net().Show(AdKind::Rewarded, "unit");
    // Slightly past the 15 seconds; the time left then stops at 0 and does not go negative.
    RunSeconds(15.1);
    EXPECT_TRUE(net().fullScreenAd()->rewardEarned);
    EXPECT_EQ(net().fullScreenAd()->secondsLeft, 0);
    net().WatchToEnd();  // already at its end: no second reward
    EXPECT_TRUE(net().Close());
    // The reward comes when the countdown ends, ahead of the close. Ready cleared the lines of the
    // first showing, so this list holds the second one alone.
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded displayed", "rewarded revenue",
                                                "rewarded reward", "rewarded hidden"}));
}

TEST_F(LocalAdNetworkTest, AnInterstitialShowsItsCloseControlAfterAWhile) {
    Initialise();
    Ready(AdKind::Interstitial);
    net().Show(AdKind::Interstitial, "unit");
    EXPECT_FALSE(net().fullScreenAd()->canClose);
    // A refused close returns false and raises nothing, which the complete list at the end
    // confirms.
    EXPECT_FALSE(net().Close());
    RunSeconds(2);
    EXPECT_TRUE(net().fullScreenAd()->canClose);
    // The advert runs 5 seconds in all, so 2 seconds in there are 3 left. The tolerance allows for
    // time moving in whole frames.
    EXPECT_NEAR(net().fullScreenAd()->secondsLeft, 3, 0.02);
    // A click is reported but does not close the advert, so the Close after it still has something
    // to close.
    net().Click();
    EXPECT_TRUE(net().Close());
    EXPECT_EQ(events, (std::vector<std::string>{"interstitial displayed", "interstitial revenue",
                                                "interstitial clicked", "interstitial hidden"}));
}

TEST_F(LocalAdNetworkTest, ShowFailuresReportDisplayFailed) {
    Initialise();
    Ready(AdKind::Interstitial);
    net().FailNextDisplay(AdKind::Interstitial, AdErrorCode::InternalError);
    net().Show(AdKind::Interstitial, "unit");
    EXPECT_EQ(events, std::vector<std::string>{"interstitial display failed InternalError"});
    // A failed display uses up the loaded advert, so the kind has to be loaded again before the
    // next Show.
    EXPECT_FALSE(net().IsReady(AdKind::Interstitial, "unit"));

    // One full-screen advert at a time.
    Ready(AdKind::Interstitial);
    // Adverts of two kinds can be loaded at the same time; the limit of one applies to showing
    // them.
    Ready(AdKind::Rewarded);
    net().Show(AdKind::Rewarded, "unit");
    events.clear();
    net().Show(AdKind::Interstitial, "unit");
    EXPECT_EQ(events, std::vector<std::string>{"interstitial display failed AdAlreadyShowing"});
    EXPECT_EQ(net().fullScreenAd()->kind, AdKind::Rewarded);
    // Not ready: nothing at all.
    events.clear();
    // Closing works at once because the advert on screen is a rewarded one. Its showing has used
    // it up, so the Show below finds nothing loaded and raises no display failure, only a printed
    // line.
    net().Close();
    events.clear();
    net().Show(AdKind::Rewarded, "unit");
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(Has("adnet: show rewarded (not ready)"));
}

TEST_F(LocalAdNetworkTest, BannersAreDrawnInTheirCornerWhileShownAndRetryFailedLoads) {
    Initialise();
    // One failure only, so the first load of the medium rectangle fails and the network's own
    // retry can succeed.
    net().FailLoads(AdKind::MRec, AdErrorCode::NoFill, 1);
    // No test code calls Load for these two: creating a banner starts its load.
    net().Create(AdKind::Banner, "banner-unit", AdPosition::TopRight);
    net().Create(AdKind::MRec, "mrec-unit", AdPosition::TopRight);
    // Showing before the load has finished is remembered, and the banner appears once its load is
    // done.
    net().Show(AdKind::Banner, "banner-unit");
    net().Show(AdKind::MRec, "mrec-unit");
    EXPECT_TRUE(net().visibleBanners().empty()) << "nothing to draw before the load";
    RunSeconds(0.6);
    // The revenue line follows the load directly because the banner was already asked to show. The
    // failed rectangle earns nothing.
    EXPECT_EQ(events, (std::vector<std::string>{"banner loaded banner-unit", "banner revenue",
                                                "mrec load failed NoFill"}));
    auto shown = net().visibleBanners();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, AdKind::Banner);
    EXPECT_EQ(shown[0].position, AdPosition::TopRight);
    EXPECT_EQ(shown[0].width, 320);
    EXPECT_EQ(shown[0].height, 50);
    RunSeconds(30);
    ASSERT_EQ(net().visibleBanners().size(), 2u) << "the medium rectangle loaded on its retry";
    // Banners keep their order in the list here, the medium rectangle second. Once the first is
    // hidden it moves to index 0.
    EXPECT_EQ(net().visibleBanners()[1].height, 250);
    net().Hide(AdKind::Banner, "banner-unit");
    ASSERT_EQ(net().visibleBanners().size(), 1u);
    EXPECT_EQ(net().visibleBanners()[0].kind, AdKind::MRec);
    net().ClickBanner(AdKind::MRec);
    EXPECT_EQ(events.back(), "mrec clicked");
}

TEST_F(LocalAdNetworkTest, ANewEngineStartsTheNetworkAfresh) {
    Initialise();
    Ready(AdKind::Interstitial);
    // The network object survives its engine, so a loaded advert and the initialised state must be
    // dropped when the engine is replaced.
    ResetEngine();
    engine().CreateObject("Game");
    EXPECT_FALSE(net().IsReady(AdKind::Interstitial, "unit"));
    EXPECT_FALSE(net().IsInitialized());
    Initialise();
    Ready(AdKind::Interstitial);  // it runs in the new engine
}

}  // namespace
}  // namespace th
