// Seeking in a watched run: a seek plays the recording again from the level's start with the
// screen not drawn, so its cost is the headless simulation of the steps up to the target.
//
// BM_SeekThreeMinuteRun: a 3-minute drive (9000 fixed steps of throttle with the steering
// swinging slowly from lock to lock) in free drive, watched headless on a fresh engine; each
// iteration seeks from the end to one step before it, the worst case: the level loads again and
// all but one of the 9000 steps run. `seek_s` is one seek's time; the goal is under 0.5 s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "BenchGame.h"
#include "app/App.h"
#include "app/Wiring.h"
#include "core/GameManager.h"
#include "core/ModeTable.h"
#include "core/PlayerData.h"
#include "level/LevelServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/store/Prefs.h"
#include "platform/vehicle/DriveInput.h"
#include "replay/ReplayDirector.h"
#include "replay/ReplayViewer.h"

namespace th {
namespace {

using Clock = std::chrono::steady_clock;

void BM_SeekThreeMinuteRun(benchmark::State& state) {
    RegisterAllTypes();
    WireGame();
    Prefs::Install(nullptr);
    LevelServices::Reset();
    DriveInput::Reset();
    Random::InitState(12345);
    PlayerData::SetMode("Parking");
    Engine engine(bench::GameConfig());
    engine.SetHeadless(true);
    engine.CreateObject("GameManager")->AddComponent<GameManager>();

    Recording r;
    r.contentHash = ContentHash(engine.config().contentDir);
    r.mode = kModeFreeDrive;
    r.level = 0;
    r.modeWord = "Parking";
    constexpr int kSteps = 3 * 60 * 50;
    for (int i = 0; i < kSteps; ++i)
        r.steps.push_back({0.7f, std::sin(static_cast<float>(i) * 0.004f), 0});
    r.outcomeStep = kSteps;
    ReplayViewer::Watch(r);
    for (int i = 0; i < 2; ++i)
        engine.Frame(1.0f / 60.0f);
    const double dt = engine.time().fixedDeltaTime;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ReplayViewer::Seek(engine, kSteps * dt);  // on to the end
        state.ResumeTiming();
        auto t0 = Clock::now();
        ReplayViewer::Seek(engine, (kSteps - 1) * dt);
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        if (ReplayDirector::Get().step() != kSteps - 1)
            state.SkipWithError("the seek missed its step");
    }
    state.counters["seek_s"] = seconds / static_cast<double>(state.iterations());
    DriveInput::Reset();
}
BENCHMARK(BM_SeekThreeMinuteRun)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace th
