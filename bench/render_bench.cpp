// Cost of one windowed frame: a scene of about 300 mesh renderers under a sun with shadows, a
// few particle systems and a menu canvas, drawn into an offscreen window with vsync off.
// The time is the whole Engine::Frame (input, simulation, drawing, presenting); the counters
// split it by stage, in milliseconds per frame. Particle simulation alone is measured headless.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Window.h"
#include "platform/ui/UiTypes.h"

namespace th {
namespace {

// The shape for prop n is picked with n % 6, so that divisor must equal the number of entries
// here. Listing the box three times makes it come up for half of those picks.
const char* const kShapes[] = {"box", "cylinder", "sphere", "ramp", "box", "box"};

// Builds the scene as JSON text by appending pieces. The first literal opens the root object and
// its "objects" array with four objects and the ground, each later piece brings its own leading
// comma, and the last append closes everything still open. A new object has to go in before the
// canvas, whose "children" array stays open until the end.
std::string SceneJson() {
    std::string s = R"({"name": "Bench", "objects": [
      {"name": "Main Camera", "position": [0, 12, -40], "rotation": [16, 0, 0],
       "components": [{"type": "Camera", "fieldOfView": 60, "farClipPlane": 600}]},
      {"name": "Sun", "components": [{"type": "Light", "direction": [-0.6, -0.8, 0.4]}]},
      {"name": "Sky", "components": [{"type": "Atmosphere"}]},
      {"name": "Ground", "components": [{"type": "MeshRenderer", "shape": "plane",
        "size": [400, 1, 400], "material": {"color": [0.42, 0.55, 0.3]}}]})";
    // 299 more: a grid of props with roads and parking lines between them.
    int n = 0;
    // Nineteen rows of sixteen would give 304 props, so the inner test on n stops the last row
    // after 11 (18 * 16 = 288, and 288 + 11 = 299). With the ground that makes 300 mesh renderers.
    for (int z = 0; z < 19; ++z)
        for (int x = 0; x < 16 && n < 299; ++x, ++n) {
            // The test for 7 comes first and the table is only a fallback. For example x + z = 14
            // gives a road, 11 gives a line, and x = 1, z = 0 gives n = 1, a cylinder.
            const char* shape = (x + z) % 7 == 0    ? "road"
                                : (x + z) % 11 == 0 ? "line"
                                                    : kShapes[n % 6];
            // Centres the sixteen columns on x = 0, from -37.5 to 37.5 in steps of 5, while the
            // rows run away from z = 0 up to 90.
            float px = (x - 7.5f) * 5, pz = z * 5.0f;
            char buf[400];
            // snprintf cuts off output that does not fit, and a cut record would make the whole
            // scene invalid JSON, so buf must grow along with this format. The rotation wraps at a
            // full turn: n = 10 gives 370 % 360 = 10 degrees.
            std::snprintf(buf, sizeof buf,
                          R"(,{"name": "P%d", "position": [%g, 1, %g], "rotation": [0, %d, 0],
                "components": [{"type": "MeshRenderer", "shape": "%s", "size": [2, 2, 3],
                "material": {"color": [%g, %g, 0.3]}}]})",
                          n, px, pz, (n * 37) % 360, shape, 0.3 + 0.05 * (x % 10),
                          0.2 + 0.05 * (z % 10));
            s += buf;
        }
    // Four emitters stand 10 apart at x = -15, -5, 5 and 15.
    for (int i = 0; i < 4; ++i)
        s += R"(,{"name": "Dust", "position": [)" + std::to_string(i * 10 - 15) +
             R"(, 0.5, 10], "components": [{"type": "ParticleSystem", "emissionRate": 60,
               "lifetime": 2, "startSpeed": 2, "spread": 40, "startColor": [0.6, 0.5, 0.4, 0.8],
               "endSize": 1.2}]})";
    s +=
        R"(,{"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}],
        "children": [)";
    // Lays the buttons out in two rows of four. Button 5 lands at x = 20 + 1 * 300 = 320 and y =
    // 560 + 1 * 80 = 640, and its label reads "Level 6". Steps of 300 by 80 around a size of 280
    // by 64 leave gaps of 20 and 16.
    for (int i = 0; i < 8; ++i) {
        if (i) s += ",";
        s += R"({"name": "B)" + std::to_string(i) + R"(", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "anchoredPosition": [)" +
             std::to_string(20 + (i % 4) * 300) + ", " + std::to_string(560 + (i / 4) * 80) +
             R"(], "sizeDelta": [280, 64]},
            {"type": "Image", "color": [0.95, 0.75, 0.15]}, {"type": "Button"}],
            "children": [{"name": "T", "components": [
              {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
              {"type": "Text", "text": "Level )" +
             std::to_string(i + 1) + R"(", "fontSize": 34, "alignment": 4}]}]})";
    }
    // Closes, in order, the canvas's children, the canvas, the objects array and the root.
    s += "]}]}";
    return s;
}

