// The menu's promotion tiles, the promotion slots, the video player and which addresses the
// web layer talks to.
#include <gtest/gtest.h>

#include "PromoFixture.h"
#include "platform/engine/Random.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/Image.h"
#include "platform/web/Url.h"
#include "promo/CrossPromition.h"
#include "promo/UtmManager.h"

namespace th {
namespace {

using promotest::PngBytes;
using promotest::PromoTest;
using promotest::VideoBytes;

// Which tiles show, as "1" for shown and "." for hidden.
std::string Shown(const UtmManager& m) {
    // With three tiles and the middle one showing, the result is ".1.". It reads each tile's own
    // flag, in the order of allUtms.
    std::string s;
    for (auto& t : m.allUtms)
        s += t->activeSelf() ? '1' : '.';
    return s;
}

TEST_F(PromoTest, OneTileShowsThreeSecondsThenAtOnceAgain) {
    GameObject* panel = engine().CreateObject("Panel");
    GameObject* tile = engine().CreateObject("Tile", &panel->transform());
    // The panel is off while the component is added and its tiles are filled in, so switching it
    // on below is the first time the component is enabled with a complete list.
    panel->SetActive(false);
    auto* m = panel->AddComponent<UtmManager>();
    m->allUtms = {Handle<GameObject>(tile)};
    panel->SetActive(true);
    // Checked before any frame has run: the tile must show as soon as the panel is switched on.
    EXPECT_EQ(Shown(*m), "1");
    // Hidden and shown again in the same step: never a frame without it.
    for (int i = 0; i < 400; ++i) {
        Frame();
        ASSERT_EQ(Shown(*m), "1") << "frame " << i;
    }
    // Close switches off the whole panel, not just the tile.
    m->Close();
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(PromoTest, TilesRotateAtRandomEveryThreeSeconds) {
    // A fixed seed makes the run repeatable; the checks for all three tiles and for a repeat
    // depend on the sequence drawn.
    Random::InitState(7);
    GameObject* panel = engine().CreateObject("Panel");
    panel->SetActive(false);
    auto* m = panel->AddComponent<UtmManager>();
    for (int i = 0; i < 3; ++i)
        m->allUtms.emplace_back(engine().CreateObject("Tile", &panel->transform()));
    panel->SetActive(true);
    std::string seen;
    // Collects the shown index as one digit per step, such as "0211", moving one three-second turn
    // each time. Exactly one tile may show at each reading.
    for (int step = 0; step < 40; ++step) {
        std::string s = Shown(*m);
        ASSERT_EQ(std::count(s.begin(), s.end(), '1'), 1) << s;
        seen += static_cast<char>('0' + m->shownIndex());
        Seconds(3);
    }
    for (char c : std::string("012"))
        EXPECT_NE(seen.find(c), std::string::npos) << seen;
    // Compares each digit with the one before it, so "0211" would count as a repeat because of its
    // last two.
    bool repeat = false;
    for (size_t i = 1; i < seen.size(); ++i)
        repeat = repeat || seen[i] == seen[i - 1];
    EXPECT_TRUE(repeat) << "the same tile may come twice in a row: " << seen;
    // Hidden on enable, then one again.
    panel->SetActive(false);
    panel->SetActive(true);
    std::string after = Shown(*m);
    EXPECT_EQ(std::count(after.begin(), after.end(), '1'), 1) << after;
}

TEST_F(PromoTest, RefresherAlternatesWithThePriorityPicture) {
    // Even places walk through the pictures in turn and odd places hold the priority one. For
    // priority 3 that is 0 3 1 3 2 3 3 3 0 3 1: the priority picture also keeps its own turn, so
    // it shows three times running.
    struct Case {
        int priority;
        std::string want;
    } cases[] = {{3, "03132333031"}, {1, "01112131011"}, {0, "00102030001"}};
    for (const Case& c : cases) {
        GameObject* go = engine().CreateObject("Refresher");
        auto* img = go->AddComponent<Image>();
        auto* r = go->AddComponent<UTMRefresher>();
        r->utmAllAdsSprite = {"p0", "p1", "p2", "p3"};
        r->utmImageSprite.Reset(img);
        r->priorityUTM = c.priority;
        std::string seen;
        Frame();  // Start
        // Eleven readings hold six regular turns: the four pictures, then the wrap back to the
        // first and second.
        for (int i = 0; i < 11; ++i) {
            // The sprites are named "p0" to "p3", so dropping the first character leaves the
            // index.
            seen += img->sprite.substr(1);
            Seconds(3);
        }
        EXPECT_EQ(seen, c.want) << "priority " << c.priority;
        engine().Destroy(go);
        Frame();
    }
}

TEST_F(PromoTest, TestingScriptSwitchesAnObject) {
    GameObject* go = engine().CreateObject("Script");
    auto* s = go->AddComponent<UTM_Testing_Script>();
    GameObject* target = engine().CreateObject("Target");
    s->InverseGameObectAt("Target");
    // A new object starts active, so the first switch turns it off. The second is given the object
    // itself and turns it back on.
    EXPECT_FALSE(target->activeSelf());
    s->InverseGameObect(target);
    EXPECT_TRUE(target->activeSelf());
}

TEST_F(PromoTest, PictureSlotShowsDownloadsForItsScreenOrItsDefault) {
    MakeModule();
    GameObject* go = engine().CreateObject("Slot");
    // The slot is kept off until its type, screen and default are set, because it picks its
    // picture when it is enabled.
    go->SetActive(false);
    auto* img = go->AddComponent<Image>();
    auto* slot = go->AddComponent<CrossPromitionAD>();
    slot->type = UTM_Type::native;
    slot->screenName = Screen_Name::MoreGamesPanel;
    slot->defaultSprite = "promo_1";
    slot->defaultURL = "https://games.example/one";
    go->SetActive(true);
    EXPECT_EQ(img->sprite, "promo_1");
    // With no downloads the tap goes to the default link, still rewritten with the slot's format
    // and screen, and the event says "Default" where a title would stand.
    slot->OnClick();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0],
              "https://games.example/one&referrer=utm_source%3DTHO_native_MoreGamesPanel");
    EXPECT_EQ(LocalAnalytics::Get().events().back().name, "Default_MoreGamesPanel_native");

