// A hostile or broken promotion server: bad JSON, wrong types, huge bodies, stalls, redirects to
// other schemes, and video names that try to leave their folder. None of it may crash the game,
// write outside "UTM_Videos", or hold a frame.
#include <gtest/gtest.h>

#include "PromoFixture.h"

namespace th {
namespace {

using promotest::Item;
using promotest::ListJson;
using promotest::PngBytes;
using promotest::PromoTest;
using promotest::VideoBytes;
using Behaviour = test::LoopbackServer::Behaviour;

// The server answers the list with `body`; the run ends with the error event and no chain.
TEST_F(PromoTest, BrokenListsEndWithAnErrorEvent) {
    // Each case pairs a body with the exact error text its event must carry. The 100000 nested
    // brackets are well-formed JSON, so they get past parsing and fail for lacking the list, which
    // also shows that such depth does not exhaust the stack.
    struct Case {
        const char* what;
        std::string body;
        std::string error;
    } cases[] = {
        {"not JSON", "{\"UTM_Data\": [", "the answer is not JSON"},
        {"an HTML error page", "<html><title>Bad Gateway</title></html>", "the answer is not JSON"},
        {"no list", "{\"UTM_Data\": 7}", "the answer has no list \"UTM_Data\""},
        {"a list at the top", "[1,2,3]", "the answer has no list \"UTM_Data\""},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']'),
         "the answer has no list \"UTM_Data\""},
    };
    for (const Case& c : cases) {
        server.Set("/utm", 200, c.body, "application/json");
        LocalAnalytics::Get().Reset();
        // Reset also switches collection off, so it has to be turned on again for each case.
        LocalAnalytics::Get().SetAnalyticsCollectionEnabled(true);
        MakeModule();
        ASSERT_TRUE(RunToEnd()) << c.what;
        auto events = LocalAnalytics::Get().events();
        ASSERT_FALSE(events.empty()) << c.what;
        // The error must be the last event, so nothing may be logged after the failed request.
        EXPECT_EQ(events.back().name, "UTM_ServerRequest_Error") << c.what;
        EXPECT_EQ(events.back().parameters, (EventParameters{{"error", c.error}})) << c.what;
        // All cases share one engine, so the old module is destroyed and six frames run before the
        // next MakeModule points `utm` and `handler` at a new object.
        engine().Destroy(utm->gameObject());
        Seconds(0.1f);
    }
}

TEST_F(PromoTest, WrongTypesKeepDefaultsAndTheRestLoads) {
    server.Set("/a.png", 200, PngBytes(4, 4), "image/png");
    // Five entries: three that are not objects, one icon with only its type and file usable, and
    // one whose type is an object.
    std::string list =
        "{\"UTM_Data\": [7, \"x\", null, {\"id\": \"9\", \"title\": 5, \"type\": \"icon\", "
        "\"file\": \"" +
        server.Url("/a.png") +
        "\", \"duration\": \"long\", "
        "\"priority\": 1e300, \"screen\": [1]}, {\"type\": {\"a\": 1}}]}";
    server.Set("/utm", 200, list, "application/json");
    MakeModule();
    // The capture starts before the first frame, so it sees the lines logged while the list is
    // read.
    LogCapture log;
    ASSERT_TRUE(RunToEnd());
    // The three non-objects are left out; the wrongly typed fields take their defaults (a
    // screen of none shows anywhere); the item whose type is an object has no format and ends
    // the chain after the first.
    EXPECT_TRUE(log.Contains("UTM response: 3 item(s) left out"));
    ASSERT_EQ(handler->iconList.size(), 1u);
    const Variables& v = handler->iconList[0].data;
    // The string "9" is not converted to a number, so the id stays at its default.
    EXPECT_EQ(v.id, 0);
    EXPECT_EQ(v.title, "");
    // 1e300 is a number but far outside the range of an int, so it is replaced by the default
    // instead of being cast.
    EXPECT_EQ(v.priority, 0);
    EXPECT_EQ(v.duration, 0.0f);
    EXPECT_EQ(v.screen, "");
    EXPECT_TRUE(log.Contains("UTM Type  not defined"));
}

