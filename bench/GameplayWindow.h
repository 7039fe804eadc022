#pragma once
// The real gameplay scene in a window for the frame benchmarks: an offscreen window (vsync off,
// 1280x720, no MSAA unless asked for), every component type, an engine with the build list and the
// window's module, and a GameManager choosing the mode and level. The scene is asked for; the first
// frame loads it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/App.h"
#include "core/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Window.h"

namespace th::bench {

struct GameplayWindow {
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<RenderModule> module;

    // False (and the benchmark skipped with the reason) when there is no window.
    bool Open(benchmark::State& state, int mode, int level, int msaaSamples = 0) {
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowConfig cfg;
        cfg.vsync = false;
        cfg.allowOffscreen = true;
        cfg.msaaSamples = msaaSamples;
        std::string why;
        window = Window::Open(cfg, &why);
        if (!window) {
            state.SkipWithError(why.c_str());
            return false;
        }
        RegisterAllTypes();
        EngineConfig ec;
        ec.buildList = {{"Splash", "scenes/splash.json"},
                        {"MainMenu", "scenes/menu.json"},
                        {"New Scene", "scenes/gameplay.json"}};
        engine = std::make_unique<Engine>(ec);
        module = std::make_unique<RenderModule>(*window);
        engine->AddModule(module.get());
        auto* gm = engine->CreateObject("GameManager")->AddComponent<GameManager>();
        gm->ModeSelected = mode;
        gm->LevelSelected = level;
        engine->LoadScene("New Scene");
        return true;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Frame(1 / 60.0f);
    }
    ~GameplayWindow() {
        if (engine && module) engine->RemoveModule(module.get());
        module.reset();
        engine.reset();
    }
};

}  // namespace th::bench
