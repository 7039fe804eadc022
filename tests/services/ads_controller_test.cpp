// The ad controller over the local ad network: start conditions, the set-up routine, load
// retries, callbacks, rewards and the shared reward event.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "services/GpAds.h"
#include "services/ServicesFixture.h"

namespace th {
namespace {

using test::Line;

class RewardListener;

class AdsControllerTest : public test::ServicesTest {
protected:
    // Defined further down because it registers RewardListener, which must be a complete type by
    // then.
    void SetUp() override;
    // The controller started and every kind it brings up loaded.
    AdsController* BringUp() {
        AdsController* ads = MakeController();
        // The rewarded video is the last kind that set-up starts, so its load line marks the end
        // of the bring-up. A timeout is reported but does not stop the caller, which still gets
        // the controller.
        EXPECT_TRUE(RunUntil([this] { return Has("log: Rewarded ad loaded"); }, 10)) << Dump();
        return ads;
    }
    LocalAdNetwork& net() { return LocalAdNetwork::Get(); }
    // A missing key reads as 0, so a player who was never paid and one with no coins look the
    // same.
    int Coins() { return Prefs::Get().GetInt("Coins", 0); }
};

// A listener of the shared reward event that is subscribed only while enabled.
class RewardListener : public Component {
public:
    // The reward strings in the order they were raised, which lets a test check both what was
    // heard and what was missed.
    std::vector<std::string> heard;
    void OnEnable() override {
        // The listener captures this, so the subscription must not outlive the component. The id
        // is kept so that OnDisable takes away exactly this one.
        id_ = UserEarnedReward::Asset().GameEvent.AddListener(
            [this](std::string r) { heard.push_back(r); });
    }
    void OnDisable() override { UserEarnedReward::Asset().GameEvent.RemoveListener(id_); }
    static void Reflect(Fields<RewardListener>&) {}

private:
    int id_ = 0;
};

void AdsControllerTest::SetUp() {
    // The base must run first, as it creates the engine and resets the shared state.
    // RewardListener exists in this test alone, so the app's own registration does not cover it.
    ServicesTest::SetUp();
    Registry::Get().Add<RewardListener>("RewardListener");
}

TEST_F(AdsControllerTest, StartsAdsAboveFifteenHundredMegabytesOnlineAndAnalyticsAbove2048) {
    struct Case {
        int memoryMB;
        bool offline;
        bool ads;
        bool analytics;
    } cases[] = {
        {1500, false, false, false},  // not more than 1500 MB: no ads, so no analytics either
        {1501, false, true, false},
        {2048, false, true, false},  // ads, but analytics needs more than 2048 MB
        {2049, false, true, true},
        {8192, true, false, false},  // offline: neither
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.memoryMB) + (c.offline ? " MB offline" : " MB online"));
        // Each case needs a new engine, an empty record and a check counter back at 0. The device
        // values must be set after SetUp, which puts back 4096 MB and online, and before the
        // controller starts.
        TearDown();
        SetUp();
        Device::OverrideSystemMemoryMB(c.memoryMB);
        Device::SetOffline(c.offline);
        AdsController* ads = MakeController();
        // Four seconds leave room for the network to start, the one-second pause, the loads and
        // the 1.3 s before analytics.
        RunSeconds(4);
        // Waits for the dependency check to finish; the frame after it gives the manager a chance
        // to take in the result before its flag is read.
        LocalAnalytics::Get().WaitForChecks();
        Frames(1);
        EXPECT_EQ(Has("adnet: initialize"), c.ads) << Dump();
        EXPECT_EQ(Has("log: Rewarded ad loaded"), c.ads) << Dump();
        EXPECT_EQ(LocalAnalytics::Get().checksStarted(), c.analytics ? 1 : 0);
        EXPECT_EQ(AnalyticsManager::instance()->analyticsInitialized(), c.analytics);
        // This answer depends on memory alone: at 8192 MB offline it is true although no ads were
        // started.
        EXPECT_EQ(ads->AdsCompability(), c.memoryMB > 1500);
    }
}