TEST_F(PromoTest, HugeBodiesAreCutOff) {
    // A list past its bound, a picture past its bound and a video that never ends.
    server.Set("/utm", 200, std::string(PromoLimits::Get().list.maxBytes + 1, ' '),
               "application/json");
    // The body is one byte over the bound and all spaces. The size error, rather than the one for
    // bad JSON, shows that the bound is applied before parsing.
    MakeModule();
    LogCapture log;
    ASSERT_TRUE(RunToEnd());
    auto events = LocalAnalytics::Get().events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, "UTM_ServerRequest_Error");
    EXPECT_EQ(
        events.back().parameters[0].second,
        "response larger than " + std::to_string(PromoLimits::Get().list.maxBytes) + " bytes");
    engine().Destroy(utm->gameObject());
    Seconds(0.1f);

    // A low bound lets the endless body reach it quickly. The fixture's destructor puts the saved
    // limits back.
    PromoLimits::Get().video.maxBytes = 200000;
    server.Set("/big.png", 200, std::string(PromoLimits::Get().picture.maxBytes + 10, 'p'),
               "image/png");
    // This is a valid PNG just one pixel too wide, so it is the side limit that refuses it and not
    // the byte limit.
    server.Set("/wide.png", 200, PngBytes(PromoLimits::Get().maxPictureSide + 1, 1), "image/png");
    server.Misbehave("/endless", Behaviour::Endless);
    server.Set("/utm", 200,
               ListJson({{1, "Big", "icon", server.Url("/big.png")},
                         {2, "Wide", "native", server.Url("/wide.png")},
                         {3, "Endless", "bannervideo", server.Url("/endless")}}),
               "application/json");
    MakeModule();
    ASSERT_TRUE(RunToEnd());
    EXPECT_TRUE(handler->iconList.empty());
    EXPECT_TRUE(handler->nativeList.empty());
    EXPECT_TRUE(handler->bannerVideoList.empty());
    // The file name is built from title and id: "Endless" with id 3 gives Endless_ID(3)_.MP4.
    EXPECT_TRUE(
        log.Contains("Video 'Endless_ID(3)_.MP4' Failed to Download. Error : response larger than "
                     "200000 bytes"));
    EXPECT_TRUE(log.Contains("is larger than " + std::to_string(PromoLimits::Get().maxPictureSide) +
                             " a side"));
    EXPECT_EQ(FilesWritten(), std::vector<std::string>{}) << "no part of a refused video stays";
    // The longest frame has not been reset since the start, so this covers both halves of the
    // test.
    EXPECT_LT(longestFrame, promotest::kFrameBudget);
}

TEST_F(PromoTest, AStalledServerHoldsNoFrame) {
    server.Misbehave("/utm", Behaviour::Stall);
    // Half a second is shorter than the fixture's one-second stall limit, so the overall time-out
    // is what ends this transfer.
    PromoLimits::Get().list.timeoutMs = 500;
    MakeModule();
    // Seconds runs frames back to back without waiting on requests, unlike Pump, so 3.6 s of game
    // time passes in far less real time and the first request is still out afterwards.
    Seconds(3.6f);
    ASSERT_EQ(utm->attempts, 1);
    // While the server sends nothing the game runs on, frame after frame.
    longestFrame = {};
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_EQ(utm->attempts, 1);
    // A nonzero routine shows that the module is still waiting for its answer and has not given
    // up.
    EXPECT_NE(utm->serverRoutine, 0);
    EXPECT_LT(longestFrame, promotest::kFrameBudget);
    // The stall ends as a connection error, retried like one.
    ASSERT_TRUE(Pump([&] { return utm->attempts >= 2; }));
    // Destroying the module ends its transfer.
    engine().Destroy(utm->gameObject());
    Frame();
    // `utm` must not be read after the destroy, so the condition asks WebRequest alone.
    ASSERT_TRUE(Pump([] { return WebRequest::InFlight() == 0; }, 600));
}

