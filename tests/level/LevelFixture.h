/*
 * Builds a complete gameplay scene as JSON text, writes it to a temporary content folder and loads
 * it through the real engine, so that level tests run against live components. The JSON helpers
 * nest: the scene text joins the level lists, which refer to objects by path, with the object
 * trees that carry those same paths, so names must agree on both sides. A test derives from the
 * fixture, calls StartLevel with a mode and level, and then advances time with Frames or Seconds.
 * The panel and handler accessors go through static instances and need a started level. Trace
 * output gathers in one list for each test, where Count looks for exact lines.
 */
#pragma once
// A small gameplay scene: the level controller with panels, texts and a few levels per mode, built
// from text so each test states the counts it needs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/App.h"
#include "app/Wiring.h"
#include "core/GameManager.h"
#include "level/LevelServices.h"
#include "level/NewSceneHandler.h"
#include "level/UIManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Trace.h"
#include "platform/store/Prefs.h"

namespace th::test {

// Writes references only. For count 2 and mode "P" they are Modes/P/L0 and Modes/P/L1, each with
// its /Spawn child; ModeObjectJson must create objects under exactly these names. A count of 0
// gives an empty array.
inline std::string LevelsJson(int count, const std::string& mode) {
    std::string s = "[";
    for (int k = 0; k < count; ++k) {
        if (k) s += ",";
        std::string base = "Modes/" + mode + "/L" + std::to_string(k);
        s += R"({"LevelHandler": {"ref": ")" + base + R"("}, "SpawnPoint": {"ref": ")" + base +
             R"(/Spawn"}})";
    }
    return s + "]";
}

