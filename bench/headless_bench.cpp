// Headless play against real time: how many seconds of game a second of CPU plays, with the
// real gameplay scene, no window and the game's own autopilots at the wheel.
//
// BM_HeadlessCity: city route 1 from the skipped intro to the last checkpoint, the lawful city
// autopilot driving among the traffic. BM_HeadlessParking: parking levels driven to their goal
// by the level autopilot. Each iteration plays the whole drive; loading and the start delay
// are left out. `x_real_time` is game time over process CPU time (every thread) for the drive.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchGame.h"
#include "app/App.h"
#include "app/Wiring.h"
#include "city/CinematicCameraManager.h"
#include "city/CityAutopilot.h"
#include "core/GameManager.h"
#include "core/ModeTable.h"
#include "core/PlayerData.h"
#include "level/LevelAutopilot.h"
#include "level/LevelServices.h"
#include "level/UIManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Trace.h"
#include "platform/store/Prefs.h"
#include "platform/traffic/TrafficSystem.h"
#include "platform/vehicle/DriveInput.h"

namespace th {
namespace {

// One drive: the level loaded, its start passed, then frames until the autopilot reports.
struct Drive {
    double gameSeconds = 0;
    double cpuSeconds = 0;
    bool arrived = false;
    int trafficCars = 0;
};

Drive Play(int mode, int level) {
    Drive d;
    RegisterAllTypes();
    WireGame();
    Prefs::Install(nullptr);
    LevelServices::Reset();
    DriveInput::Reset();
    Random::InitState(12345);
    std::string last;
    Trace::SetSink([&](const std::string& ch, const std::string& t) {
        if (ch == "autopilot") last = t;
    });
    const bool city = mode == kModeCity;
    if (city) PlayerData::SetMode("CityDrivingSignals");
    Engine engine(bench::GameConfig());
    engine.SetHeadless(true);
    auto* gm = engine.CreateObject("GameManager")->AddComponent<GameManager>();
    gm->ModeSelected = mode;
    gm->LevelSelected = level;
    engine.LoadScene("New Scene");
    const float dt = 1.0f / 60.0f;
    engine.Frame(dt);
    engine.Frame(dt);
    std::string why;
    if (city) {
        if (auto* intro = CinematicCameraManager::Instance.get()) intro->SkipButton();
        for (int i = 0; i < 200; ++i)
            engine.Frame(dt);
        CityAutopilot::Start(&why);
    } else {
        for (int i = 0; i < 5 * 60 + 10; ++i)
            engine.Frame(dt);
        LevelAutopilot::Start(&why);
    }
    last.clear();
    const int limit = 8 * 60 * 60;
    double t0 = bench::ProcessCpuMs();
    int frames = 0;
    for (; frames < limit && last.empty(); ++frames)
        engine.Frame(dt);
    d.cpuSeconds = (bench::ProcessCpuMs() - t0) / 1000;
    d.gameSeconds = frames * static_cast<double>(dt);
    d.arrived = last == "arrived";
    if (auto* t = TrafficSystem::instance.get()) d.trafficCars = t->carCount;
    Trace::SetSink(nullptr);
    DriveInput::Reset();
    return d;
}

void Report(benchmark::State& state, double game, double cpu, int traffic, bool allArrived) {
    if (!allArrived) state.SkipWithError("the autopilot did not arrive");
    state.counters["game_s"] = game;
    state.counters["cpu_s"] = cpu;
    state.counters["x_real_time"] = cpu > 0 ? game / cpu : 0;
    if (traffic >= 0) state.counters["traffic_cars"] = traffic;
}

void BM_HeadlessCity(benchmark::State& state) {
    double game = 0, cpu = 0;
    int traffic = 0;
    bool ok = true;
    for (auto _ : state) {
        Drive d = Play(kModeCity, 0);
        game += d.gameSeconds;
        cpu += d.cpuSeconds;
        traffic = d.trafficCars;
        ok = ok && d.arrived;
    }
    Report(state, game, cpu, traffic, ok);
}
BENCHMARK(BM_HeadlessCity)->Unit(benchmark::kMillisecond)->Iterations(3);

// A handful of parking levels, one drive each per iteration.
void BM_HeadlessParking(benchmark::State& state) {
    double game = 0, cpu = 0;
    bool ok = true;
    for (auto _ : state)
        for (int level : {0, 6, 12, 19, 26}) {
            Drive d = Play(kModeParking, level);
            game += d.gameSeconds;
            cpu += d.cpuSeconds;
            ok = ok && d.arrived;
        }
    Report(state, game, cpu, -1, ok);
}
BENCHMARK(BM_HeadlessParking)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace th