    auto item = [](int id, const char* screen, int priority, float duration) {
        Variables v;
        v.id = id;
        v.title = "T" + std::to_string(id);
        v.link = "com.example.t" + std::to_string(id);
        v.screen = screen;
        v.priority = priority;
        v.duration = duration;
        return v;
    };
    // Item 2 has the highest priority but belongs to another screen, so it must not appear. Item 3
    // names no screen and fits this one. A duration of 0 falls back to three seconds.
    handler->nativeList = {{"~a", UTM_Type::native, item(1, "MoreGamesPanel", 1, 2)},
                           {"~b", UTM_Type::native, item(2, "Garage", 9, 0)},
                           {"~c", UTM_Type::native, item(3, "", 5, 0)}};
    slot->ShowNext();  // highest priority first among those for its screen: 3, then 1
    EXPECT_EQ(img->sprite, "~c");
    // The turns, counted from ShowNext: "~c" until about 3 s, then "~a" for its own 2 s. At 3.05 +
    // 1.5 = 4.55 s it still shows; at 5.15 s the slot has gone back to "~c".
    Seconds(3.05f);
    EXPECT_EQ(img->sprite, "~a");
    Seconds(1.5f);
    EXPECT_EQ(img->sprite, "~a") << "the item's own duration, 2 s";
    Seconds(0.6f);
    EXPECT_EQ(img->sprite, "~c");
    // It turns with time stopped (the full-screen interstitial stops it).
    Time::SetTimeScale(0);
    Seconds(3.05f);
    EXPECT_EQ(img->sprite, "~a");
    Time::SetTimeScale(1);
    // The tap follows the item showing at that moment, which is item 1, and no longer the default.
    slot->OnClick();
    EXPECT_EQ(links.back(),
              "https://store.example/apps/"
              "details?id=com.example.t1&referrer=utm_source%3DTHO_native_MoreGamesPanel");
}

TEST_F(PromoTest, VideoSlotPlaysFramesAndFallsBackToItsPoster) {
    MakeModule();
    const std::string folder = UTM_Handler::VideoFolder();
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the slot opens it. Five frames of 4 by 2 at ten a second last half a second.
    std::ofstream(folder + "/good.MP4", std::ios::binary) << VideoBytes(4, 2, 10, 5);
    std::ofstream(folder + "/bad.MP4", std::ios::binary) << "\x00\x00\x00\x18"
                                                            "ftypmp42 not ours";
    Variables v;
    v.title = "Clip";
    v.link = "https://games.example/clip";
    handler->bannerVideoList = {{folder + "/good.MP4", UTM_Video_Type::bannervideo, v}};

    GameObject* go = engine().CreateObject("Video Slot");
    go->SetActive(false);
    auto* img = go->AddComponent<Image>();
    auto* slot = go->AddComponent<CrossPromitionVideoAD>();
    slot->type = UTM_Video_Type::bannervideo;
    slot->posterSprite = "poster";
    go->SetActive(true);
    ASSERT_TRUE(RuntimeSprites::IsRuntimeName(img->sprite)) << img->sprite;
    const RuntimeSprite* s = RuntimeSprites::Find(img->sprite);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, 4);
    EXPECT_EQ(s->height, 2);
    // Keeps the byte itself, and the sprite is looked up afresh later, so the comparison does not
    // depend on the first frame's pixels staying as they were.
    std::uint8_t first = s->rgba[0];
    Seconds(0.25f);
    EXPECT_GT(RuntimeSprites::Find(img->sprite)->rgba[0], first) << "later frames are brighter";
    // The end, 1.5 s apart, and again from the start.
    Seconds(0.3f);
    EXPECT_FALSE(slot->player->isPlaying());
    // The clip ends at about 0.5 s and starts again 1.5 s later, at about 2.0 s. This wait reaches
    // 0.25 + 0.3 + 1.6 = 2.15 s, inside the second run, which ends near 2.5 s.
    Seconds(1.6f);
    EXPECT_TRUE(slot->player->isPlaying());

