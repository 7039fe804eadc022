#pragma once
// What the gameplay benchmarks share: the game's build list and the process's CPU clock.
#include <ctime>

#include "platform/engine/Engine.h"

namespace th::bench {

// The build list the game scenes load by (splash, menu, gameplay).
inline EngineConfig GameConfig() {
    EngineConfig cfg;
    cfg.buildList = {{"Splash", "scenes/splash.json"},
                     {"MainMenu", "scenes/menu.json"},
                     {"New Scene", "scenes/gameplay.json"}};
    return cfg;
}

// CPU time of this process, every thread, in milliseconds.
inline double ProcessCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

}  // namespace th::bench
