// The server-driven promotion module against a loopback server: the request it sends, its
// retries, the rate-limit page, the item chain over every format, the device checks, the
// full-screen promotions and taps.
#include <gtest/gtest.h>

#include <algorithm>

#include "PromoFixture.h"
#include "platform/engine/Time.h"

namespace th {
namespace {

using promotest::Item;
using promotest::ListJson;
using promotest::PngBytes;
using promotest::PromoTest;
using promotest::VideoBytes;

// Serves one item for each of nine formats, four pictures and five videos, runs the module to its
// end, then checks the outcome from several sides: the handler's lists, the sprite and files, the
// log and events, and the request the server received.
TEST_F(PromoTest, EveryFormatIsDownloadedIntoItsList) {
    std::vector<Item> items;
    const char* pictures[] = {"icon", "smartbanner", "native", "interstitial"};
    const char* videos[] = {"iconvideo", "bannervideo", "nativevideo", "interstitialvideo",
                            "rewardedvideo"};
    // One counter runs through both loops, so the pictures get ids 1 to 4 and the videos 5 to 9.
    // The file names expected below rest on this order: iconvideo is 5, nativevideo is 7 and
    // rewardedvideo is 9. A format added to or moved within either array shifts them.
    int id = 1;
    for (const char* t : pictures) {
        server.Set(std::string("/p/") + t + ".png", 200, PngBytes(8, 4), "image/png");
        items.push_back(
            {id++, std::string("Game ") + t, t, server.Url(std::string("/p/") + t + ".png")});
    }
    for (const char* t : videos) {
        server.Set(std::string("/v/") + t, 200, VideoBytes(4, 4, 10, 3));
        items.push_back({id++, std::string("Clip_") + t, t, server.Url(std::string("/v/") + t)});
    }
    server.Set("/utm", 200, ListJson(items), "application/json");
    MakeModule();
    LogCapture log;
    ASSERT_TRUE(RunToEnd());

    EXPECT_EQ(handler->iconList.size(), 1u);
    EXPECT_EQ(handler->smartBannerList.size(), 1u);
    EXPECT_EQ(handler->nativeList.size(), 1u);
    EXPECT_EQ(handler->interstitialList.size(), 1u);
    for (auto* list :
         {&handler->iconVideoList, &handler->bannerVideoList, &handler->nativeVideoList,
          &handler->interstitialVideoList, &handler->rewardedVideoList})
        EXPECT_EQ(list->size(), 1u);
    // A picture is a runtime sprite of the whole picture.
    const RuntimeSprite* s = RuntimeSprites::Find(handler->iconList[0].sprite);
    // Must be an ASSERT: it leaves the test on a null sprite, where an EXPECT would go on to
    // dereference it.
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, 8);
    EXPECT_EQ(s->height, 4);
    EXPECT_EQ(handler->iconList[0].data.title, "Game icon");
    // The videos are files in UTM_Videos named after title and id.
    EXPECT_TRUE(FileStorage::Exists(dataDir() + "/UTM_Videos/Clip_iconvideo_ID(5)_.MP4"));
    EXPECT_EQ(handler->rewardedVideoList[0].videoPath,
              dataDir() + "/UTM_Videos/Clip_rewardedvideo_ID(9)_.MP4");

    for (const char* line :
         {"Game icon Icon Downloaded", "Game smartbanner Banner Downloaded",
          "Game native Native Downloaded", "Game interstitial Interstitial Downloaded",
          "Video 'Clip_nativevideo_ID(7)_.MP4' Downloaded", "UTM..............",
          "Analytics:UTM_ServerRequest_Successful"})
        EXPECT_TRUE(log.Contains(line)) << line;
    EXPECT_TRUE(log.Contains("API Response : \n{\"UTM_Data\":"));
    auto events = Events();
    // Sends and successes are counted apart: four pictures and five videos give nine successes,
    // while the list itself is asked for once.
    EXPECT_EQ(std::count(events.begin(), events.end(), "UTM_TextureRequest_Successful"), 4);
    EXPECT_EQ(std::count(events.begin(), events.end(), "UTM_VideoRequest_Successful"), 5);
    EXPECT_EQ(std::count(events.begin(), events.end(), "UTM_ServerRequest_Send"), 1);