TEST_F(AdsControllerTest, SetUpWaitsThenBringsUpOneKindPerFrameThenAnalytics) {
    // Game time does not go below 0, so -1 stands for "has not happened yet" in both time
    // variables.
    double initializedAt = -1;
    int id = net().initialized.AddListener([&] { initializedAt = engine().time().time; });
    MakeController();
    double analyticsAt = -1;
    // Steps one frame at a time, for at most 300 frames, so the start of analytics is known to
    // within a frame.
    for (int i = 0; i < 60 * 5 && analyticsAt < 0; ++i) {
        Frames(1);
        if (LocalAnalytics::Get().checksStarted() > 0) analyticsAt = engine().time().time;
    }
    // The listener refers to a local variable, so it has to go before the test returns.
    net().initialized.RemoveListener(id);
    ASSERT_GE(initializedAt, 0) << Dump();
    ASSERT_GE(analyticsAt, 0) << Dump();

    const Line* key = Find("adnet: set sdk key");
    const Line* init = Find("adnet: initialize");
    const Line* warm = Find("log: Warmed Up Success true and false");
    const Line* banner = Find("ad: InitializeBannerAds");
    const Line* mrec = Find("ad: InitializeMRecAds");
    const Line* inter = Find("ad: InitializeInterstitialAds");
    const Line* rewarded = Find("ad: InitializeRewardedAds");
    // Find returns pointers into lines_, which hold only while nothing more is recorded; no frame
    // runs from here on. They must also be non-null before the subtractions below, which turn them
    // into indexes.
    ASSERT_TRUE(key && init && warm && banner && mrec && inter && rewarded) << Dump();
    EXPECT_LT(key - lines_.data(), init - lines_.data());
    EXPECT_EQ(key->frame, 1);
    // One second after the network is up, the web view is warmed, then one kind per frame.
    EXPECT_GE(warm->time, initializedAt + 1.0 - 1e-6);
    // Timers can fire only on a frame, so the upper bound allows two and a half frames of 1/60 s
    // beyond the one-second pause.
    EXPECT_LT(warm->time, initializedAt + 1.0 + 2.5 / 60);
    EXPECT_GT(banner->frame, warm->frame);
    EXPECT_EQ(mrec->frame, banner->frame + 1);
    EXPECT_EQ(inter->frame, banner->frame + 2);
    EXPECT_EQ(rewarded->frame, banner->frame + 3);
    // Searching from the line of each kind's own start shows that the network call came after it,
    // not merely somewhere in the run.
    EXPECT_TRUE(Find("adnet: create banner top-right", banner - lines_.data()));
    EXPECT_TRUE(Find("adnet: create mrec top-right", mrec - lines_.data()));
    EXPECT_TRUE(Find("adnet: load interstitial", inter - lines_.data()));
    EXPECT_TRUE(Find("adnet: load rewarded", rewarded - lines_.data()));
    // Analytics 1.3 s after the rewarded video; the rewarded interstitial is never brought up.
    EXPECT_GE(analyticsAt, rewarded->time + 1.3 - 1e-6);
    EXPECT_LT(analyticsAt, rewarded->time + 1.3 + 1.5 / 60);
    EXPECT_FALSE(Has("ad: InitializeRewardedInterstitialAds"));
    EXPECT_FALSE(Has("adnet: load rewarded-interstitial"));
}

TEST_F(AdsControllerTest, AFailedWebViewWarmUpIsLoggedAndSetUpGoesOn) {
    // Set after SetUp, which clears the failure, and before the controller begins to warm the web
    // view.
    NativeWebView::getInstance().SetFailure("no web view on this device");
    BringUp();
    EXPECT_TRUE(Has("log: Exception occurred while creating webview no web view on this device"))
        << Dump();
    EXPECT_TRUE(Has("log: Warmed Up Success false and true")) << Dump();
    EXPECT_FALSE(WebviewWarmer::isWarmedUP);
    // Completed and warmed up are separate flags: a failure sets the first and not the second, and
    // set-up goes on to the banners.
    EXPECT_TRUE(WebviewWarmer::IsOpertaionCompleted());
    EXPECT_TRUE(Has("log: Banner ad loaded"));
}

