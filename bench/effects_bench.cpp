// What the scene effects cost a gameplay frame: an off-road level crawled through its mud by the
// player's vehicle, in a window (vsync off), with any of skid marks (both trails marking at full
// strength all the way, the most they can draw), ruts (four stamps a frame into the mud's splat
// map, shown by the ground) and eight point lights about the track. The argument is a mask: 1
// skid marks, 2 ruts, 4 lights; 0 is the same frame with none of them. Main-thread CPU per frame
// is what counts: "CPU" in the output (the main thread's own clock).
#include <benchmark/benchmark.h>

#include "GameplayWindow.h"
#include "level/NewSceneHandler.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/TrailRenderer.h"
#include "platform/vehicle/DriveInput.h"
#include "props/Skidmark.h"
#include "props/WheelTracks.h"

namespace th {
namespace {

constexpr int kSkidMarks = 1, kRuts = 2, kLights = 4;

void BM_EffectsFrame(benchmark::State& state) {
    int mask = static_cast<int>(state.range(0));
    // Off-road level 11 starts with 21 m of mud, from 12 m ahead of the start.
    bench::GameplayWindow w;
    if (!w.Open(state, 2, 10)) return;
    Engine& engine = *w.engine;
    RenderModule& module = *w.module;
    engine.Frame(1 / 60.0f);
    // Before anything starts: what the frame goes without is off from the beginning.
    for (WheelTracks* t : engine.FindObjectsOfType<WheelTracks>(true))
        if (!(mask & kRuts)) t->SetEnabled(false);
    for (Skidmark* s : engine.FindObjectsOfType<Skidmark>(true)) {
        s->SetEnabled((mask & kSkidMarks) != 0);
        s->slipStart = 0;  // every point marked
        s->slipFull = 1e-3f;
    }
    for (TrailRenderer* t : engine.FindObjectsOfType<TrailRenderer>(true))
        t->SetEnabled((mask & kSkidMarks) != 0);
    for (int i = 0; i < 330; ++i)
        engine.Frame(1 / 60.0f);  // past the start delay
    // Into the mud, then a crawl through it while the frames are timed.
    GameObject* car = NewSceneHandler::instance ? NewSceneHandler::instance->ChosenCar() : nullptr;
    DriveInput::SetDrive(0.45f, 0, false);
    for (int i = 0; i < 1200 && car && car->transform().position().z < 14; ++i)
        engine.Frame(1 / 60.0f);
    // Eight lamps along the mud ahead, four each side, all in view.
    Vec3 at = car ? car->transform().position() : Vec3{};
    if (mask & kLights)
        for (int k = 0; k < 8; ++k) {
            GameObject* lamp = engine.CreateObject("Lamp " + std::to_string(k));
            lamp->transform().SetPosition({at.x + (k % 2 ? 4.5f : -4.5f), 2.5f,
                                           at.z + 3.0f + 4.0f * static_cast<float>(k / 2)});
            auto* l = lamp->AddComponent<Light>();
            l->lightType = "point";
            l->intensity = 12;
            l->range = 10;
        }
    auto crawl = [&] {
        // About 2 m/s: throttle below it, brake above.
        Rigidbody* rb = car ? car->GetComponent<Rigidbody>() : nullptr;
        float v = rb ? rb->velocity().Length() : 0;
        DriveInput::SetDrive(v < 2.0f ? 0.3f : -0.3f, 0, false);
    };
    for (int i = 0; i < 60; ++i) {
        crawl();
        engine.Frame(1 / 60.0f);
    }
    long stampsBefore = 0;
    for (WheelTracks* t : engine.FindObjectsOfType<WheelTracks>())
        if (t->splatMap) stampsBefore += t->splatMap->stamps();
    double segments = 0, lights = 0;
    for (auto _ : state) {
        crawl();
        engine.Frame(1 / 60.0f);
        segments += module.drawStats().trailSegments;
        lights += module.drawStats().pointLights;
    }
    long stamps = -stampsBefore;
    for (WheelTracks* t : engine.FindObjectsOfType<WheelTracks>())
        if (t->splatMap) stamps += t->splatMap->stamps();
    auto avg = [](double v) { return benchmark::Counter(v, benchmark::Counter::kAvgIterations); };
    state.counters["trail_segments"] = avg(segments);
    state.counters["lights"] = avg(lights);
    state.counters["stamps"] = avg(static_cast<double>(stamps));
    state.counters["car_z"] = car ? car->transform().position().z : -1;
    DriveInput::Reset();
}
BENCHMARK(BM_EffectsFrame)
    ->Arg(0)
    ->Arg(kSkidMarks)
    ->Arg(kRuts)
    ->Arg(kLights)
    ->Arg(kSkidMarks | kRuts | kLights)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

}  // namespace
}  // namespace th