    // The request: a form POST with the fixed fields.
    auto reqs = server.requests();
    // The list request is sure to be the first one, because the item addresses come out of its
    // answer.
    ASSERT_FALSE(reqs.empty());
    EXPECT_EQ(reqs[0].method, "POST");
    EXPECT_EQ(reqs[0].path, "/utm");
    EXPECT_EQ(reqs[0].body, "package=com.trailhead.offroad&header=0&utm_format=1&is_video=1");
    // Nine downloads must not hold up the game: even the slowest frame of the run has to stay
    // within the budget.
    EXPECT_LT(longestFrame, promotest::kFrameBudget);
}

// Brackets the start delay: nothing by 3.4 s, and one attempt by 3.4 + 0.2 = 3.6 s.
TEST_F(PromoTest, NothingHappensBeforeThreeAndAHalfSeconds) {
    server.Set("/utm", 200, ListJson({}), "application/json");
    MakeModule();
    Seconds(3.4f);
    EXPECT_EQ(server.requests().size(), 0u);
    EXPECT_EQ(utm->attempts, 0);
    Seconds(0.2f);
    // Reads the module's own counter and not the server's, since a request just sent may not have
    // reached the server yet.
    EXPECT_EQ(utm->attempts, 1);
}

// Five retries on top of the first try make six requests, with five gaps between them to measure.
TEST_F(PromoTest, ConnectionFailuresAreRetriedFiveTimesASecondApart) {
    server.Misbehave("/utm", test::LoopbackServer::Behaviour::Close);
    MakeModule();
    LogCapture log;
    Seconds(3.5f);
    std::vector<float> sentAt;
    int seen = 0;
    // Watches the attempt counter while frames run and notes the game time whenever it changes.
    // The wait ends when the server routine is gone; asking for attempts above zero as well keeps
    // it from ending before anything was sent.
    ASSERT_TRUE(Pump([&] {
        if (utm->attempts != seen) {
            seen = utm->attempts;
            sentAt.push_back(Time::time());
        }
        return utm->attempts > 0 && utm->serverRoutine == 0;
    }));
    // Stops here on a wrong count, since the gaps measured below would then mean little.
    ASSERT_EQ(sentAt.size(), 6u);
    // A retry waits a second after the failure comes back; how long the failure takes to come
    // back is real time, during which frames go on, so a loaded machine makes gaps a little longer.
    for (size_t i = 1; i < sentAt.size(); ++i) {
        // The lower bound sits 0.02 under the full second because the times are read between
        // frames and summed in floats.
        EXPECT_GE(sentAt[i] - sentAt[i - 1], 0.98f) << "attempt " << i + 1;
        EXPECT_LT(sentAt[i] - sentAt[i - 1], 1.3f) << "attempt " << i + 1;
    }
    EXPECT_EQ(server.CountOf("/utm"), 6);
    // The sixth failure is logged with the same retry wording, as number 6, although no seventh
    // request follows it.
    for (int n = 1; n <= 6; ++n)
        EXPECT_TRUE(log.Contains("Network Connection Error (retry - " + std::to_string(n) +
                                 " time(s)). Error: Server returned nothing (no headers, no data)"))
            << n;
    // Takes the full event records and not just their names, because the parameters are compared
    // too. The error has to be the last event, and it carries the transport's message unchanged.
    auto events = LocalAnalytics::Get().events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, "UTM_ServerRequest_Error");
    EXPECT_EQ(events.back().parameters,
              (EventParameters{{"error", "Server returned nothing (no headers, no data)"}}));
    EXPECT_TRUE(log.Contains(
        "Analytics:UTM_ServerRequest_Error_parameter_error:Server returned nothing (no headers, "
        "no data)"));
    // Nothing more after the sixth.
    Seconds(3);
    EXPECT_EQ(server.CountOf("/utm"), 6);
}

// A picture is retried on the same count as the list, but giving up costs just that item: the list
// is served normally, the first picture fails for good and the second must still arrive.
TEST_F(PromoTest, PictureConnectionFailuresAreRetriedFiveTimesThenTheChainGoesOn) {
    server.Misbehave("/gone.png", test::LoopbackServer::Behaviour::Close);
    server.Set("/b.png", 200, PngBytes(4, 4), "image/png");
    server.Set("/utm", 200,
               ListJson({{1, "Gone", "icon", server.Url("/gone.png")},
                         {2, "Next", "native", server.Url("/b.png")}}),
               "application/json");
    MakeModule();
    LogCapture log;
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(server.CountOf("/gone.png"), 6);
    EXPECT_TRUE(
        log.Contains("Network Connection Error (retry - 6 time(s)). Error: Server "
                     "returned nothing (no headers, no data)"));
    auto events = Events();
    // One error event stands for all six failures of the picture; it is not sent for each try.
    EXPECT_EQ(std::count(events.begin(), events.end(), "UTM_TextureRequest_Error"), 1);
    // Six sends for the failing picture and one for the next make seven.
    EXPECT_EQ(std::count(events.begin(), events.end(), "UTM_TextureRequest_Send"), 7);
    EXPECT_TRUE(handler->iconList.empty());
    EXPECT_EQ(handler->nativeList.size(), 1u) << "the chain goes on with the next item";
}

