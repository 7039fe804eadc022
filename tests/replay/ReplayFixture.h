#pragma once
// Level runs on a fresh engine and store each, as a player starts them from the menu: the level
// loads, and either the route autopilot drives it (a recorded run) or a recording plays back.
#include <cstring>
#include <optional>
#include <string>

#include "app/App.h"
#include "app/Wiring.h"
#include "city/CinematicCameraManager.h"
#include "city/CityAutopilot.h"
#include "city/CityHandler.h"
#include "core/GameManager.h"
#include "core/ModeTable.h"
#include "core/PlayerData.h"
#include "level/LevelAutopilot.h"
#include "level/LevelServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/store/Prefs.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/DriveInput.h"
#include "replay/ReplayDirector.h"
#include "support/GameScenes.h"

namespace th::test {

// How a run ended: the recording the director made of it and what the player was paid.
struct RunEnd {
    std::optional<Recording> run;
    int coins = 0;
    // A city run's fines and bonus points at the outcome.
    int fines = 0, bonus = 0;
};

inline bool SamePose(const Pose& a, const Pose& b) {
    return std::memcmp(&a.position, &b.position, sizeof a.position) == 0 &&
           std::memcmp(&a.rotation, &b.rotation, sizeof a.rotation) == 0;
}

// One level run. Without a recording the autopilot drives it from the usual frame; with one,
// the director plays it (the city's autopilot keeps the rules in a city level). `dataDir` empty
// keeps no files. `afterLoad` runs on the live engine once the level's first frames ran (a ghost,
// say). `randomState` is the game's random state before the level loads.
template <class AfterLoad>
RunEnd PlayLevel(int mode, int level, const std::optional<Recording>& recording,
                 const std::string& dataDir, AfterLoad afterLoad,
                 std::uint32_t randomState = 12345) {
    const bool city = mode == kModeCity;
    RegisterAllTypes();
    WireGame();
    Prefs::Install(nullptr);
    LevelServices::Reset();
    DriveInput::Reset();
    ReplayDirector::KeepIn(dataDir);
    CityAutopilot::rulesToBreak.clear();
    Random::InitState(randomState);
    PlayerData::SetMode(city ? "CityDrivingSignals" : "Parking");
    RunEnd end;
    ReplayDirector::Get().onOutcome = [&](const Recording& r) {
        end.run = r;
        if (CityHandler* c = CityHandler::Instance.get()) {
            end.fines = c->challanCounter;
            end.bonus = c->bonusCount;
        }
    };
    {
        Engine engine(GameScenesConfig());
        engine.SetHeadless(true);
        auto* gm = engine.CreateObject("GameManager")->AddComponent<GameManager>();
        if (recording) {
            ReplayDirector::Get().Play(*recording);
        } else {
            gm->ModeSelected = mode;
            gm->LevelSelected = level;
            engine.LoadScene("New Scene");
        }
        auto frame = [&] { engine.Frame(1.0f / 60.0f); };
        for (int i = 0; i < 2; ++i)
            frame();
        afterLoad(engine);
        if (!recording && city) {
            if (auto* intro = CinematicCameraManager::Instance.get()) intro->SkipButton();
            for (int i = 0; i < 200; ++i)
                frame();
            std::string why;
            EXPECT_TRUE(CityAutopilot::Start(&why)) << why;
        } else if (!recording) {
            for (int i = 0; i < 5 * 60 + 10; ++i)
                frame();
            std::string why;
            EXPECT_TRUE(LevelAutopilot::Start(&why)) << why;
        }
        for (int f = 0; f < 8 * 60 * 60 && !end.run; ++f)
            frame();
        // The payout comes a little after the outcome.
        for (int f = 0; f < 4 * 60; ++f)
            frame();
        end.coins = PlayerData::GameCoins();
    }
    ReplayDirector::Get().onOutcome = nullptr;
    DriveInput::Reset();
    ReplayDirector::KeepIn("");
    return end;
}

inline RunEnd PlayLevel(int mode, int level, const std::optional<Recording>& recording = {},
                        const std::string& dataDir = "") {
    return PlayLevel(mode, level, recording, dataDir, [](Engine&) {});
}

}  // namespace th::test
