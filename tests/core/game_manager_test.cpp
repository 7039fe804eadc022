// The app-wide manager: replacement by a newer instance, survival across loads, mode names.
#include <gtest/gtest.h>

#include "core/CoreTypes.h"
#include "core/GameManager.h"
#include "core/ModeTable.h"
#include "platform/engine/Engine.h"

namespace th {
namespace {

// Checks how GameManager's static handle and its play choice behave as managers and scenes come
// and go. The handle moves to a newer component at once, while the older one is gone after the
// next frame. TakeChoice fixes what Playing reports while the Selected fields go on changing, and
// ReleaseChoice lets it follow them again. The second test begins by expecting no manager, so one
// must not outlive the engine of an earlier test.
TEST(GameManagerTest, NewerInstanceReplacesTheOlderAndSurvivesLoads) {
    RegisterCoreTypes();
    EngineConfig cfg;
    Engine engine(cfg);
    auto* first = engine.CreateObject("GameManager")->AddComponent<GameManager>();
    first->LevelSelected = 4;
    EXPECT_EQ(GameManager::instance.get(), first);
    EXPECT_EQ(first->gameObject()->scene(), &engine.persistentScene());
    // A Handle, because the raw pointer must not be used once the component is destroyed, whereas
    // the handle can be tested.
    Handle<GameManager> old(first);
    auto* second = engine.CreateObject("GameManager")->AddComponent<GameManager>();
    EXPECT_EQ(GameManager::instance.get(), second);
    engine.Frame(1 / 60.0f);
    EXPECT_FALSE(old);  // the older component is gone
    EXPECT_EQ(GameManager::instance.get(), second);
    std::string err;
    ASSERT_TRUE(engine.LoadSceneFromText(R"({"objects": [{"name": "X"}]})", "x.json", &err)) << err;
    EXPECT_EQ(GameManager::instance.get(), second);
}

TEST(GameManagerTest, WhatIsBeingPlayedIsTheChoiceUntilAGameplaySceneTakesIt) {
    RegisterCoreTypes();
    Engine engine{EngineConfig{}};
    EXPECT_EQ(GameManager::Playing(), PlayChoice{}) << "no manager: mode 0, level 0, vehicle 0";
    auto* gm = engine.CreateObject("GameManager")->AddComponent<GameManager>();
    gm->ModeSelected = 2, gm->LevelSelected = 3, gm->CarSelected = 1;
    EXPECT_EQ(GameManager::Playing(), (PlayChoice{2, 3, 1}));
    gm->TakeChoice();
    // The result panel chains play on: the choice moves, what is on screen does not.
    gm->LevelSelected = 4;
    EXPECT_EQ(gm->Choice(), (PlayChoice{2, 4, 1}));
    EXPECT_EQ(GameManager::Playing(), (PlayChoice{2, 3, 1}));
    gm->ReleaseChoice();
    // Released, Playing follows the fields again, so the level goes from 3 to 4.
    EXPECT_EQ(GameManager::Playing(), (PlayChoice{2, 4, 1}));
}

TEST(GameManagerTest, AnalyticsNamesByMode) {
    const char* names[] = {"Parking Mode", "City Mode",  "Offroad Mode", "Trolly Mode",
                           "Time Mode",    "Urban Mode", "Free Mode"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(ModeAnalyticsName(i), names[i]);
    // Valid modes are 0 to 6, so 7 and -1 are the nearest values outside on either side.
    EXPECT_EQ(ModeAnalyticsName(7), "No Mode Found");
    EXPECT_EQ(ModeAnalyticsName(-1), "No Mode Found");
    GameManager gm;
    gm.ModeSelected = 2;
    EXPECT_EQ(gm.Analytics(), "Offroad Mode");
}

}  // namespace
}  // namespace th