// An answer that arrives with status 429 is handled unlike a dropped connection: there is no
// retry, the event carries a fixed message in place of the page's text, and the item chain does
// not start.
TEST_F(PromoTest, RateLimitPageEndsTheModule) {
    server.Set("/utm", 429,
               "<html><head><title>Too Many Requests</title></head><body>slow down</body></html>",
               "text/html");
    MakeModule();
    LogCapture log;
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(server.CountOf("/utm"), 1);
    EXPECT_TRUE(log.Contains(
        "Too Many Requests to Server. Wait for 10 mints, then Re-Launch the Application"));
    auto events = LocalAnalytics::Get().events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, "UTM_ServerRequest_Error");
    EXPECT_EQ(events.back().parameters,
              (EventParameters{{"error", "Too Many Requests to Server"}}));
    EXPECT_FALSE(handler->chainRunning());
    // Five seconds is several times the one-second retry wait, so a late retry would show up in
    // the count.
    Seconds(5);
    EXPECT_EQ(server.CountOf("/utm"), 1);
}

// An item of unknown format stops the chain for good, unlike a picture that fails to download,
// after which the next item is tried.
TEST_F(PromoTest, UnknownFormatEndsTheChain) {
    server.Set("/a.png", 200, PngBytes(4, 4), "image/png");
    server.Set("/b.png", 200, PngBytes(4, 4), "image/png");
    server.Set("/utm", 200,
               ListJson({{1, "First", "icon", server.Url("/a.png")},
                         {2, "Odd", "popup", server.Url("/b.png")},
                         {3, "Third", "icon", server.Url("/b.png")}}),
               "application/json");
    MakeModule();
    LogCapture log;
    ASSERT_TRUE(RunToEnd());
    EXPECT_TRUE(log.Contains("UTM Type popup not defined"));
    ASSERT_EQ(handler->iconList.size(), 1u);
    EXPECT_EQ(handler->iconList[0].data.id, 1);
    // Items 2 and 3 share this address, so a count of zero shows both that the odd item was not
    // fetched and that the valid one after it was not reached.
    EXPECT_EQ(server.CountOf("/b.png"), 0);
}

TEST_F(PromoTest, AvailableMemoryOfFourHundredMBIsLowAndOneMoreIsNot) {
    MakeModule();
    // The figures are in kB and the limit is inclusive: 400 * 1024 = 409600 is low, 401 * 1024 =
    // 410624 is not. The last case is 401.5 MB, a figure that is not a whole number of megabytes.
    struct Case {
        long kb;
        bool low;
    } cases[] = {
        {400 * 1024, true}, {401 * 1024, false}, {300 * 1024, true}, {401 * 1024 + 512, false}};
    for (const Case& c : cases) {
        SetAvailableKB(c.kb);
        EXPECT_EQ(handler->IsMemoryLow(), c.low) << c.kb << " kB";
    }
    // Points the reader at a file that does not exist, so that no figure can be had at all.
    Device::SetMemInfoFile(dataDir() + "/no-such-file");
    EXPECT_FALSE(handler->IsMemoryLow()) << "an unreadable figure counts as enough";
}

TEST_F(PromoTest, LowMemoryOrNoNetworkSkipsTheRun) {
    server.Set("/utm", 200, ListJson({}), "application/json");
    // Each case breaks one condition and leaves the other met: 400 MB with a network, then 4 << 20
    // kB, which is 4 GB, without one. The log line then tells which check stopped the run.
    struct Case {
        long kb;
        bool offline;
        const char* line;
    } cases[] = {{400 * 1024, false, "Not Enough Memory Available."},
                 {4 << 20, true, "Internet Not Available."}};
    for (const Case& c : cases) {
        SetAvailableKB(c.kb);
        Device::SetOffline(c.offline);
        MakeModule();
        LogCapture log;
        // Four seconds carries the module past its 3.5 s start delay, so zero attempts means it
        // gave up and not that it was still waiting.
        Seconds(4);
        EXPECT_TRUE(log.Contains(c.line)) << c.line;
        EXPECT_EQ(utm->attempts, 0);
        // Removes the module and lets some frames pass, so the next round is judged on its own
        // module alone.
        engine().Destroy(utm->gameObject());
        Seconds(0.1f);
    }
    // The offline switch is static and outlives the module, so it is put back by hand.
    Device::SetOffline(false);
    EXPECT_EQ(server.CountOf("/utm"), 0);
}