// The spawn points stand 10 apart along x so that tests can tell levels apart: level 2 starts at
// (20, 1, 5). The mode and its levels begin inactive, leaving it to the scene's own code to switch
// on the chosen one.
inline std::string ModeObjectJson(int count, const std::string& mode) {
    std::string s = R"({"name": ")" + mode + R"(", "active": false, "children": [)";
    for (int k = 0; k < count; ++k) {
        if (k) s += ",";
        // Each level has its spawn point and one obstacle that counts hits.
        s +=
            R"({"name": "L)" + std::to_string(k) +
            R"(", "active": false, "children": [{"name": "Spawn", "position": [)" +
            std::to_string(k * 10) +
            R"(, 1, 5]}, {"name": "Cone", "position": [0, 0, 20], "components": [{"type": "FailedStatus"}]}]})";
    }
    return s + "]}";
}

// Level counts by mode index 0..6.
inline std::string GameplaySceneJson(const int (&counts)[7]) {
    // The position in this array is the mode index, so index 3 is "T" and its levels lie under
    // Modes/T. Tests use these short names in their paths.
    const char* names[7] = {"P", "C", "O", "T", "TP", "U", "F"};
    std::string modes = "[", objects = "";
    for (int m = 0; m < 7; ++m) {
        if (m) modes += ",", objects += ",";
        modes += R"({"ModeHandler": {"ref": "Modes/)" + std::string(names[m]) +
                 R"("}, "Levels": )" + LevelsJson(counts[m], names[m]) + "}";
        objects += ModeObjectJson(counts[m], names[m]);
    }
    modes += "]";
    std::string panels;
    for (int p = 0; p < 6; ++p)
        panels +=
            std::string(p ? "," : "") + R"({"ref": "Canvas/Panel)" + std::to_string(p) + R"("})";
    // The same button text goes into Panel1 and Panel3; the UIManager's references tell the two
    // apart by their parent's path.
    const std::string restart =
        R"({"name": "Restart", "components": [{"type": "Button", "onClick": [{"call": "UIManager.btnRestart"}]}]})";
    std::string panelObjects = R"({"name": "Panel0", "active": false},
        {"name": "Panel1", "active": false, "children": [)" +
                               restart + R"(]},
        {"name": "Panel2", "active": false, "children": [{"name": "Double"}, {"name": "S1", "active": false},
          {"name": "S2", "active": false}, {"name": "S3", "active": false}]},
        {"name": "Panel3", "active": false, "children": [)" +
                               restart + R"(]},
        {"name": "Panel4", "active": false}, {"name": "Panel5", "active": true})";
    return R"({"templates": {"Sign": {"name": "Sign"}}, "objects": [
      {"name": "Controller", "components": [
        {"type": "NewSceneHandler", "Mode": )" +
           modes +
           R"(, "Cars": [{"ref": "Car"}], "HitWarningSign": {"template": "Sign"}, "ReverseIndicator": {"ref": "Reverse"}},
        {"type": "UIManager", "Panels": [)" +
           panels + R"(], "HitPanel": {"ref": "Canvas/Hits"}, "CrashImage": {"ref": "Canvas/Crash"},
         "TimerforTimeMode": {"ref": "Canvas/Timer"}, "doublerewardbtn": {"ref": "Canvas/Panel2/Double"},
         "YellowStars": [{"ref": "Canvas/Panel2/S1"}, {"ref": "Canvas/Panel2/S2"}, {"ref": "Canvas/Panel2/S3"}],
         "Restart": [{"ref": "Canvas/Panel1/Restart"}, {"ref": "Canvas/Panel3/Restart"}],
         "CoinsText": {"ref": "Canvas/Coins"}, "LevelsCount": {"ref": "Canvas/Level"},
         "Hit_Count": {"ref": "Canvas/Hits/Count"}, "PauseQuoteText": {"ref": "Canvas/Quote"},
         "toChainTextPromptMsg": {"ref": "Canvas/Chain"}, "trollyConnectedPromptMsg": {"ref": "Canvas/Praise/Text"},
         "Quotes": ["one", "two"], "FollowCam": {"ref": "Cam"}}]},
      {"name": "Cam", "components": [{"type": "FollowCamera", "distance": 7, "height": 3, "rotationDamping": 2.5,
        "minimumFOV": 55, "pitchAngle": 5}]},
      {"name": "Canvas", "children": [)" +
           panelObjects + R"(,
        {"name": "Hits", "active": false, "children": [{"name": "Count", "components": [{"type": "Text"}]}]},
        {"name": "Crash", "active": false}, {"name": "Timer", "active": false},
        {"name": "Coins", "components": [{"type": "Text"}]}, {"name": "Level", "components": [{"type": "Text"}]},
        {"name": "Quote", "components": [{"type": "Text"}]},
        {"name": "Chain", "active": false, "components": [{"type": "Text"}]},
        {"name": "Praise", "active": false, "children": [{"name": "Text", "components": [{"type": "Text"}]}]}]},
      {"name": "Reverse", "active": false},
      {"name": "Car", "active": false},
      {"name": "Modes", "children": [)" +
           objects + "]}]}";
}

// A content folder of its own: the gameplay scene is rewritten by each test, so that the level's
// own reloads ("New Scene") and the return to "MainMenu" really load.
inline EngineConfig LevelTestConfig() {
    // Runs once per process, on first use, and later tests share the folder. The process id in its
    // name keeps test programs running at the same time from overwriting each other's scenes.
    static const std::string dir = [] {
        auto d =
            std::filesystem::temp_directory_path() / ("th_level_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d / "scenes");
        std::ofstream(d / "scenes" / "menu.json") << R"({"objects": [{"name": "Menu"}]})";
        return d.string();
    }();
    EngineConfig cfg;
    cfg.contentDir = dir;
    // The gameplay file does not exist yet at this point; StartLevel writes it before it loads
    // "New Scene".
    cfg.buildList = {{"Splash", "scenes/menu.json"},
                     {"MainMenu", "scenes/menu.json"},
                     {"New Scene", "scenes/gameplay.json"}};
    return cfg;
}

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllTypes();
        WireGame();
        Prefs::Install(nullptr);
        LevelServices::Reset();  // level play's calls into the services only trace
        // The sink captures this fixture, so it must be removed before the fixture goes away. It
        // is set before the GameManager is created, so traces from that step are kept too.
        Trace::SetSink([this](const std::string& ch, const std::string& t) {
            traces.push_back(ch + ": " + t);
        });
        gm = engine.CreateObject("GameManager")->AddComponent<GameManager>();
    }
    void TearDown() override {
        // Members are destroyed in reverse order, traces before engine. Anything the engine traced
        // while shutting down would reach a dead list if the sink were still set.
        Trace::SetSink(nullptr);
        Prefs::Install(nullptr);
    }
    // Loads the scene for mode/level and runs its first frame.
    void StartLevel(int mode, int level, const int (&counts)[7] = kCounts) {
        // Both choices are set before the load, so they are in place when the scene's components
        // start.
        gm->ModeSelected = mode;
        gm->LevelSelected = level;
        // The stream is a temporary that closes at the end of this statement, so the whole text is
        // on disk before LoadScene reads it.
        std::ofstream(engine.config().contentDir + "/scenes/gameplay.json")
            << GameplaySceneJson(counts);
        // Taken before the request and compared after one frame: exactly one load must have
        // happened, which also catches a scene that reloads itself at once. A failed ASSERT leaves
        // only this helper, not the calling test.
        long before = engine.sceneLoadCount();
        ASSERT_TRUE(engine.LoadScene("New Scene"));
        Frames(1);
        ASSERT_EQ(engine.sceneLoadCount(), before + 1) << "the gameplay scene did not load";
        Frames(1);
    }
    void Frames(int n) {
        for (int k = 0; k < n; ++k)
            engine.Frame(1.0f / 60.0f);
    }
    // The added half rounds to the nearest frame instead of cutting off: 0.5 seconds gives 30.5,
    // hence 30 frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    // Fetched anew at each call instead of being kept, because a scene load replaces the
    // component. Before StartLevel there is nothing to dereference.
    UIManager& ui() { return *UIManager::instance.get(); }
    NewSceneHandler& nsh() { return *NewSceneHandler::instance.get(); }
    bool PanelShown(int p) { return ui().PanelAt(p)->activeSelf(); }
    // Compares the whole line, channel included, in the form "channel: text".
    int Count(const std::string& line) {
        int c = 0;
        for (auto& t : traces)
            c += t == line;
        return c;
    }

    static constexpr int kCounts[7] = {30, 10, 30, 30, 25, 30, 10};
    Engine engine{LevelTestConfig()};
    GameManager* gm = nullptr;
    std::vector<std::string> traces;
};

}  // namespace th::test
