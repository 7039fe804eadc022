// Our layer adds no physics of its own: a car built from components and driven through the
// engine moves exactly like the same car built by hand in a bare Bullet world (the benchmark's
// baseline), step for step, bit for bit. A teleport-free write-back, fixed stepping and the
// vehicle hook's order all show here.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/physics/BoxCollider.h"
#include "platform/vehicle/BareVehicleWorld.h"
#include "platform/vehicle/BenchLayout.h"
#include "vehicle/VehicleFixture.h"

namespace th {
namespace {

// Gives the wheels under it the bare cars' inputs.
class FixedInputs : public Component {
public:
    void FixedUpdate() override {
        auto wheels = gameObject()->GetComponentsInChildren<WheelCollider>();
        for (size_t k = 0; k < wheels.size(); ++k) {
            wheels[k]->motorTorque = k >= 2 ? BenchLayout::kMotorTorque : 0;
            wheels[k]->steerAngle = k < 2 ? BenchLayout::kSteerAngle : 0;
        }
    }
    static void Reflect(Fields<FixedInputs>&) {}
};

bool Same(Vec3 a, Vec3 b) {
    return std::memcmp(&a, &b, sizeof(Vec3)) == 0;
}

TEST(VehicleLayer, MovesBitForBitLikeTheSameCarInBareBullet) {
    const int cars = 3, obstacles = 4;
    Engine engine;
    RegisterVehicleTypes();
    Registry::Get().Add<FixedInputs>("FixedInputs");
    GameObject* ground = engine.CreateObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {2000, 1, 2000};
    for (int i = 0; i < obstacles; ++i) {
        GameObject* o = engine.CreateObject("Obstacle");
        o->transform().SetPosition(BenchLayout::ObstaclePosition(i));
        o->AddComponent<BoxCollider>()->size = BenchLayout::kObstacleSize;
    }
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < cars; ++i) {
        GameObject* car = engine.CreateObject("Car");
        car->transform().SetPosition(BenchLayout::CarPosition(i));
        auto* rb = car->AddComponent<Rigidbody>();
        rb->mass = BenchLayout::kMass;
        rb->centerOfMass = BenchLayout::kCenterOfMass;
        GameObject* shell = engine.CreateObject("Body", &car->transform());
        auto* box = shell->AddComponent<BoxCollider>();
        box->size = BenchLayout::kBodySize;
        box->center = BenchLayout::kBodyCenter;
        for (int k = 0; k < 4; ++k) {
            GameObject* w = engine.CreateObject("Wheel", &car->transform());
            w->transform().localPosition = {k % 2 ? BenchLayout::kWheelX : -BenchLayout::kWheelX,
                                            BenchLayout::kWheelY,
                                            k < 2 ? BenchLayout::kWheelZ : -BenchLayout::kWheelZ};
            auto* wc = w->AddComponent<WheelCollider>();
            wc->radius = BenchLayout::kRadius;
            wc->suspensionDistance = BenchLayout::kTravel;
            wc->suspensionSpring.spring = BenchLayout::kSpring;
            wc->suspensionSpring.damper = BenchLayout::kDamper;
        }
        car->AddComponent<FixedInputs>();
        bodies.push_back(rb);
    }
    BareVehicleWorld bare(cars, obstacles);
    for (int step = 1; step <= 400; ++step) {
        engine.Frame(0.02f);
        bare.Step();
        for (int i = 0; i < cars; ++i) {
            ASSERT_TRUE(
                Same(bodies[static_cast<size_t>(i)]->worldCenterOfMass(), bare.CenterOfMass(i)))
                << "car " << i << " step " << step;
            ASSERT_TRUE(Same(bodies[static_cast<size_t>(i)]->velocity(), bare.Velocity(i)))
                << "car " << i << " step " << step;
        }
    }
    // And they did drive: round in circles, off the spot.
    EXPECT_GT(Vec3::Distance(bodies[0]->worldCenterOfMass(), BenchLayout::CarPosition(0)), 5.0f);
    EXPECT_GT(bodies[0]->velocity().Length(), 3.0f);
}

}  // namespace
}  // namespace th