// Starts the chain straight on a hand-made list, without the start delay or the list request, so
// that the checks made by the chain itself are what is seen here.
TEST_F(PromoTest, TheChainEndsWhenMemoryRunsLowOrTheNetworkGoes) {
    server.Set("/a.png", 200, PngBytes(4, 4), "image/png");
    auto data = std::make_shared<UTM_Obj_Class>();
    data->UTM_Data.push_back({1, 0, "A", server.Url("/a.png"), "com.a", "icon", "", 0});
    // The good case comes last on purpose of the counts below: the same handler must still be able
    // to run a chain after two that ended early.
    struct Case {
        long kb;
        bool offline;
        const char* line;
    } cases[] = {{400 * 1024, false, "Available Memory Less Then 400MB"},
                 {4 << 20, true, "Internet Not Available."},
                 {4 << 20, false, "A Icon Downloaded"}};
    MakeModule();
    for (const Case& c : cases) {
        SetAvailableKB(c.kb);
        Device::SetOffline(c.offline);
        LogCapture log;
        handler->LoadAndAssignDataByRecursive(data, 0);
        ASSERT_TRUE(Pump([&] { return !handler->chainRunning(); }));
        EXPECT_TRUE(log.Contains(c.line)) << c.line;
    }
    Device::SetOffline(false);
    // One request over three rounds: the two that ended early did not touch the server.
    EXPECT_EQ(server.CountOf("/a.png"), 1);
    EXPECT_EQ(handler->iconList.size(), 1u);
}

TEST_F(PromoTest, AuthorizationHeaderByAccount) {
    const std::string token = "7|" + std::string(36, 'a') + "B9c8";
    // Guards the rest of the test: with a malformed token, a missing bearer value would say
    // nothing about the account. The form is one digit, a bar and 40 letters or digits, here 36 +
    // 4.
    ASSERT_TRUE(PromoSettings::TokenWellFormed(token));
    PromoSettings::Get().token = token;
    server.Set("/utm", 200, ListJson({}), "application/json");
    for (UTM_Account account :
         {UTM_Account::Account1, UTM_Account::Account2, UTM_Account::Account5}) {
        MakeModule(account);
        LogCapture log;
        ASSERT_TRUE(RunToEnd());
        // The list is empty, so no item download follows and the last request is the one for the
        // list.
        auto req = server.requests().back();
        // The header is present for all three accounts; for the second and fifth its value is
        // empty.
        ASSERT_TRUE(req.has("authorization"));
        EXPECT_EQ(req.headers["authorization"],
                  account == UTM_Account::Account1 ? "Bearer " + token : "")
            << static_cast<int>(account);
        for (auto& l : log.lines())
            EXPECT_EQ(l.find(token), std::string::npos) << "the token is never logged: " << l;
        engine().Destroy(utm->gameObject());
        Seconds(0.1f);
    }
    // A freshly made module is on the second account.
    EXPECT_EQ(UTM_Class().userAccount, UTM_Account::Account2);
}

TEST(PromoTokenTest, TokenForm) {
    const std::string good = "7|" + std::string(40, 'Z');
    // A good token is 2 + 40 = 42 characters long. Length alone does not pass: "123|" with 38
    // letters, "1234" with 38 letters, a letter before the bar and a dash at the end are all 42
    // long too, and all are refused.
    struct Case {
        std::string token;
        bool ok;
    } cases[] = {{good, true},
                 {"0|" + std::string(20, 'a') + std::string(20, '9'), true},
                 {"123|" + std::string(38, 'a'), false},
                 {"a|" + std::string(40, 'a'), false},
                 {"1234" + std::string(38, 'a'), false},
                 {"1|" + std::string(39, 'a') + "-", false},
                 {"1|" + std::string(41, 'a'), false},
                 {"", false}};
    for (auto& c : cases)
        EXPECT_EQ(PromoSettings::TokenWellFormed(c.token), c.ok) << c.token;
}

