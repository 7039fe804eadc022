// What a window frame of a parking level costs on the software rasteriser in a 1280x720 window
// at each quality level and render scale, drawn to
// the end: each frame waits for the rasteriser (an offscreen window's swap does not), so the
// wall time is the frame's whole time and the process clock counts the rasteriser's threads
// too. Medians over the frames, with the draw counts of the last one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "BenchGame.h"
#include "GameplayWindow.h"
#include "platform/vehicle/DriveInput.h"

namespace th {
namespace {

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// A parking level with the car driving, at a quality level and render scale (percent).
void WindowFrames(benchmark::State& state, int quality, int scalePercent) {
    bench::GameplayWindow w;
    if (!w.Open(state, 0, 6)) return;
    RenderSettings settings;
    settings.qualityLevel = quality;
    settings.renderScale = static_cast<float>(scalePercent) / 100.0f;
    w.module->SetSettings(settings);
    Engine& engine = *w.engine;
    for (int i = 0; i < 332; ++i)
        engine.Frame(1 / 60.0f);  // the scene switches and starts, past the start delay
    DriveInput::SetDrive(0.4f, 0.1f, false);
    w.window->Finish();
    std::vector<double> wall, cpu;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto t0 = Clock::now();
        double c0 = bench::ProcessCpuMs();
        engine.Frame(1 / 60.0f);
        w.window->Finish();
        cpu.push_back(bench::ProcessCpuMs() - c0);
        wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    const DrawStats& d = w.module->drawStats();
    state.counters["wall_ms"] = Median(wall);
    state.counters["cpu_all_threads_ms"] = Median(cpu);
    state.counters["draw_calls"] = d.drawCalls;
    state.counters["triangles"] = d.triangles;
    state.counters["state_changes"] = d.stateChanges;
    DriveInput::Reset();
}

// The first case is the default: this machine's memory gives level 2 (ChangeQualitySetting),
// and the scale starts at 100 %.
void BM_WindowFrameLlvmpipe(benchmark::State& state) {
    WindowFrames(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}
BENCHMARK(BM_WindowFrameLlvmpipe)
    ->ArgNames({"quality", "scale"})
    ->Args({2, 100})
    ->Args({1, 100})
    ->Args({0, 100})
    ->Args({2, 75})
    ->Args({2, 50})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(120);

}  // namespace
}  // namespace th