TEST_F(AdsControllerTest, RetryDelayDoublesUpToSixtyFourSeconds) {
    // The delay is 2 to the power of the attempt, with the attempt held at 6. Attempt 3 gives 8 s;
    // attempt 20 would give over a million seconds without the cap.
    const std::pair<int, float> cases[] = {{1, 2},  {2, 4},  {3, 8},  {4, 16},
                                           {5, 32}, {6, 64}, {7, 64}, {20, 64}};
    for (auto [attempt, seconds] : cases)
        EXPECT_EQ(AdsController::RetryDelaySeconds(attempt), seconds);
}

// What differs between the ad kinds, so that one test body can check the back-off of all three.
struct BackOffCase {
    AdKind kind;
    const char* failLine;    // log line of a failed load, without the error code
    const char* loadedLine;  // log line of a load
    // A pointer to member, read as ads->*c.attempt, picks the retry counter that belongs to this
    // kind.
    int AdsController::*attempt;
    // Must take the ad off the screen again, since it is the close that makes the controller ask
    // for the next load. A plain function pointer accepts only lambdas without captures.
    void (*showAndClose)(AdsController&);
};

// GoogleTest finds this by argument-dependent lookup and prints the kind's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const BackOffCase& c, std::ostream* os) {
    *os << AdKindName(c.kind);
}

class AdsBackOffTest : public AdsControllerTest,
                       public ::testing::WithParamInterface<BackOffCase> {};

// Six failed loads in a row wait 2, 4, 8, 16, 32 and 64 s before the next load; a load resets the
// sequence, so the next failure waits 2 s again.
TEST_P(AdsBackOffTest, FailedLoadsBackOffAndALoadResetsTheSequence) {
    const BackOffCase& c = GetParam();
    // Queued before the controller exists, so its very first load is the first of the six failures
    // and the seventh succeeds.
    net().FailLoads(c.kind, AdErrorCode::NoFill, 6);
    AdsController* ads = MakeController();
    ASSERT_TRUE(RunUntil([this] { return Has("ad: InitializeRewardedAds"); }, 10)) << Dump();
    // Set-up does not start the rewarded interstitial, so the test does so itself once the last
    // step of set-up has run.
    if (c.kind == AdKind::RewardedInterstitial) ads->InitializeRewardedInterstitialAds();
    const std::string fail = std::string("log: ") + c.failLine + "NoFill";
    const std::string load = std::string("adnet: load ") + AdKindName(c.kind);
    // The waits alone add up to 2 + 4 + 8 + 16 + 32 + 64 = 126 s of game time, so 200 s leaves
    // room for set-up and the loads.
    ASSERT_TRUE(RunUntil([&] { return Has(std::string("log: ") + c.loadedLine); }, 200)) << Dump();

    std::vector<double> waits;
    // Pairs each failure with the first load request recorded after it; the time between the two
    // is the back-off.
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].text == fail)
            if (const Line* next = Find(load, i)) waits.push_back(next->time - lines_[i].time);
    ASSERT_EQ(waits.size(), 6u) << Dump();
    const double expected[] = {2, 4, 8, 16, 32, 64};
    // A retry can start only on a frame, so each wait may be off by up to one and a half frames,
    // 0.025 s.
    for (size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(waits[i], expected[i], 1.5 / 60) << i;
    EXPECT_EQ(ads->*c.attempt, 0);

    // The next load after a close fails once more: the wait starts again at 2 s.
    net().FailLoads(c.kind, AdErrorCode::NetworkTimeout, 1);
    size_t mark = lines_.size();
    c.showAndClose(*ads);
    const std::string timeout = std::string("log: ") + c.failLine + "NetworkTimeout";
    ASSERT_TRUE(RunUntil([&] { return Find(timeout, mark) != nullptr; }, 5)) << Dump();
    EXPECT_EQ(ads->*c.attempt, 1);
    const Line* failed = Find(timeout, mark);
    // Keeps the index because RunSeconds records more lines, which may move the vector's storage
    // and leave the pointer dangling.
    size_t at = static_cast<size_t>(failed - lines_.data());
    // Three seconds cover a 2 s wait but not a 4 s one, so if the sequence had not started again,
    // no load would be found below.
    RunSeconds(3);
    const Line* again = Find(load, at);
    ASSERT_TRUE(again) << Dump();
    EXPECT_NEAR(again->time - lines_[at].time, 2, 1.5 / 60);
}