TEST(PromoLinkTest, RewriteForPackageIdentifierAndExistingReferrer) {
    const std::string store = "https://store.example/apps/details?id=";
    // The cases in order: a bare package identifier is lower-cased and put behind the store
    // address; an old referrer value is replaced, not added to; everything after an existing
    // referrer is dropped, so "&x=2" goes; a space inside the link is removed. The new value joins
    // prefix, format and screen, with "=" written as %3D.
    struct Case {
        std::string link, want;
    } cases[] = {
        {"com.Example.Racer", store + "com.example.racer&referrer=utm_source%3DTHO_icon_MainMenu"},
        {"https://store.example/apps/details?id=com.x&referrer=utm_source%3DOLD_native_Store",
         "https://store.example/apps/details?id=com.x&referrer=utm_source%3DTHO_icon_MainMenu"},
        {"https://games.example/page?a=1&referrer=utm_source&x=2",
         "https://games.example/page?a=1&referrer=utm_source%3DTHO_icon_MainMenu"},
        {"https://games.example/my page",
         "https://games.example/mypage&referrer=utm_source%3DTHO_icon_MainMenu"},
    };
    for (auto& c : cases)
        EXPECT_EQ(RewriteLink(c.link, store, "THO", "icon", "MainMenu"), c.want) << c.link;
}

TEST(PromoLinkTest, OnlyWebAndStoreLinksMayOpen) {
    const std::string store = "market://details?id=";
    // The scheme is compared without regard to case. A web scheme is not enough by itself: a link
    // with nothing after it is refused, and so is one with a line break inside.
    struct Case {
        std::string link;
        bool ok;
    } cases[] = {{"https://games.example/x", true},
                 {"http://games.example/x", true},
                 {"HTTPS://games.example/x", true},
                 {"market://details?id=com.x", true},
                 {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},
                 {"intent://x", false},
                 {"https://", false},
                 {"https://a.example/\nb", false},
                 {"sh -c 'rm -rf /'", false},
                 {"", false}};
    for (auto& c : cases)
        EXPECT_EQ(LinkMayOpen(c.link, store), c.ok) << c.link;
}

TEST_F(PromoTest, TapOpensTheRewrittenLinkAndCountsTheClick) {
    MakeModule();
    LogCapture log;
    // The arguments are link, title, format and screen. The referrer ends in format then screen,
    // icon_MainMenu, but the event name runs title, screen, format: Racer_MainMenu_icon.
    UTM_Handler::ButtonClickOpenURL("com.example.racer", "Racer", "icon", "MainMenu");
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0],
              "https://store.example/apps/"
              "details?id=com.example.racer&referrer=utm_source%3DTHO_icon_MainMenu");
    EXPECT_TRUE(log.Contains("Referral : " + links[0]));
    auto events = LocalAnalytics::Get().events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "Racer_MainMenu_icon");
    EXPECT_EQ(events[0].parameters, (EventParameters{{"CTR", "1"}}));
    // A link that is neither web nor store is refused, with a line, and counts nothing.
    UTM_Handler::ButtonClickOpenURL("javascript:alert(1)", "Bad", "icon", "MainMenu");
    EXPECT_EQ(links.size(), 1u);
    // The refused link is logged with the referrer already on it, so the check is made on the
    // rewritten link, the one that would have been opened.
    EXPECT_TRUE(
        log.Contains("warning: promotion link refused (not a web or store link): "
                     "javascript:alert(1)&referrer=utm_source%3DTHO_icon_MainMenu"));
    EXPECT_EQ(LocalAnalytics::Get().events().size(), 1u);
    // Without sendAnalytics nothing is counted.
    utm->sendAnalytics = false;
    UTM_Handler::ButtonClickOpenURL("com.example.racer", "Racer", "icon", "MainMenu");
    EXPECT_EQ(links.size(), 2u);
    EXPECT_EQ(LocalAnalytics::Get().events().size(), 1u);
}

TEST_F(PromoTest, FullScreenPromotionStopsTimeAndSoundAndGivesThemBack) {
    MakeModule();
    GameObject* full = engine().CreateObject("Interstitial");
    full->SetActive(false);
    handler->interstitialUTM.Reset(full);
    handler->ShowInterstitialUTM();  // nothing loaded: nothing shows
    EXPECT_FALSE(full->activeSelf());
    // An entry in the list is enough for the promotion to show; the sprite name does not have to
    // belong to a real picture.
    handler->interstitialList.push_back({"~x", UTM_Type::interstitial, {}});
    // Half speed and not 1, so that closing is seen to bring back the earlier value and not just
    // normal speed.
    Time::SetTimeScale(0.5f);
    AudioListener::SetPause(false);
    handler->ShowInterstitialUTM();
    EXPECT_TRUE(full->activeSelf());
    EXPECT_TRUE(UTM_Handler::isUTMShowingFullScreenAd);
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    handler->CloseInterstitialUTM();
    EXPECT_FALSE(full->activeSelf());
    EXPECT_FALSE(UTM_Handler::isUTMShowingFullScreenAd);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_EQ(Time::timeScale(), 0.5f);
    // The time scale is static, so it is set back for whatever runs next.
    Time::SetTimeScale(1);
}

}  // namespace
}  // namespace th