TEST_F(PromoTest, RedirectsToOtherSchemesAreRefused) {
    server.Redirect("/to-file.png", "file:///etc/passwd");
    // Plain http is accepted for the loopback server, but a redirect to another host over http is
    // refused.
    server.Redirect("/to-remote.png", "http://203.0.113.7/x.png");
    server.Redirect("/to-ok.png", "/ok.png");
    server.Set("/ok.png", 200, PngBytes(2, 2), "image/png");
    server.Set("/utm", 200,
               ListJson({{1, "File", "icon", server.Url("/to-file.png")},
                         {2, "Remote", "icon", server.Url("/to-remote.png")},
                         {3, "Fine", "icon", server.Url("/to-ok.png")},
                         {4, "Shell", "icon", "file:///etc/passwd"}}),
               "application/json");
    MakeModule();
    LogCapture log;
    ASSERT_TRUE(RunToEnd());
    // Items 1 and 2 are refused at the redirect and item 4 names a file address directly. Item 3
    // remains, since its redirect stays on the loopback server, and the refusals before it do not
    // stop the chain.
    ASSERT_EQ(handler->iconList.size(), 1u);
    EXPECT_EQ(handler->iconList[0].data.id, 3);
    EXPECT_TRUE(
        log.Contains("Texture 'File' Failed to Download. Error : redirect to a refused address"));
    EXPECT_TRUE(
        log.Contains("Texture 'Remote' Failed to Download. Error : redirect to a refused address"));
    EXPECT_EQ(server.CountOf("/ok.png"), 1);
}

// The titles try parent folders, an absolute path, backslashes with a control character, bare dots
// and excessive length. ListJson does not escape titles, so the third is already written as JSON
// text and decodes to a backslash and the character 0x07.
TEST_F(PromoTest, VideoNamesStayInsideTheirFolder) {
    server.Set("/v", 200, VideoBytes(2, 2, 5, 1));
    std::string longTitle(500, 'L');
    server.Set("/utm", 200,
               ListJson({{1, "../../escape", "iconvideo", server.Url("/v")},
                         {2, "/etc/cron.d/x", "bannervideo", server.Url("/v")},
                         {3, "a\\\\b\\u0007c", "nativevideo", server.Url("/v")},
                         {4, "..", "interstitialvideo", server.Url("/v")},
                         {5, longTitle, "rewardedvideo", server.Url("/v")}}),
               "application/json");
    MakeModule();
    ASSERT_TRUE(RunToEnd());
    std::vector<std::string> want = {
        "UTM_Videos/" + std::string(64, 'L') + "_ID(5)_.MP4",
        "UTM_Videos/_.MP4_ID(1)_.MP4",
    };
    auto files = FilesWritten();
    // Five videos must give five files, so cleaning the names may not make two of them collide.
    ASSERT_EQ(files.size(), 5u);
    for (auto& f : files) {
        // rfind from position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(f.rfind("UTM_Videos/", 0), 0u) << f;
        // 11 is the length of "UTM_Videos/", so `name` is what follows the folder.
        std::string name = f.substr(11);
        EXPECT_EQ(name.find('/'), std::string::npos) << f;
        EXPECT_EQ(name.find(".."), std::string::npos) << f;
        // The longest name here is 64 characters of title plus the 11 of "_ID(5)_.MP4", 75 in all.
        EXPECT_LE(name.size(), 80u) << f;
        // Reading the bytes as unsigned keeps those above 0x7f from comparing as negative.
        for (unsigned char ch : name)
            EXPECT_GE(ch, 0x20) << f;
    }
    // The title is cut to 64 characters but the id suffix stays whole, so long titles with the
    // same beginning still get different files.
    EXPECT_TRUE(
        FileStorage::Exists(dataDir() + "/UTM_Videos/" + std::string(64, 'L') + "_ID(5)_.MP4"));
}

// A leading dot becomes an underscore and a dot right after another is dropped, so "../../x" turns
// into "_._._x". Separators, spaces, control characters and each byte outside ASCII become one
// underscore, which gives the two-byte é two of them. An empty name becomes "_", and 96 characters
// is the cut.
TEST(SafeFileNameTest, Table) {
    struct Case {
        std::string in, out;
    } cases[] = {{"Racer", "Racer"},
                 {"../../x", "_._._x"},
                 {"a/b\\c", "a_b_c"},
                 {"..", "_."},
                 {"x..y", "x.y"},
                 {".hidden", "_hidden"},
                 {"", "_"},
                 {"tab\there", "tab_here"},
                 {"caf\xc3\xa9", "caf__"},
                 {"Title (2)", "Title_(2)"},
                 {std::string(200, 'x'), std::string(96, 'x')}};
    for (auto& c : cases)
        EXPECT_EQ(FileStorage::SafeFileName(c.in), c.out) << c.in;
}

