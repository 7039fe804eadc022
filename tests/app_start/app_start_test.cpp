// App start: the splash screen, the timed loader, loading pictures, the quality level, and the
// app-wide manager's sound pause and interstitial cadence.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "core/ChangeQualitySetting.h"
#include "core/GameManager.h"
#include "core/Load.h"
#include "core/LoadingHandler.h"
#include "core/SplashManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/ServicesFixture.h"
#include "support/RunGame.h"

namespace th {
namespace {

// A build list whose menu (build index 1) is an empty scene.
class AppStartTest : public test::ServicesTest {
protected:
    // Writes only the menu scene, because the tests build the splash by hand and never load build
    // index 0. Running it again in the same test is harmless: the directory may already exist and
    // the file is overwritten.
    EngineConfig Config() override {
        std::filesystem::create_directories(content_.path() / "scenes");
        std::ofstream(content_.path() / "scenes/menu.json")
            << R"({"name": "MainMenu", "objects": []})";
        EngineConfig cfg;
        cfg.contentDir = content_.str();
        cfg.buildList = {{"Splash", "scenes/splash.json"}, {"MainMenu", "scenes/menu.json"}};
        return cfg;
    }
    // The audio pause is static and outlives the engine, so it is cleared here to keep a paused
    // state from reaching the next test.
    void TearDown() override {
        ServicesTest::TearDown();
        AudioListener::SetPause(false);
    }

    // Builds a splash that has not run yet. The text handle and the loading time must be set
    // before the first frame, when the splash fills in the version and logs the time.
    SplashManager* MakeSplash(float loadingTime) {
        GameObject* canvas = engine().CreateObject("Splash Canvas");
        GameObject* version = engine().CreateObject("Version", &canvas->transform());
        auto* splash = canvas->AddComponent<SplashManager>();
        splash->versioncode_text = Handle<Text>(version->AddComponent<Text>());
        splash->loadingTime = loadingTime;
        return splash;
    }

