// Cost of one engine frame with many objects, and of the scene loader.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"

namespace th {
namespace {

// A component that does nearly nothing each frame, as most scene objects do.
class Idle : public Component {
public:
    int frames = 0;
    void Update() override { ++frames; }
    static void Reflect(Fields<Idle>& f) { f.field("frames", &Idle::frames); }
};

void BM_EmptyFrame(benchmark::State& state) {
    Registry::Get().Add<Idle>("Idle");
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    // A realistic shape: groups of ten children under parents.
    for (int i = 0; i < n / 10; ++i) {
        auto* parent = engine.CreateObject("group");
        parent->AddComponent<Idle>();
        for (int k = 0; k < 9; ++k)
            engine.CreateObject("child", &parent->transform())->AddComponent<Idle>();
    }
    engine.Frame(1 / 60.0f);
    for (auto _ : state)
        engine.Frame(1 / 60.0f);
    state.counters["objects"] = n;
}
BENCHMARK(BM_EmptyFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_LoadScene(benchmark::State& state) {
    Registry::Get().Add<Idle>("Idle");
    Engine engine;
    std::string text = R"({"objects": [)";
    for (int i = 0; i < 1000; ++i) {
        if (i) text += ",";
        text +=
            R"({"name": "o", "position": [1, 2, 3], "components": [{"type": "Idle", "frames": 1}], "children": [{"name": "c"}]})";
    }
    text += "]}";
    std::string err;
    for (auto _ : state) {
        bool ok = engine.LoadSceneFromText(text, "bench.json", &err);
        benchmark::DoNotOptimize(ok);
    }
    state.counters["objects"] = 2000;
}
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond);

// One object with many children, as a generated level's props can be: loading must cost in
// proportion to the number of objects (100,000 children at most ten times 10,000).
void BM_LoadWideObject(benchmark::State& state) {
    Registry::Get().Add<Idle>("Idle");
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    std::string text = R"({"objects": [{"name": "parent", "children": [)";
    for (int i = 0; i < n; ++i) {
        if (i) text += ",";
        text += R"({"name": "c", "position": [1, 2, 3]})";
    }
    text += "]}]}";
    std::string err;
    for (auto _ : state) {
        // The scene before goes untimed: unloading it is not part of this load.
        state.PauseTiming();
        engine.LoadSceneFromText(R"({"objects": []})", "empty.json", &err);
        state.ResumeTiming();
        bool ok = engine.LoadSceneFromText(text, "bench.json", &err);
        if (!ok) state.SkipWithError(err.c_str());
        benchmark::DoNotOptimize(ok);
    }
    state.counters["children"] = n;
}
BENCHMARK(BM_LoadWideObject)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace th
