// Every authored level loads, and the autopilot wins every parking, off-road, trolley, timed and
// urban level with real physics, each level a test case of its own (ctest spreads them over the
// cores). The time to the goal is recorded as the "seconds" property of each case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/App.h"
#include "app/Wiring.h"
#include "core/GameManager.h"
#include "core/ModeTable.h"
#include "level/LevelAutopilot.h"
#include "level/LevelServices.h"
#include "level/NewSceneHandler.h"
#include "level/UIManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Trace.h"
#include "platform/store/Prefs.h"
#include "platform/vehicle/DriveInput.h"
#include "support/LevelSample.h"

namespace th {
namespace {

EngineConfig GameConfig() {
    EngineConfig cfg;
    cfg.buildList = {{"Splash", "scenes/splash.json"},
                     {"MainMenu", "scenes/menu.json"},
                     {"New Scene", "scenes/gameplay.json"}};
    return cfg;
}

// The modes the autopilot plays (city driving and free drive have no goal to drive to).
constexpr int kPlayedModes[] = {kModeParking, kModeOffRoad, kModeTrolly, kModeTimeParking,
                                kModeUrbanParking};

const char* ModeWord(int mode) {
    switch (mode) {
        case kModeParking:
            return "parking";
        case kModeOffRoad:
            return "offroad";
        case kModeTrolly:
            return "trolley";
        case kModeTimeParking:
            return "timed";
        case kModeUrbanParking:
            return "urban";
        default:
            return "other";
    }
}

struct Outcome {
    bool won = false;
    bool failed = false;
    float seconds = 0;
    std::string note;
};

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllTypes();
        WireGame();
        Prefs::Install(nullptr);  // a fresh store in memory
        LevelServices::Reset();
        Trace::SetSink([this](const std::string& ch, const std::string& t) {
            if (ch == "autopilot") last_ = t;
        });
        gm_ = engine_.CreateObject("GameManager")->AddComponent<GameManager>();
    }
    void TearDown() override { Trace::SetSink(nullptr); }

    void Frames(int n) {
        for (int k = 0; k < n; ++k)
            engine_.Frame(1.0f / 60.0f);
    }

    bool Load(int mode, int level) {
        gm_->ModeSelected = mode;
        gm_->LevelSelected = level;
        long before = engine_.sceneLoadCount();
        engine_.LoadScene("New Scene");
        Frames(2);
        return engine_.sceneLoadCount() == before + 1 && UIManager::instance;
    }

    Outcome Play(int mode, int level, int startShift = 0) {
        Outcome o;
        if (!Load(mode, level)) {
            o.note = "did not load";
            return o;
        }
        DriveInput::Reset();
        Frames(5 * 60 + 10 + startShift);  // the start delay
        last_.clear();
        std::string why;
        if (!LevelAutopilot::Start(&why)) {
            o.note = why;
            return o;
        }
        UIManager& ui = *UIManager::instance.get();
        for (int f = 0; f < 180 * 60; ++f) {
            Frames(1);
            if (ui.PanelAt(2)->activeSelf()) {
                o.won = true;
                o.seconds = static_cast<float>(f) / 60.0f;
                break;
            }
            if (ui.Fail) {
                o.failed = true;
                o.note = "failed";
                break;
            }
            if (last_ == "stuck") {
                o.note = "stuck";
                break;
            }
        }
        if (!o.won && o.note.empty()) o.note = "timed out";
        if (!o.won)
            if (GameObject* car =
                    NewSceneHandler::instance ? NewSceneHandler::instance->ChosenCar() : nullptr) {
                Vec3 p = car->transform().position();
                o.note += " at " + std::to_string(p.x) + " " + std::to_string(p.y) + " " +
                          std::to_string(p.z);
            }
        return o;
    }

    Engine engine_{GameConfig()};
    GameManager* gm_ = nullptr;
    std::string last_;
};

// The gameplay scene holds as many levels of each mode as the mode table says the game has.
TEST_F(ContentTest, EveryLevelOfEveryModeLoads) {
    for (const ModeInfo& mode : AllModes()) {
        const int m = mode.index;
        ASSERT_TRUE(Load(m, 0)) << "mode " << m;
        EXPECT_EQ(NewSceneHandler::instance->LevelCount(m), mode.levels) << "mode " << m;
        for (int l = 0; l < NewSceneHandler::instance->LevelCount(m); ++l) {
            auto& entry = NewSceneHandler::instance->Mode[static_cast<size_t>(m)]
                              .Levels[static_cast<size_t>(l)];
            EXPECT_TRUE(entry.LevelHandler) << "mode " << m << " level " << l + 1;
            EXPECT_TRUE(entry.SpawnPoint) << "mode " << m << " level " << l + 1;
        }
    }
}

// One level, with the autopilot started this many frames before or after the usual moment.
struct LevelCase {
    int mode;
    int level;  // 0-based
    int startShift;
};

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << ModeWord(c.mode) << " level " << c.level + 1 << ", start shift " << c.startShift;
}

std::string CaseName(const ::testing::TestParamInfo<LevelCase>& info) {
    const LevelCase& c = info.param;
    const char* shift = c.startShift < 0 ? "early" : (c.startShift > 0 ? "late" : "ontime");
    return std::string(ModeWord(c.mode)) + "_" + std::to_string(c.level + 1) + "_" + shift;
}

std::vector<LevelCase> AllLevelCases() {
    std::vector<LevelCase> cases;
    for (int m : kPlayedModes)
        for (int l = 0; l < FindMode(m)->levels; ++l)
            for (int shift : {-1, 0, 1})
                cases.push_back({m, l, shift});
    return cases;
}

class LevelWinTest : public ContentTest, public ::testing::WithParamInterface<LevelCase> {};

// Each level from a fresh engine and a fresh store, so no level leans on what an earlier one
// left behind, and the win must not hang on the exact frame the autopilot takes over.
TEST_P(LevelWinTest, TheAutopilotWins) {
    const LevelCase& c = GetParam();
    // TRAILHEAD_LEVELS=mode:level limits the run to one level while tuning content (the same as
    // --gtest_filter='*/<mode word>_<level>_*').
    if (const char* only = std::getenv("TRAILHEAD_LEVELS");
        only && std::string(only) != std::to_string(c.mode) + ":" + std::to_string(c.level + 1))
        GTEST_SKIP() << "not the level asked for";
    // In a sampled run, every n-th level at its authored start only.
    if (std::getenv("TRAILHEAD_LEVEL_SAMPLE") &&
        (!test::InLevelSample(c.level) || c.startShift != 0))
        GTEST_SKIP() << "not in the sample";
    Prefs::Get().SetString("Mode", c.mode == kModeParking ? "Parking" : "Other");
    Outcome o = Play(c.mode, c.level, c.startShift);
    EXPECT_TRUE(o.won) << ModeWord(c.mode) << " level " << c.level + 1 << ", start shifted by "
                       << c.startShift << " frames: " << o.note;
    RecordProperty("seconds", std::to_string(o.seconds));
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelWinTest, ::testing::ValuesIn(AllLevelCases()), CaseName);

}  // namespace
}  // namespace th