    // Must last through the test, as the menu scene is read from it only when a loader finishes.
    test::TempDir content_{"content"};
};

TEST_F(AppStartTest, TheSplashCountsTheLaunchAndOpensTheMenu) {
    struct Case {
        int stored;  // -1: absent
        int after;
    } cases[] = {{-1, 1}, {4, 5}};
    for (const Case& c : cases) {
        // Gives each case a fresh engine and store. The framework's own SetUp ran before the loop
        // and its TearDown follows the last case, so the calls stay paired.
        TearDown();
        SetUp();
        if (c.stored >= 0) Prefs::Get().SetInt("SessionCount", c.stored);
        SplashManager* splash = MakeSplash(2);
        Frames(1);
        EXPECT_EQ(splash->versioncode_text->text, "Version " + Device::AppVersion());
        EXPECT_TRUE(Has("log: Loading Time:2")) << Dump();
        EXPECT_EQ(SplashManager::Ins(), splash);
        // The splash first shows the stored count, with an absent key read as 0; the launch is
        // added only when the menu opens, giving 0 to 1 and 4 to 5.
        EXPECT_EQ(splash->sessionCount, std::max(c.stored, 0));
        // Stops 0.1 s short of the 2 s loading time, so the start scene must still be active.
        RunSeconds(1.9);
        EXPECT_EQ(engine().activeScene().name(), "Untitled");
        if (c.stored < 0) {
            EXPECT_FALSE(Prefs::Get().HasKey("SessionCount")) << "counted when the menu opens";
        }
        ASSERT_TRUE(RunUntil([&] { return engine().activeScene().name() == "MainMenu"; }, 1));
        EXPECT_EQ(Prefs::Get().GetInt("SessionCount", 0), c.after);
        // The splash has gone with its scene; the menu still reads the count.
        EXPECT_FALSE(SplashManager::Ins()->live());
        EXPECT_EQ(SplashManager::Ins()->sessionCount, c.after);
    }
}

TEST_F(AppStartTest, TheLaunchCountsOnceEvenWhenInitIsScheduledTwice) {
    SplashManager* splash = MakeSplash(1);
    Handle<SplashManager> alive(splash);
    Frames(1);
    // The splash queued its own init during the frame above, with the same 1 s delay, so both
    // calls fall due together.
    splash->Invoke([splash] { splash->init(); }, 1);  // due in the same frame as its own
    long loads = engine().sceneLoadCount();
    ASSERT_TRUE(RunUntil([&] { return splash->loading; }, 2));
    ASSERT_TRUE(alive) << "the menu load has only begun";
    // A third call, made directly while the load is under way, must not count or load again
    // either.
    splash->init();
    EXPECT_EQ(Prefs::Get().GetInt("SessionCount", 0), 1);
    EXPECT_EQ(splash->sessionCount, 1);
    ASSERT_TRUE(RunUntil([&] { return engine().activeScene().name() == "MainMenu"; }, 1));
    // Leaves time for a wrongly queued second load to show up in the load count.
    RunSeconds(1);
    EXPECT_EQ(engine().sceneLoadCount(), loads + 1);
    EXPECT_EQ(Prefs::Get().GetInt("SessionCount", 0), 1);
}

TEST_F(AppStartTest, BeforeAnySplashTheSplashInUseIsAPlaceholder) {
    // Left by an earlier splash (or none): not a live component.
    EXPECT_FALSE(SplashManager::Ins()->live());
    // Both are created before a frame runs, so they start in the same frame and creation order
    // decides which one is in use.
    SplashManager* first = MakeSplash(5);
    SplashManager* second = MakeSplash(5);
    Frames(1);
    EXPECT_EQ(SplashManager::Ins(), first) << "the first live splash stays the one in use";
    EXPECT_NE(SplashManager::Ins(), second);
}

TEST_F(AppStartTest, TheTimedLoaderOpensTheMenuAfterThreeAndAHalfSeconds) {
    engine().CreateObject("Loader")->AddComponent<Load>();
    // 3.4 s is just under the delay and 0.2 s more makes 3.6 s, just past it.
    RunSeconds(3.4);
    EXPECT_EQ(engine().activeScene().name(), "Untitled");
    RunSeconds(0.2);
    EXPECT_EQ(engine().activeScene().name(), "MainMenu");
}

TEST_F(AppStartTest, LoadingPicturesComeFromTheirLists) {
    // A fixed seed makes the 40 picks repeatable, so the check that all three pictures turn up
    // cannot fail by chance.
    Random::InitState(7);
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        GameObject* screen = engine().CreateObject("Loading");
        auto* handler = screen->AddComponent<LoadingHandler>();
        handler->_LeftSide = Handle<Image>(engine().CreateObject("L")->AddComponent<Image>());
        handler->Car = Handle<Image>(engine().CreateObject("C")->AddComponent<Image>());
        handler->Car->sprite = "as authored";
        // Only this list is filled; the one for Car stays empty, which is the case checked below.
        handler->LeftSide = {"left_a", "left_b", "left_c"};
        Frames(1);
        seen.insert(handler->_LeftSide->sprite);
        EXPECT_EQ(handler->Car->sprite, "as authored") << "an empty list leaves the picture";
    }
    EXPECT_EQ(seen, (std::set<std::string>{"left_a", "left_b", "left_c"}));
}

TEST_F(AppStartTest, QualityFollowsTheDevicesMemory) {
    // The pairs sit on both sides of each limit: 1500 MB still gives level 0 and 1501 gives 1,
    // 2200 gives 1 and 2201 gives 2.
    const std::pair<int, int> cases[] = {{512, 0},  {1500, 0}, {1501, 1},
                                         {2200, 1}, {2201, 2}, {8192, 2}};
    for (auto [mb, level] : cases) {
        Device::OverrideSystemMemoryMB(mb);
        // No case expects -1, so a level left by the previous case cannot pass for a new result.
        Device::SetQualityLevel(-1);
        engine().CreateObject("Quality")->AddComponent<ChangeQualitySetting>();
        Frames(1);
        EXPECT_EQ(Device::QualityLevel(), level) << mb << " MB";
    }
}

TEST_F(AppStartTest, TheStoredSoundSwitchPausesAllAudioAtStart) {
    // A stored 1 means sound off. The pause is first set to the opposite of the expected state, so
    // the manager has to change it in both cases.
    for (int toggle : {1, 0}) {
        Prefs::Get().SetInt("SoundToggle", toggle);
        AudioListener::SetPause(toggle == 0);
        engine().CreateObject("GameManager")->AddComponent<GameManager>();
        Frames(1);
        EXPECT_EQ(AudioListener::pause(), toggle == 1) << toggle;
    }
}

TEST_F(AppStartTest, EveryFourthAndEighthCountedClickShowsAnInterstitial) {
    MakeController();
    GameManager* gm = engine().CreateObject("GameManager")->AddComponent<GameManager>();
    std::vector<int> shownAt;
    std::vector<int> counters;
    // Thirteen clicks cover a whole round of the counter: the twelfth wraps it from 11 to 0
    // without an advert, and the thirteenth starts again at 1.
    for (int click = 1; click <= 13; ++click) {
        // Marks the end of the log so far, so that an advert from an earlier click is not found
        // again.
        size_t mark = lines_.size();
        gm->CounterHandling();
        if (Find("ad: ShowInterstitialAd", mark)) shownAt.push_back(click);
        counters.push_back(gm->AdsCounter);
    }
    EXPECT_EQ(shownAt, (std::vector<int>{4, 8}));
    EXPECT_EQ(counters, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 1}));
}

}  // namespace
}  // namespace th
