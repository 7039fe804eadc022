// Peak resident memory of the game process: a parking level and the city route with its
// traffic, each played for a while by the autopilot in a 1280x720 window (SDL's offscreen
// driver, the default quality, drawing every tenth frame), and the same scripts headless, which
// leaves the renderer and its driver out.
#include <benchmark/benchmark.h>

#include <string>

#include "GameProcess.h"

namespace th {
namespace {

const char* kParking =
    "set GameManager.ModeSelected 0\nset GameManager.LevelSelected 6\nscene New Scene\n"
    "wait 5.2\nautopilot goal\nwait 10\n";
const char* kCity =
    "store set Mode string CityDrivingSignals\nset GameManager.ModeSelected 1\n"
    "set GameManager.LevelSelected 0\nscene New Scene\ncall CinematicCameraManager.SkipButton\n"
    "wait 3.3\nautopilot goal\nwait 15\n";

void PeakMemory(benchmark::State& state, const char* script, bool headless) {
    double peak = 0;
    for (auto _ : state) {
        bench::GameRun run = headless
                                 ? bench::RunGameProcess({"--headless"}, script)
                                 : bench::RunGameProcess({"--window", "1280x720", "--no-sound"},
                                                         std::string("draw every 10\n") + script);
        if (!run.ok) state.SkipWithError("the game did not run its script");
        peak = run.peakRssMb > peak ? run.peakRssMb : peak;
    }
    state.counters["peak_mb"] = peak;
}

void BM_PeakMemoryLevel(benchmark::State& state) {
    PeakMemory(state, kParking, false);
}
void BM_PeakMemoryCity(benchmark::State& state) {
    PeakMemory(state, kCity, false);
}
void BM_PeakMemoryLevelHeadless(benchmark::State& state) {
    PeakMemory(state, kParking, true);
}
void BM_PeakMemoryCityHeadless(benchmark::State& state) {
    PeakMemory(state, kCity, true);
}
BENCHMARK(BM_PeakMemoryLevel)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_PeakMemoryCity)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_PeakMemoryLevelHeadless)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_PeakMemoryCityHeadless)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace th