// An interstitial refuses to close at first, so watching to the end comes before the close and the
// same helper serves all three kinds.
void WatchAndClose() {
    LocalAdNetwork::Get().WatchToEnd();
    LocalAdNetwork::Get().Close();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, AdsBackOffTest,
    ::testing::Values(
        BackOffCase{AdKind::Interstitial, "Interstitial failed to load with error code: ",
                    "Interstitial loaded", &AdsController::interstitialRetryAttempt,
                    [](AdsController& a) { a.ShowInterstitialAd(), WatchAndClose(); }},
        BackOffCase{AdKind::Rewarded, "Rewarded ad failed to load with error code: ",
                    "Rewarded ad loaded", &AdsController::rewardedRetryAttempt,
                    [](AdsController& a) { a.ShowRewardedVideoAd("x"), WatchAndClose(); }},
        BackOffCase{AdKind::RewardedInterstitial,
                    "Rewarded interstitial ad failed to load with error code: ",
                    "Rewarded interstitial ad loaded",
                    &AdsController::rewardedInterstitialRetryAttempt,
                    [](AdsController& a) { a.ShowRewardedInterstitialAd(), WatchAndClose(); }}),
    [](const auto& info) {
        // The index follows the order of the Values list above, so both must change together.
        // AdKindName will not do here: it yields "rewarded-interstitial", and test names may not
        // hold a hyphen.
        return std::string(info.index == 0   ? "Interstitial"
                           : info.index == 1 ? "Rewarded"
                                             : "RewardedInterstitial");
    });

TEST_F(AdsControllerTest, DisplayFailuresAndClosesReloadAtOnce) {
    AdsController* ads = BringUp();
    net().FailNextDisplay(AdKind::Interstitial, AdErrorCode::InternalError);
    size_t mark = lines_.size();
    ads->ShowInterstitialAd();
    // No frame runs between the show and this search, so the failure and the new load both happen
    // inside the call, without the back-off that failed loads get.
    const Line* failed =
        Find("log: Interstitial failed to display with error code: InternalError", mark);
    ASSERT_TRUE(failed) << Dump();
    EXPECT_TRUE(Find("ad: LoadInterstitial", failed - lines_.data())) << Dump();
    EXPECT_TRUE(Find("adnet: load interstitial", failed - lines_.data())) << Dump();
    // The reload has to finish before the interstitial can be shown again.
    ASSERT_TRUE(RunUntil([&] { return Find("log: Interstitial loaded", mark) != nullptr; }, 2));

    ads->ShowInterstitialAd();
    ASSERT_TRUE(net().fullScreenAd());
    EXPECT_FALSE(net().Close()) << "an interstitial shows its close control after a while";
    // By now the close control has appeared, so the Close that was refused above succeeds.
    RunSeconds(2.1);
    mark = lines_.size();
    ASSERT_TRUE(net().Close());
    const Line* dismissed = Find("log: Interstitial dismissed", mark);
    ASSERT_TRUE(dismissed) << Dump();
    EXPECT_TRUE(Find("ad: LoadInterstitial", dismissed - lines_.data())) << Dump();
}

