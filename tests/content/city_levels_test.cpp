// Every city route is won by the lawful city autopilot: from the skipped intro through all its
// checkpoints to the payout, without a single ticket. Each level is a test case of its own.
#include <gtest/gtest.h>

#include <string>

#include "app/App.h"
#include "city/CinematicCameraManager.h"
#include "city/CityAutopilot.h"
#include "city/CityHandler.h"
#include "core/GameManager.h"
#include "core/ModeTable.h"
#include "core/PlayerData.h"
#include "level/LevelServices.h"
#include "level/NewSceneHandler.h"
#include "level/UIManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Trace.h"
#include "platform/store/Prefs.h"
#include "platform/vehicle/DriveInput.h"
#include "support/LevelSample.h"

namespace th {
namespace {

// Drives each city level with the autopilot and checks that it arrives, opens the result panel and
// collects no fine. SetUp resets the static state that tests in one process share and installs a
// trace sink, through which the autopilot's messages and the fines reach the fixture. The test
// then loads the level, skips the intro, starts the autopilot and steps frames until it reports.
class CityRouteWinTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        RegisterAllTypes();
        Random::InitState(12345);  // the same traffic whatever tests ran before
        Prefs::Install(nullptr);
        LevelServices::Reset();
        DriveInput::Reset();
        CityAutopilot::rulesToBreak.clear();
        Trace::SetSink([this](const std::string& ch, const std::string& t) {
            if (ch == "autopilot") last_ = t;
            // The prefix is nine characters long, so substr(9) keeps the reason alone; the reasons
            // are collected for the failure message.
            if (t.rfind("Challan: ", 0) == 0) fines_ += t.substr(9) + "; ";
        });
        gm_ = engine_.CreateObject("GameManager")->AddComponent<GameManager>();
    }
    void TearDown() override {
        // The sink writes into last_ and fines_, which are destroyed before engine_. It must be
        // gone by then, or a line traced while the engine shuts down would reach dead strings.
        Trace::SetSink(nullptr);
        DriveInput::Reset();
    }
    void Frames(int n) {
        for (int k = 0; k < n; ++k)
            engine_.Frame(1.0f / 60.0f);
    }

    Engine engine_{[] {
        EngineConfig cfg;
        cfg.buildList = {{"Splash", "scenes/splash.json"},
                         {"MainMenu", "scenes/menu.json"},
                         {"New Scene", "scenes/gameplay.json"}};
        return cfg;
    }()};
    GameManager* gm_ = nullptr;
    std::string last_;
    std::string fines_;
};

TEST_P(CityRouteWinTest, TheLawfulAutopilotWinsWithoutATicket) {
    const int level = GetParam();
    if (!test::InLevelSample(level)) GTEST_SKIP() << "not in the sample";
    PlayerData::SetMode("CityDrivingSignals");
    gm_->ModeSelected = kModeCity;
    gm_->LevelSelected = level;
    ASSERT_TRUE(engine_.LoadScene("New Scene"));
    Frames(2);
    ASSERT_TRUE(CinematicCameraManager::Instance) << "no intro";
    CinematicCameraManager::Instance->SkipButton();
    // Just past the three seconds of the loading screen, so play has begun before the autopilot
    // starts.
    Frames(static_cast<int>(3.3f * 60));
    std::string why;
    ASSERT_TRUE(CityAutopilot::Start(&why)) << why;
    CityHandler* city = CityHandler::Instance.get();
    ASSERT_NE(city, nullptr);
    UIManager& ui = *UIManager::instance.get();
    int f = 0;
    // Ends at the first autopilot message, whatever it says, or after 28800 frames, which is eight
    // minutes of game time.
    for (; f < 8 * 60 * 60 && last_.empty(); ++f)
        Frames(1);
    GameObject* car = NewSceneHandler::instance->ChosenCar();
    Vec3 p = car->transform().position();
    EXPECT_EQ(last_, "arrived") << "at " << p.x << " " << p.z << " after " << f / 60 << " s";
    EXPECT_TRUE(ui.PanelAt(2)->activeSelf());
    EXPECT_EQ(city->challanCounter, 0) << fines_ << "at " << p.x << " " << p.z;
    EXPECT_GE(city->bonusCount, 2 * CityHandler::kBonusPoints);  // engine and belt at least
    ::testing::Test::RecordProperty("seconds", f / 60);
}

// Levels run from 0 to 9 and the names count from 1, so level 0 is city_1.
INSTANTIATE_TEST_SUITE_P(City, CityRouteWinTest, ::testing::Range(0, 10),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return "city_" + std::to_string(i.param + 1);
                         });

}  // namespace
}  // namespace th
