// Every authored level loads, and the autopilot wins every parking, off-road, trolley, timed and
// urban level with real physics. Writes a report of each level's time to the goal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/App.h"
#include "core/GameManager.h"
#include "level/LevelAutopilot.h"
#include "level/LevelServices.h"
#include "level/NewSceneHandler.h"
#include "level/UIManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Trace.h"
#include "platform/store/Prefs.h"
#include "platform/vehicle/DriveInput.h"

namespace th {
namespace {

EngineConfig GameConfig() {
    EngineConfig cfg;
    cfg.buildList = {{"Splash", "scenes/splash.json"},
                     {"MainMenu", "scenes/menu.json"},
                     {"New Scene", "scenes/gameplay.json"}};
    return cfg;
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
        Prefs::Install(nullptr);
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

    Outcome Play(int mode, int level) {
        Outcome o;
        if (!Load(mode, level)) {
            o.note = "did not load";
            return o;
        }
        DriveInput::Reset();
        Frames(5 * 60 + 10);  // the start delay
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

TEST_F(ContentTest, EveryLevelOfEveryModeLoads) {
    const int counts[7] = {30, 10, 30, 30, 25, 30, 10};
    for (int m = 0; m < 7; ++m) {
        ASSERT_TRUE(Load(m, 0)) << "mode " << m;
        EXPECT_EQ(NewSceneHandler::instance->LevelCount(m), counts[m]) << "mode " << m;
        for (int l = 0; l < counts[m]; ++l) {
            auto& entry = NewSceneHandler::instance->Mode[static_cast<size_t>(m)]
                              .Levels[static_cast<size_t>(l)];
            EXPECT_TRUE(entry.LevelHandler) << "mode " << m << " level " << l + 1;
            EXPECT_TRUE(entry.SpawnPoint) << "mode " << m << " level " << l + 1;
        }
    }
}

TEST_F(ContentTest, TheAutopilotWinsEveryLevel) {
    struct Mode {
        int index;
        const char* name;
        int count;
    } modes[] = {{0, "parking", 30},
                 {2, "offroad", 30},
                 {3, "trolley", 30},
                 {4, "timed", 25},
                 {5, "urban", 30}};
    // TRAILHEAD_LEVELS=mode:level limits the run to one level while tuning content.
    const char* only = std::getenv("TRAILHEAD_LEVELS");
    // TRAILHEAD_LEVEL_SAMPLE=n plays every n-th level only (the sanitizer build, which is slow).
    const char* sample = std::getenv("TRAILHEAD_LEVEL_SAMPLE");
    int every = sample ? std::max(1, std::atoi(sample)) : 1;
    std::ostringstream report;
    report << "mode\tlevel\tresult\tseconds\n";
    for (auto& m : modes) {
        for (int l = 0; l < m.count; ++l) {
            if (only && std::string(only) != std::to_string(m.index) + ":" + std::to_string(l + 1))
                continue;
            if (l % every != 0) continue;
            Prefs::Install(nullptr);
            Prefs::Get().SetString("Mode", m.index == 0 ? "Parking" : "Other");
            Outcome o = Play(m.index, l);
            EXPECT_TRUE(o.won) << m.name << " level " << l + 1 << ": " << o.note;
            report << m.name << "\t" << l + 1 << "\t" << (o.won ? "won" : o.note) << "\t"
                   << o.seconds << "\n";
        }
    }
    // Next to the test binary's working folder (the build tree under ctest).
    std::ofstream("level-report.tsv") << report.str();
}

}  // namespace
}  // namespace th
