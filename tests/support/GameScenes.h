#pragma once
// The shipped scenes at their build indices, for tests that load the real content: the splash,
// the menu, the gameplay scene and the race (index 3 is unused, as in the game's build list).
#include "platform/engine/Engine.h"

namespace th::test {

inline EngineConfig GameScenesConfig() {
    EngineConfig cfg;
    cfg.buildList = {{"Splash", "scenes/splash.json"},
                     {"MainMenu", "scenes/menu.json"},
                     {"New Scene", "scenes/gameplay.json"},
                     {"", ""},
                     {"Race", "scenes/race.json"}};
    return cfg;
}

}  // namespace th::test