TEST_F(AdsControllerTest, RewardGrantsFollowTheFirstContainedString) {
    // The order of the tests inside GiveReward decides mixed strings: "Free_Coins and 2X Coins"
    // pays 1000, not 1500, and "Unlock_Tarvo_Free_Coins" counts as a car and pays nothing. The
    // last two cases match no grant, yet the event and the log line still follow.
    struct Case {
        const char* info;
        int coins;
        const char* storedKey;  // holds "Unlocked" afterwards, or null
        const char* hooks;      // hooks called, in order
    } cases[] = {
        {"Unlock_Tarvo_2", 0, "Unlock_Tarvo_2", "car "},
        {"Free_Coins", 1000, nullptr, "coins "},
        {"2X Coins", 500, nullptr, "double "},
        {"Skip_Levels", 0, nullptr, "skip progress "},
        {"Free_Coins and 2X Coins", 1000, nullptr, "coins "},
        {"Unlock_Tarvo_Free_Coins", 0, "Unlock_Tarvo_Free_Coins", "car "},
        {"UnlockMode_OffroadMode", 0, nullptr, ""},
        {"UnlockLevels_Parking", 0, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info);
        // A new start per case empties the stored prefs, so coins and unlock keys do not add up
        // from case to case. The hooks are set afterwards because SetUp clears them.
        TearDown();
        SetUp();
        std::string called;
        AdRewardHooks::HandleCarUnlockReward = [&] { called += "car "; };
        AdRewardHooks::CoinsText = [&] { called += "coins "; };
        AdRewardHooks::HideDoubleRewardButton = [&] { called += "double "; };
        AdRewardHooks::LevelsProgression = [&] { called += "progress "; };
        GameManager* gm = engine().CreateObject("GameManager")->AddComponent<GameManager>();
        auto* listener = engine().CreateObject("Menu")->AddComponent<RewardListener>();
        AdsController* ads = MakeController();
        ads->RewardInfo = c.info;
        // The level-skip flag comes from core's own hook, which runs before the level's.
        if (std::string(c.info) == "Skip_Levels")
            AdRewardHooks::LevelsProgression = [&] {
                // Reads the flag at the moment the level's hook runs, so "skip progress" shows
                // that it was already set by then.
                called += gm->skiplevel ? "skip progress " : "progress ";
            };

        // Called directly, with no video: RewardInfo alone selects the grant.
        ads->GiveReward();

        EXPECT_EQ(Coins(), c.coins);
        EXPECT_EQ(called, c.hooks);
        if (c.storedKey) {
            EXPECT_EQ(Prefs::Get().GetString(c.storedKey), "Unlocked");
        }
        // The whole reward string becomes the key, so "Unlock_Tarvo_Free_Coins" must not leave
        // "Unlock_Tarvo_2" behind.
        EXPECT_EQ(Prefs::Get().HasKey("Unlock_Tarvo_2"), std::string(c.info) == "Unlock_Tarvo_2");
        EXPECT_EQ(listener->heard, std::vector<std::string>{c.info});
        EXPECT_EQ(gm->skiplevel, std::string(c.info) == "Skip_Levels");
        ASSERT_FALSE(lines_.empty());
        // The log line comes last, after the grant, the hooks and the event.
        EXPECT_EQ(lines_.back().text,
                  std::string("log: User Earned Reward: Reward Info:[") + c.info + "]");
    }
}

TEST_F(AdsControllerTest, TheRewardEventReachesListenersOnlyWhileTheyAreEnabled) {
    AdsController* ads = MakeController();
    auto* listener = engine().CreateObject("Menu")->AddComponent<RewardListener>();
    auto* other = engine().CreateObject("Race")->AddComponent<RewardListener>();
    ads->RewardInfo = "UnlockMode_TrollyMode";
    ads->GiveReward();
    // Two ways to go deaf: one listener is disabled itself, the other sits on an object made
    // inactive. Only the first is switched back on.
    listener->SetEnabled(false);
    other->gameObject()->SetActive(false);
    ads->RewardInfo = "Free_Coins";
    ads->GiveReward();
    listener->SetEnabled(true);
    ads->RewardInfo = "2X Coins";
    ads->GiveReward();
    // "Free_Coins" was raised while both were off and is not replayed when the listener returns.
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"UnlockMode_TrollyMode", "2X Coins"}));
    EXPECT_EQ(other->heard, (std::vector<std::string>{"UnlockMode_TrollyMode"}));

    // Without the event asset the grants still happen and nobody hears of them.
    ads->OnUserEarnedReward = nullptr;
    ads->RewardInfo = "Free_Coins";
    ads->GiveReward();
    // 1000 + 500 + 1000 from the three coin rewards; the mode unlock paid none.
    EXPECT_EQ(Coins(), 2500);
    EXPECT_EQ(listener->heard.size(), 2u);
}