void BM_WindowFrame(benchmark::State& state) {
    // Has to happen before the window opens, because SDL reads the variable when it starts its
    // video driver. A value already set by the caller is kept.
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowConfig cfg;
    // The same size as the canvas's reference resolution in the scene.
    cfg.width = 1280;
    cfg.height = 720;
    cfg.vsync = false;
    cfg.allowOffscreen = true;
    cfg.msaaSamples = static_cast<int>(state.range(0));
    std::string why;
    auto window = Window::Open(cfg, &why);
    if (!window) {
        state.SkipWithError(why.c_str());
        return;
    }
    RegisterEngineTypes();
    RegisterUiTypes();
    RegisterRenderTypes();
    {
        Engine engine;
        RenderModule module(*window);
        // Set before the first frame, so the warm-up frames already run with the size under test.
        module.scene().shadowMapSize = static_cast<int>(state.range(1));
        engine.AddModule(&module);
        std::string error;
        if (!engine.LoadSceneFromText(SceneJson(), "bench.json", &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // Thirty steps of 1/60 s advance the scene by half a second outside the timed loop.
        for (int i = 0; i < 30; ++i)
            engine.Frame(1 / 60.0f);  // particles fill up
        double events = 0, sim = 0, scene = 0, ui = 0, submit = 0, present = 0;
        for (auto _ : state) {
            engine.Frame(1 / 60.0f);
            // Read after Frame has returned, so that the sums take in the frame just run.
            const StageTimes& st = module.stageTimes();
            events += st.events;
            sim += module.frameTimes().simulationMs;
            scene += st.scene;
            ui += st.ui;
            submit += st.submit;
            present += st.present;
        }
        // The sums cover the whole run; kAvgIterations has the library divide them by the
        // iteration count, which gives milliseconds per frame.
        auto avg = [](double v) {
            return benchmark::Counter(v, benchmark::Counter::kAvgIterations);
        };
        state.counters["input_ms"] = avg(events);
        state.counters["simulation_ms"] = avg(sim);
        state.counters["scene_ms"] = avg(scene);
        state.counters["ui_ms"] = avg(ui);
        state.counters["submit_ms"] = avg(submit);
        state.counters["present_ms"] = avg(present);
        // These two counters are not averaged: they are read once, after the loop.
        state.counters["meshes"] = module.drawStats().meshes;
        state.counters["particles"] = module.drawStats().particles;
    }
}
// Arguments: multisampling (samples per pixel), shadow map size (texels per side).
BENCHMARK(BM_WindowFrame)
    ->ArgNames({"msaa", "shadowmap"})
    ->Args({4, 2048})
    ->Args({0, 2048})
    ->Args({0, 1024})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// No render module is added here, so the frames simulate the particles without drawing them.
void BM_ParticleSimulation(benchmark::State& state) {
    RegisterRenderTypes();
    Engine engine;
    for (int i = 0; i < 10; ++i) {
        auto* ps = engine.CreateObject("Spray")->AddComponent<ParticleSystem>();
        ps->emissionRate = 250;
        ps->lifetime = 2;
        ps->gravity = 1;
        ps->drag = 0.5f;
    }
    // 150 frames are 2.5 s, longer than the 2 s lifetime, so births and deaths balance before
    // timing starts: 250 per second * 2 s = 500 in each system.
    for (int i = 0; i < 150; ++i)
        engine.Frame(1 / 60.0f);  // about 500 alive in each
    for (auto _ : state)
        engine.Frame(1 / 60.0f);
    // The total over the ten systems after the last frame, so around 5000.
    int alive = 0;
    for (auto* ps : engine.FindObjectsOfType<ParticleSystem>())
        alive += ps->particleCount();
    state.counters["particles"] = alive;
}
BENCHMARK(BM_ParticleSimulation)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace th
