// Loading: what start-up and the switch to a level cost.
//
// BM_MenuStart: from nothing to the main menu's first frames run (the store in memory, the
// types, the app-wide objects, the menu scene built and started), the splash's authored wait
// left out. BM_LevelSwitch: the menu's level button to the level's first frames run (the
// asynchronous load's frames, building the gameplay scene and starting it), the level's
// authored start panel left out. Both in process CPU time (every thread), headless and in a
// window (which adds the window's drawing and uploads of the frames involved).
//
// BM_LaunchToFirstFrame: the game binary started with its window (SDL's offscreen driver) on a
// script that draws one frame, and on one that loads the splash and quits once its first frame
// is on screen: the wall time from the start of the process to the first frame and to the
// splash's (the line each script prints then), to the exit, and the CPU time of the process and
// its threads for the splash. The game on its own opens the sound device once its
// first frame is on screen; the script runs with --no-sound to leave the device out the same way.
// BM_SoundDeviceOpen is what opening it costs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "BenchGame.h"
#include "GameProcess.h"
#include "app/App.h"
#include "app/Wiring.h"
#include "core/GameManager.h"
#include "level/LevelServices.h"
#include "level/UIManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Engine.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Window.h"
#include "platform/store/Prefs.h"

namespace th {
namespace {

// A window for the windowed variants, or null (the benchmark then says why it skipped).
std::unique_ptr<Window> OpenWindow(benchmark::State& state) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowConfig cfg;
    cfg.vsync = false;
    cfg.allowOffscreen = true;
    std::string why;
    auto window = Window::Open(cfg, &why);
    if (!window) state.SkipWithError(why.c_str());
    return window;
}

// Runs frames until `done` or a limit; false when the limit came first.
template <class F>
bool FramesUntil(Engine& engine, F done) {
    for (int i = 0; i < 600; ++i) {
        if (done()) return true;
        engine.Frame(1 / 60.0f);
    }
    return done();
}

// The game as start-up leaves it: the types, the store in memory, the engine with the app-wide
// objects, and in a window the renderer as a module.
struct Session {
    explicit Session(Window* window) {
        RegisterAllTypes();
        WireGame();
        Prefs::Install(nullptr);
        LevelServices::Reset();
        engine.SetHeadless(!window);
        if (window) {
            module = std::make_unique<RenderModule>(*window);
            engine.AddModule(module.get());
        }
        std::string error;
        engine.AddObjectsFromFile("scenes/app.json", &error);
    }
    ~Session() {
        if (module) engine.RemoveModule(module.get());
    }
    Engine engine{bench::GameConfig()};
    std::unique_ptr<RenderModule> module;
};

void MenuStart(benchmark::State& state, bool windowed) {
    std::unique_ptr<Window> window = windowed ? OpenWindow(state) : nullptr;
    if (windowed && !window) return;
    double cpu = 0;
    for (auto _ : state) {
        double t0 = bench::ProcessCpuMs();
        {
            Session session(window.get());
            Engine& engine = session.engine;
            engine.LoadScene(1);
            long loads = engine.sceneLoadCount();
            engine.Frame(1 / 60.0f);
            bool ok = engine.sceneLoadCount() == loads + 1;
            engine.Frame(1 / 60.0f);  // the menu's starts have run: it takes clicks
            cpu += bench::ProcessCpuMs() - t0;
            if (!ok) state.SkipWithError("the menu did not load");
        }
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

void LevelSwitch(benchmark::State& state, bool windowed) {
    std::unique_ptr<Window> window = windowed ? OpenWindow(state) : nullptr;
    if (windowed && !window) return;
    Session session(window.get());
    Engine& engine = session.engine;
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine.LoadScene(1);
        FramesUntil(engine, [&] { return !engine.sceneSwitchPending(); });
        engine.Frame(1 / 60.0f);
        if (auto* gm = engine.FindObjectOfType<GameManager>()) {
            gm->ModeSelected = 0;
            gm->LevelSelected = 6;
        }
        state.ResumeTiming();
        double t0 = bench::ProcessCpuMs();
        long loads = engine.sceneLoadCount();
        engine.LoadSceneAsync(2);
        bool ok = FramesUntil(engine, [&] { return engine.sceneLoadCount() > loads; });
        engine.Frame(1 / 60.0f);  // the level's starts have run: its start panel is up
        cpu += bench::ProcessCpuMs() - t0;
        if (!ok || !UIManager::instance) state.SkipWithError("the level did not load");
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

void BM_MenuStart(benchmark::State& state) {
    MenuStart(state, false);
}
void BM_MenuStartWindow(benchmark::State& state) {
    MenuStart(state, true);
}
void BM_LevelSwitch(benchmark::State& state) {
    LevelSwitch(state, false);
}
void BM_LevelSwitchWindow(benchmark::State& state) {
    LevelSwitch(state, true);
}
BENCHMARK(BM_MenuStart)->Unit(benchmark::kMillisecond)->Iterations(5)->MeasureProcessCPUTime();
BENCHMARK(BM_MenuStartWindow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_LevelSwitch)->Unit(benchmark::kMillisecond)->Iterations(5)->MeasureProcessCPUTime();
BENCHMARK(BM_LevelSwitchWindow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->MeasureProcessCPUTime();

void BM_LaunchToFirstFrame(benchmark::State& state) {
    double first = 0, splash = 0, exit = 0, cpu = 0;
    for (auto _ : state) {
        // The line `get` prints comes right after the frames before it are on screen: the first
        // frame (the game's own start draws it before the splash has switched in), and the
        // splash's first.
        const std::vector<std::string> args = {"--window", "1280x720", "--no-sound"};
        const std::string mark = "Time.frameCount = ";
        bench::GameRun one = bench::RunGameProcess(args, "frames 1\nget Time.frameCount\n", mark);
        bench::GameRun two =
            bench::RunGameProcess(args, "scene Splash\nget Time.frameCount\nquit\n", mark);
        first += one.markMs;
        splash += two.markMs;
        exit += two.wallMs;
        cpu += two.cpuMs;
        if (!one.ok || !two.ok || one.markMs < 0 || two.markMs < 0)
            state.SkipWithError("the game did not run its script");
    }
    auto avg = [](double v) { return benchmark::Counter(v, benchmark::Counter::kAvgIterations); };
    state.counters["first_frame_ms"] = avg(first);
    state.counters["splash_frame_ms"] = avg(splash);
    state.counters["to_exit_ms"] = avg(exit);
    state.counters["cpu_ms"] = avg(cpu);
}
BENCHMARK(BM_LaunchToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_SoundDeviceOpen(benchmark::State& state) {
    for (auto _ : state) {
        AudioMixer mixer(std::string(TRAILHEAD_CONTENT_DIR) + "/sounds");
        mixer.Open();
        mixer.Close();
    }
}
BENCHMARK(BM_SoundDeviceOpen)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
}  // namespace th