TEST_F(AdsControllerTest, ARewardedVideoPaysWhenWatchedToTheEndAndNothingWhenClosedEarly) {
    AdsController* ads = BringUp();
    auto* listener = engine().CreateObject("Menu")->AddComponent<RewardListener>();
    int raised = 0;
    // This is the controller's own event, counted apart from the shared one that RewardListener
    // hears.
    ads->OnUserEarnedRewardEvent.AddListener([&] { ++raised; });

    // Closed early: nothing paid, no event, and the next video loads.
    ads->ShowRewardedVideoAd("2X Coins");
    // The string is stored when the video is shown, so it is in place when the reward is earned
    // later.
    EXPECT_EQ(ads->RewardInfo, "2X Coins");
    ASSERT_TRUE(net().fullScreenAd());
    // Unlike an interstitial, a rewarded video can be closed from the start, which is why the
    // early close below succeeds.
    EXPECT_TRUE(net().fullScreenAd()->canClose);
    RunSeconds(5);
    size_t mark = lines_.size();
    ASSERT_TRUE(net().Close());
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(listener->heard.empty());
    EXPECT_TRUE(Find("log: Rewarded ad dismissed", mark));
    EXPECT_TRUE(Find("adnet: load rewarded", mark));
    EXPECT_FALSE(Has("log: Rewarded ad received reward"));

    // Watched to the end: the reward, the events, then the close.
    ASSERT_TRUE(RunUntil([&] { return Find("log: Rewarded ad loaded", mark) != nullptr; }, 2));
    ads->ShowRewardedVideoAd("2X Coins");
    RunSeconds(15.1);  // the countdown runs out by itself
    // The reward is paid when the countdown ends, while the video is still on screen, not when it
    // is closed.
    EXPECT_TRUE(net().fullScreenAd()->rewardEarned);
    EXPECT_EQ(Coins(), 500);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(listener->heard, std::vector<std::string>{"2X Coins"});
    EXPECT_TRUE(Has("log: Rewarded ad received reward"));
    ASSERT_TRUE(net().Close());
    EXPECT_EQ(Coins(), 500) << "closing after the end pays nothing more";
}

TEST_F(AdsControllerTest, ARewardedRequestWithNoVideoReadyChangesNothing) {
    // Switched off before the controller exists, so none of its loads can succeed.
    net().settings.fill = false;
    AdsController* ads = MakeController();
    RunSeconds(4);
    // A value unlike the requested one, so that an overwrite by the failed request would show.
    ads->RewardInfo = "Free_Coins";
    size_t mark = lines_.size();
    ads->ShowRewardedVideoAd("2X Coins");
    EXPECT_EQ(ads->RewardInfo, "Free_Coins");
    EXPECT_FALSE(Find("adnet: show rewarded", mark));
    EXPECT_FALSE(net().fullScreenAd());
}

TEST_F(AdsControllerTest, ARewardedInterstitialPaysNothingAndRaisesNoEvent) {
    AdsController* ads = BringUp();
    auto* listener = engine().CreateObject("Menu")->AddComponent<RewardListener>();
    ads->InitializeRewardedInterstitialAds();
    ASSERT_TRUE(RunUntil([&] { return Has("log: Rewarded interstitial ad loaded"); }, 2));
    ads->ShowRewardedInterstitialAd();
    net().WatchToEnd();
    EXPECT_TRUE(Has("log: Rewarded interstitial ad received reward"));
    // The reward callback of this kind logs but does not reach GiveReward, so there are no coins
    // and no shared event.
    EXPECT_FALSE(Has("ad: GiveReward"));
    EXPECT_TRUE(listener->heard.empty());
    EXPECT_EQ(Coins(), 0);
}

