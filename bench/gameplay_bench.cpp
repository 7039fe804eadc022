// One frame of the real gameplay scene in a window (a parking level with the car driving; the
// city map with its traffic, the intro skipped): simulation and draw submission, vsync off, with
// the per-stage split as counters.
#include <benchmark/benchmark.h>

#include "GameplayWindow.h"
#include "city/CinematicCameraManager.h"
#include "platform/traffic/TrafficSystem.h"
#include "platform/vehicle/DriveInput.h"

namespace th {
namespace {

// Frames of the gameplay scene for mode and level; `city` skips the intro and lets the traffic
// fill up first.
void GameplayFrames(benchmark::State& state, int mode, int level, bool city) {
    bench::GameplayWindow w;
    if (!w.Open(state, mode, level)) return;
    Engine& engine = *w.engine;
    RenderModule& module = *w.module;
    engine.Frame(1 / 60.0f);  // the scene switches
    engine.Frame(1 / 60.0f);  // and starts: the intro is there to skip
    if (city)
        if (auto* intro = CinematicCameraManager::Instance.get()) intro->SkipButton();
    for (int i = 0; i < (city ? 900 : 330); ++i)
        engine.Frame(1 / 60.0f);  // past the start delay (and, in the city, traffic about)
    DriveInput::SetDrive(0.4f, 0.1f, false);
    double sim = 0, scene = 0, ui = 0, submit = 0, stillRedraws = 0;
    for (auto _ : state) {
        engine.Frame(1 / 60.0f);
        sim += module.frameTimes().simulationMs;
        scene += module.stageTimes().scene;
        ui += module.stageTimes().ui;
        submit += module.stageTimes().submit;
        stillRedraws += module.drawStats().stillShadowsRedrawn ? 1 : 0;
    }
    auto avg = [](double v) { return benchmark::Counter(v, benchmark::Counter::kAvgIterations); };
    state.counters["simulation_ms"] = avg(sim);
    state.counters["scene_ms"] = avg(scene);
    state.counters["ui_ms"] = avg(ui);
    state.counters["submit_ms"] = avg(submit);
    state.counters["meshes"] = module.drawStats().meshes;
    state.counters["triangles"] = module.drawStats().triangles;
    state.counters["still_shadow_redraws"] =
        benchmark::Counter(stillRedraws, benchmark::Counter::kAvgIterations);
    if (city)
        if (auto* t = TrafficSystem::instance.get()) state.counters["traffic_cars"] = t->carCount;
    DriveInput::Reset();
}

void BM_GameplayFrame(benchmark::State& state) {
    GameplayFrames(state, 0, 6, false);
}
BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_CityFrame(benchmark::State& state) {
    GameplayFrames(state, 1, 0, true);
}
BENCHMARK(BM_CityFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
}  // namespace th