TEST_F(PromoTest, StaleVideosAreDeletedAndLimitsHold) {
    std::filesystem::create_directories(dataDir() + "/UTM_Videos");
    // Id 77 is not in the served list, so this file counts as left over from an earlier list.
    std::ofstream(dataDir() + "/UTM_Videos/Old_ID(77)_.MP4") << "old";
    server.Set("/v", 200, VideoBytes(2, 2, 5, 1));
    std::vector<Item> items;
    for (int i = 1; i <= 4; ++i)
        items.push_back({i, "Reward" + std::to_string(i), "rewardedvideo", server.Url("/v")});
    server.Set("/utm", 200, ListJson(items), "application/json");
    MakeModule();
    ASSERT_TRUE(RunToEnd());
    // Four videos are offered against a limit of two: two are downloaded, and the other two wait
    // in videosOnDemand without a file.
    EXPECT_EQ(handler->rewardedVideoList.size(), 2u) << "maxRewardedVideoLimit";
    EXPECT_EQ(handler->videosOnDemand.size(), 2u);
    EXPECT_FALSE(FileStorage::Exists(dataDir() + "/UTM_Videos/Old_ID(77)_.MP4"));
    EXPECT_EQ(FilesWritten().size(), 2u);
}

TEST_F(PromoTest, AVideoHeldBackByTheLimitTakesTheShownOnesPlace) {
    server.Set("/v", 200, VideoBytes(2, 2, 5, 1));
    std::vector<Item> items;
    for (int i = 1; i <= 3; ++i)
        items.push_back({i, "Reward" + std::to_string(i), "rewardedvideo", server.Url("/v")});
    server.Set("/utm", 200, ListJson(items), "application/json");
    MakeModule();
    ASSERT_TRUE(RunToEnd());
    ASSERT_EQ(handler->rewardedVideoList.size(), 2u);
    // Of three videos, two fill the limit and the third is held back.
    ASSERT_EQ(handler->videosOnDemand.size(), 1u);
    // The handler needs an object to show, so an inactive one is handed to it and becoming active
    // is the sign that the video opened.
    GameObject* full = engine().CreateObject("Rewarded");
    full->SetActive(false);
    handler->rewardedVideoUTM.Reset(full);
    handler->ShowRewardedVideoUTM();
    ASSERT_TRUE(full->activeSelf());
    handler->currentVideo = handler->rewardedVideoList[0];
    // The path is copied first, so the check below does not depend on what currentVideo holds
    // after closing.
    const std::string shown = handler->currentVideo.videoPath;
    handler->CloseVideoUTM();
    // Closing starts a new download for the waiting video, so the chain has to finish before the
    // lists are checked.
    ASSERT_TRUE(Pump([&] { return !handler->chainRunning() && WebRequest::InFlight() == 0; }));
    EXPECT_FALSE(FileStorage::Exists(shown));
    ASSERT_EQ(handler->rewardedVideoList.size(), 2u);
    // The shown video leaves the list and the waiting one is appended, so item 3 is now at index
    // 1.
    EXPECT_EQ(handler->rewardedVideoList[1].data.id, 3);
    EXPECT_TRUE(handler->videosOnDemand.empty());
    EXPECT_EQ(FilesWritten().size(), 2u);
}

TEST_F(PromoTest, LowStorageSkipsVideos) {
    // This replaces the ample 10000 MB set by the fixture and must be in place before the module
    // runs.
    FileStorage::OverrideFreeSpaceMB(800);
    server.Set("/v", 200, VideoBytes(2, 2, 5, 1));
    server.Set("/utm", 200, ListJson({{1, "Clip", "iconvideo", server.Url("/v")}}),
               "application/json");
    MakeModule();
    LogCapture log;
    ASSERT_TRUE(RunToEnd());
    EXPECT_TRUE(handler->iconVideoList.empty());
    // Storage is checked before the request, so the video is not even asked for.
    EXPECT_EQ(server.CountOf("/v"), 0);
    EXPECT_TRUE(log.Contains("Not Enough Storage Available."));
}

}  // namespace
}  // namespace th