TEST_F(AdsControllerTest, OfflineTheShowHideAndLoadRequestsReachNoNetwork) {
    AdsController* ads = BringUp();
    // Goes offline after the ads have loaded, so it is the network check that stops the requests
    // and not a missing ad.
    Device::SetOffline(true);
    size_t mark = lines_.size();
    ads->ShowInterstitialAd();
    ads->ShowRewardedVideoAd("Free_Coins");
    ads->LoadInterstitial();
    ads->LoadRewardedAd();
    ads->ShowBanner();
    ads->HideBanner();
    ads->ShowMediumRect();
    ads->HideMediumRect();
    // rfind with position 0 is a prefix test: it returns 0 just when the line starts with
    // "adnet:".
    for (size_t i = mark; i < lines_.size(); ++i)
        EXPECT_NE(lines_[i].text.rfind("adnet:", 0), 0u) << lines_[i].text;
    EXPECT_TRUE(Has("ad: ShowRewardedVideoAd Free_Coins"));
    // The toggles and the rewarded interstitial do not look at the network state.
    mark = lines_.size();
    ads->ToggleBannerVisibility();
    ads->LoadRewardedInterstitialAd();
    EXPECT_TRUE(Find("adnet: show banner", mark));
    EXPECT_TRUE(Find("adnet: load rewarded-interstitial", mark));
    EXPECT_TRUE(ads->isBannerShowing);
}

TEST_F(AdsControllerTest, BannersShowInTheTopRightCornerAndToggle) {
    AdsController* ads = BringUp();
    // Set-up creates and loads the banners but leaves them hidden until they are asked for.
    EXPECT_TRUE(net().visibleBanners().empty());
    ads->ShowBanner();
    ASSERT_EQ(net().visibleBanners().size(), 1u);
    EXPECT_EQ(net().visibleBanners()[0].kind, AdKind::Banner);
    EXPECT_EQ(net().visibleBanners()[0].position, AdPosition::TopRight);
    EXPECT_TRUE(Has("log: Banner ad revenue paid"));
    ads->ToggleBannerVisibility();  // the flag was never set, so this shows
    ads->ToggleBannerVisibility();  // and this hides
    EXPECT_TRUE(net().visibleBanners().empty());
    EXPECT_FALSE(ads->isBannerShowing);
}

TEST_F(AdsControllerTest, APanelWithMediumRectangleSwapsItForTheBanner) {
    Registry::Get().Add<GpAds>("GpAds");
    MakeController();
    GameObject* panel = engine().CreateObject("More Games");
    // The object is inactive before GpAds is added, so the component is first enabled by the
    // SetActive after mark.
    panel->SetActive(false);
    panel->AddComponent<GpAds>();
    size_t mark = lines_.size();
    panel->SetActive(true);
    panel->SetActive(false);
    std::vector<std::string> calls;
    // Keeps the controller's own calls; network lines start with "adnet:" and do not match "ad: ".
    for (size_t i = mark; i < lines_.size(); ++i)
        if (lines_[i].text.rfind("ad: ", 0) == 0) calls.push_back(lines_[i].text);
    EXPECT_EQ(calls, (std::vector<std::string>{"ad: ShowMediumRect", "ad: HideBanner",
                                               "ad: HideMediumRect", "ad: ShowBanner"}));
}

TEST_F(AdsControllerTest, ALaterCopyStaysAliveWithoutStartingTheNetworkAgain) {
    AdsController* first = MakeController();
    AdsController* second = MakeController();
    // The first controller keeps the Instance slot, and the second is moved to the persistent
    // scene instead of being destroyed.
    EXPECT_EQ(AdsController::Instance.get(), first);
    EXPECT_EQ(second->gameObject()->scene(), &engine().persistentScene());
    RunUntil([this] { return Has("log: Rewarded ad loaded"); }, 10);
    EXPECT_EQ(Count("adnet: initialize"), 1);
    EXPECT_EQ(Count("log: Interstitial loaded"), 1);
    first->ShowRewardedVideoAd("Free_Coins");
    net().WatchToEnd();
    // Had the second copy also answered the network's callbacks, one video would have paid 2000.
    EXPECT_EQ(Coins(), 1000) << "one reward, not one per copy";
}

}  // namespace
}  // namespace th
