// The cost of one fixed step with 1, 10 and 50 ray-cast cars driving circles on a ground with
// static obstacles, through our layer (a whole engine frame: the components' callbacks, the
// physics world's sync, the vehicles, the step, the write-back and the contact reports) against
// a bare Bullet world doing the same simulation in the same run.
//
// BM_PhysicsOverhead drives the engine's cars with exactly the bare cars' wheel inputs, so both
// sides simulate the same thing (the vehicle tests check they agree), and reports both costs and
// their ratio: the layer's own overhead, to stay within 5 %. BM_PhysicsLayerWithControllers is the
// engine scene with full CarControllers (engine, gearbox, brakes, steering), the cost a real game
// pays.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/BareVehicleWorld.h"
#include "platform/vehicle/BenchLayout.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleTypes.h"
#include "platform/vehicle/WheelCollider.h"

namespace th {
namespace {

constexpr int kObstacles = 24;

// Drives the wheels under it exactly as BareVehicleWorld drives its cars.
class BenchDriver : public Component {
public:
    void Start() override { wheels = gameObject()->GetComponentsInChildren<WheelCollider>(); }
    void FixedUpdate() override {
        for (size_t k = 0; k < wheels.size(); ++k) {
            wheels[k]->motorTorque = k >= 2 ? BenchLayout::kMotorTorque : 0;
            wheels[k]->steerAngle = k < 2 ? BenchLayout::kSteerAngle : 0;
        }
    }
    static void Reflect(Fields<BenchDriver>&) {}
    std::vector<WheelCollider*> wheels;
};

// The engine-side scene: the same ground, obstacles and cars as BareVehicleWorld.
struct LayerScene {
    LayerScene(int vehicles, bool controllers) {
        RegisterVehicleTypes();
        Registry::Get().Add<BenchDriver>("BenchDriver");
        GameObject* ground = engine.CreateObject("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {2000, 1, 2000};
        for (int i = 0; i < kObstacles; ++i) {
            GameObject* o = engine.CreateObject("Obstacle" + std::to_string(i));
            o->transform().SetPosition(BenchLayout::ObstaclePosition(i));
            o->AddComponent<BoxCollider>()->size = BenchLayout::kObstacleSize;
        }
        for (int i = 0; i < vehicles; ++i) {
            GameObject* car = engine.CreateObject("Car" + std::to_string(i));
            car->transform().SetPosition(BenchLayout::CarPosition(i));
            auto* rb = car->AddComponent<Rigidbody>();
            rb->mass = BenchLayout::kMass;
            rb->centerOfMass = BenchLayout::kCenterOfMass;
            rb->angularDrag = 0.05f;
            GameObject* body = engine.CreateObject("Body", &car->transform());
            auto* box = body->AddComponent<BoxCollider>();
            box->size = BenchLayout::kBodySize;
            box->center = BenchLayout::kBodyCenter;
            for (int k = 0; k < 4; ++k) {
                GameObject* w = engine.CreateObject("Wheel", &car->transform());
                w->transform().localPosition = {
                    k % 2 ? BenchLayout::kWheelX : -BenchLayout::kWheelX, BenchLayout::kWheelY,
                    k < 2 ? BenchLayout::kWheelZ : -BenchLayout::kWheelZ};
                auto* wc = w->AddComponent<WheelCollider>();
                wc->radius = BenchLayout::kRadius;
                wc->suspensionDistance = BenchLayout::kTravel;
                wc->suspensionSpring.spring = BenchLayout::kSpring;
                wc->suspensionSpring.damper = BenchLayout::kDamper;
            }
            if (!controllers) {
                car->AddComponent<BenchDriver>();
                continue;
            }
            auto* cc = car->AddComponent<CarController>();
            cc->playerControlled = false;
            cc->steerAngle = BenchLayout::kSteerAngle / BenchLayout::kSteer;
            cc->highspeedsteerAngle = cc->steerAngle;
            cc->ApplyInput(BenchLayout::kThrottle, BenchLayout::kSteer, false);
        }
    }
    void Step() { engine.Frame(0.02f); }
    Engine engine;
};

void Warm(LayerScene& s, BareVehicleWorld& b) {
    for (int i = 0; i < 100; ++i) {
        s.Step();
        b.Step();
    }
}
void BM_PhysicsLayerStep(benchmark::State& state) {
    LayerScene scene(static_cast<int>(state.range(0)), false);
    for (int i = 0; i < 100; ++i)
        scene.Step();
    for (auto _ : state)
        scene.Step();
    state.counters["vehicles"] = static_cast<double>(state.range(0));
}

void BM_PhysicsLayerWithControllers(benchmark::State& state) {
    LayerScene scene(static_cast<int>(state.range(0)), true);
    for (int i = 0; i < 100; ++i)
        scene.Step();
    for (auto _ : state)
        scene.Step();
    state.counters["vehicles"] = static_cast<double>(state.range(0));
}

void BM_PhysicsBareBulletStep(benchmark::State& state) {
    BareVehicleWorld world(static_cast<int>(state.range(0)), kObstacles);
    for (int i = 0; i < 100; ++i)
        world.Step();
    for (auto _ : state)
        world.Step();
    state.counters["vehicles"] = static_cast<double>(state.range(0));
}

double ThreadCpuMicros() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) * 1e-3;
}

// Both in one run, in alternating batches, so that both see the same machine state, each batch
// timed in this thread's CPU time (another process taking the core does not count). `ratio` is
// the median of the batches' ratios, steadier on a busy machine than the ratio of the means
// (`mean_ratio`).
void BM_PhysicsOverhead(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    LayerScene scene(n, false);
    BareVehicleWorld bare(n, kObstacles);
    Warm(scene, bare);
    double layer = 0, bullet = 0;
    long steps = 0;
    std::vector<double> ratios;
    for (auto _ : state) {
        constexpr int kBatch = 25;
        double t0 = ThreadCpuMicros();
        for (int i = 0; i < kBatch; ++i)
            scene.Step();
        double t1 = ThreadCpuMicros();
        for (int i = 0; i < kBatch; ++i)
            bare.Step();
        double t2 = ThreadCpuMicros();
        layer += t1 - t0;
        bullet += t2 - t1;
        if (t2 > t1) ratios.push_back((t1 - t0) / (t2 - t1));
        steps += kBatch;
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["layer_us"] = layer / static_cast<double>(steps);
    state.counters["bullet_us"] = bullet / static_cast<double>(steps);
    state.counters["mean_ratio"] = bullet > 0 ? layer / bullet : 0;
    state.counters["ratio"] = ratios.empty() ? 0 : ratios[ratios.size() / 2];
}

BENCHMARK(BM_PhysicsLayerStep)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsLayerWithControllers)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsBareBulletStep)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsOverhead)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace th
