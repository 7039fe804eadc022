// Recording a run: what it costs a gameplay frame, and how big a long run's file is.
//
// BM_RecordingShareOfFrame: parking level 7 driven to its goal by the level autopilot, headless;
// the director's work for one fixed step is timed in a loop on the level's car, the frames
// while the autopilot drives. `share_pct` is the tap's time as a
// share of the frames' time; the goal is under 1 %.
// BM_ThreeMinuteFile: a 3-minute run (9000 fixed steps) whose pedals, steering and buttons all
// change every step, the worst case for the file; `bytes` is the file's size, the goal under
// 100 kB (a run held on keys is far smaller: an unchanged step takes one byte).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "BenchGame.h"
#include "app/App.h"
#include "app/Wiring.h"
#include "core/GameManager.h"
#include "core/PlayerData.h"
#include "level/LevelAutopilot.h"
#include "level/LevelServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/store/Prefs.h"
#include "platform/vehicle/DriveInput.h"
#include "replay/ReplayDirector.h"

namespace th {
namespace {

using Clock = std::chrono::steady_clock;

void BM_RecordingShareOfFrame(benchmark::State& state) {
    constexpr int kCalls = 100000;
    constexpr int kFrames = 40 * 60;
    double perStep = 0, perFrame = 0;
    for (auto _ : state) {
        RegisterAllTypes();
        WireGame();
        Prefs::Install(nullptr);
        LevelServices::Reset();
        DriveInput::Reset();
        Random::InitState(12345);
        PlayerData::SetMode("Parking");
        {
            Engine engine(bench::GameConfig());
            engine.SetHeadless(true);
            auto* gm = engine.CreateObject("GameManager")->AddComponent<GameManager>();
            gm->ModeSelected = 0;
            gm->LevelSelected = 6;
            engine.LoadScene("New Scene");
            for (int i = 0; i < 5 * 60 + 12; ++i)
                engine.Frame(1.0f / 60.0f);
            // The tap's work for one fixed step, on the level's car while the run is recorded.
            CarController* car = CarController::FindPlayer();
            if (!car) state.SkipWithError("no player car");
            ReplayDirector& d = ReplayDirector::Get();
            auto t0 = Clock::now();
            for (int i = 0; car && i < kCalls; ++i) {
                float t = 0.5f, s = static_cast<float>(i & 7) * 0.1f;
                bool h = false;
                d.BeforeStep(*car);
                d.Input(*car, t, s, h);
                benchmark::DoNotOptimize(t);
            }
            perStep += std::chrono::duration<double>(Clock::now() - t0).count() / kCalls;
            std::string why;
            if (!LevelAutopilot::Start(&why)) state.SkipWithError(why.c_str());
            t0 = Clock::now();
            for (int i = 0; i < kFrames; ++i)
                engine.Frame(1.0f / 60.0f);
            perFrame += std::chrono::duration<double>(Clock::now() - t0).count() / kFrames;
        }
    }
    // A 1/60 s frame runs 5/6 of a 0.02 s fixed step on average.
    state.counters["share_pct"] = perFrame > 0 ? 100.0 * perStep * (5.0 / 6.0) / perFrame : 0;
    state.counters["tap_ns_per_step"] = 1e9 * perStep / static_cast<double>(state.iterations());
    state.counters["frame_us"] = 1e6 * perFrame / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RecordingShareOfFrame)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ThreeMinuteFile(benchmark::State& state) {
    Recording r;
    constexpr int kSteps = 3 * 60 * 50;
    for (int i = 0; i < kSteps; ++i) {
        float a = static_cast<float>(i) * 0.01f;
        r.steps.push_back({std::sin(a), std::cos(a), static_cast<std::uint8_t>(i % 8)});
        if (i % Recording::kPoseEvery == 0)
            r.poses.push_back({{a, 0.5f, -a}, Quat::Euler(0, a * 10, 0)});
    }
    size_t bytes = 0;
    for (auto _ : state) {
        std::string file = r.Encode();
        bytes = file.size();
        benchmark::DoNotOptimize(Recording::Decode(file, nullptr));
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    if (bytes >= 100 * 1000) state.SkipWithError("a 3-minute run's file is 100 kB or more");
}
BENCHMARK(BM_ThreeMinuteFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace th
