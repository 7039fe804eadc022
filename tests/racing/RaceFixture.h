#pragma once
// The shipped race scene (build index 4) with the menu at index 1, on a fresh saved game.
#include <gtest/gtest.h>

#include "app/App.h"
#include "keys/SavedKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/store/Prefs.h"
#include "platform/vehicle/DriveInput.h"
#include "racing/GameHandler.h"
#include "racing/RacingModeTutorial.h"
#include "support/GameScenes.h"

namespace th::test {

class RaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllTypes();
        Prefs::Install(nullptr);
        DriveInput::Reset();
        Random::InitState(7);
    }
    void TearDown() override { Time::SetTimeScale(1); }

    void Frames(int n) {
        for (int k = 0; k < n; ++k)
            engine.Frame(1.0f / 60.0f);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // Loads the race scene and runs its first frames.
    GameHandler& Load() {
        long before = engine.sceneLoadCount();
        EXPECT_TRUE(engine.LoadScene(4));
        Frames(2);
        EXPECT_EQ(engine.sceneLoadCount(), before + 1);
        GameHandler* gh = GameHandler::Instance();
        EXPECT_NE(gh, nullptr);
        return *gh;
    }
    // Through the intro and the countdown to the start (the tutorial already done).
    GameHandler& Started() {
        Prefs::Get().SetInt(key::RacingTutorial, 1);
        GameHandler& gh = Load();
        for (int f = 0; f < 10 * 60 && !gh.isGameStart; ++f)
            Frames(1);
        EXPECT_TRUE(gh.isGameStart);
        return gh;
    }

    Engine engine{GameScenesConfig()};
};

}  // namespace th::test