    // A file of another format shows the poster, and says so.
    LogCapture log;
    handler->bannerVideoList[0].videoPath = folder + "/bad.MP4";
    // Switching the slot off and on makes it choose its video again and so read the changed path.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(img->sprite, "poster");
    EXPECT_TRUE(slot->showingPoster);
    EXPECT_TRUE(log.Contains(
        "warning: Video '" + folder +
        "/bad.MP4' cannot be played (not a video of a format the game plays); showing its poster"));
}

TEST_F(PromoTest, FullScreenVideoCountsDownToItsCloseControl) {
    MakeModule();
    const std::string folder = UTM_Handler::VideoFolder();
    // Three frames at five a second last 0.6 s, far less than either countdown, so the close
    // control cannot be appearing because the clip ended.
    std::ofstream(folder + "/v.MP4", std::ios::binary) << VideoBytes(2, 2, 5, 3);
    for (auto type : {UTM_Video_Type::interstitialvideo, UTM_Video_Type::rewardedvideo}) {
        Variables v;
        v.title = "Full";
        v.link = "https://games.example/full";
        handler->ListOf(type) = {{folder + "/v.MP4", type, v}};
        GameObject* go = engine().CreateObject("Full");
        go->SetActive(false);
        go->AddComponent<Image>();
        auto* slot = go->AddComponent<CrossPromitionVideoAD>();
        GameObject* close = engine().CreateObject("Close", &go->transform());
        GameObject* label = engine().CreateObject("Count", &go->transform());
        slot->countdownText.Reset(label->AddComponent<Text>());
        slot->closeButton.Reset(close);
        slot->type = type;
        (type == UTM_Video_Type::rewardedvideo ? handler->rewardedVideoUTM
                                               : handler->interstitialVideoUTM)
            .Reset(go);
        // An unusual scale, so that Close is seen to restore the earlier value.
        Time::SetTimeScale(0.75f);
        if (type == UTM_Video_Type::rewardedvideo)
            handler->ShowRewardedVideoUTM();
        else
            handler->ShowInterstitialVideoUTM();
        ASSERT_TRUE(go->activeSelf());
        EXPECT_EQ(Time::timeScale(), 0.0f);
        // The countdown text is read after one frame has run with the slot showing.
        Frame();
        const bool rewarded = type == UTM_Video_Type::rewardedvideo;
        EXPECT_EQ(slot->countdownText->text, rewarded ? "Reward after 11" : "Skip after 6");
        EXPECT_FALSE(close->activeSelf());
        // Stops a tenth of a second short of the end, 6 s or 11 s, and the next wait goes a tenth
        // past it. The game's time scale is 0 all along, so the countdown must run on unscaled
        // time.
        Seconds(rewarded ? 10.9f : 5.9f);
        EXPECT_FALSE(close->activeSelf());
        Seconds(0.2f);
        EXPECT_TRUE(close->activeSelf());
        // Reaching the end of the countdown earns a reward for the rewarded type alone.
        EXPECT_EQ(slot->rewardEarned, rewarded);
        slot->OnClick();
        EXPECT_FALSE(links.empty());
        slot->Close();
        EXPECT_FALSE(go->activeSelf());
        EXPECT_EQ(Time::timeScale(), 0.75f);
        Time::SetTimeScale(1);
    }
}

TEST(PromoUrlTest, WhichAddressesRequestsMayGoTo) {
    // Encrypted addresses may go to any host, plain ones just to the machine itself: localhost,
    // the IPv6 loopback or anything in the 127 block. The host is judged whole, so a name that
    // merely begins like a loopback address is refused, as is one with a part above 255. User
    // names and spaces are refused even with https.
    struct Case {
        std::string url;
        bool ok;
    } cases[] = {{"https://promo.example/api", true},
                 {"http://127.0.0.1:8080/x", true},
                 {"http://localhost/x", true},
                 {"http://[::1]:9/x", true},
                 {"http://127.1.2.3/x", true},
                 {"http://promo.example/api", false},
                 {"http://10.0.0.1/x", false},
                 {"http://127.0.0.1.evil.example/", false},
                 {"http://127.0.0.256/", false},
                 {"ftp://127.0.0.1/x", false},
                 {"file:///etc/passwd", false},
                 {"https://user@promo.example/", false},
                 {"https://promo.example/a b", false},
                 {"127.0.0.1:80", false},
                 {"", false}};
    for (auto& c : cases)
        EXPECT_EQ(RequestAllowed(c.url, nullptr), c.ok) << c.url;
}

TEST(PromoUrlTest, RefusedAddressesAreNeverAsked) {
    // The host lies in a range reserved for documentation, so nothing is expected to answer there.
    WebRequest r = WebRequest::Get("http://198.51.100.9/never");
    ASSERT_TRUE(WebRequest::WaitForAnyCompletion(std::chrono::seconds(5)) || r.isDone());
    // The wait above ends on the completion of any request, so this one is asked for again until
    // it is done itself.
    while (!r.isDone())
        WebRequest::WaitForAnyCompletion(std::chrono::milliseconds(50));
    // A refusal comes back through the ordinary result and error of the request, so callers handle
    // it like any other failure.
    EXPECT_EQ(r.result(), WebResult::ProtocolError);
    EXPECT_EQ(r.error(), "refused address (plain http only to a loopback address)");
}

}  // namespace
}  // namespace th
