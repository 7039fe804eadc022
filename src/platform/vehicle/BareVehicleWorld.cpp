/*
 * Builds a Bullet world directly from the shared bench layout and steps it with constant motor
 * torque and steering. The constructor sets up the ground, then the obstacles, then each car as
 * body, ray caster and vehicle with four wheels. Step sets every car's wheel inputs and simulates
 * its vehicle before advancing the world once. Wheel order links the two: the first two wheels
 * steer and the last two drive.
 */
#include "platform/vehicle/BareVehicleWorld.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/physics/BulletConvert.h"
#include "platform/vehicle/BenchLayout.h"
#include "platform/vehicle/TireVehicle.h"
#include "platform/vehicle/WheelRaycaster.h"

namespace th {

// Member order matters, since destruction runs backwards: cars and obstacles go first, then the
// shapes, and the world goes before the solver, broadphase, dispatcher and configuration it points
// to. Within a Car the vehicle likewise goes before its ray caster and body.
struct BareVehicleWorld::Impl {
    struct Car {
        std::unique_ptr<btCompoundShape> shape;
        std::unique_ptr<btRigidBody> body;
        std::unique_ptr<WheelRaycaster> ray;
        std::unique_ptr<TireVehicle> vehicle;
    };
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Bullet takes half extents, so this slab is 1 m thick; centred at y -0.5, its top lies at y
    // 0.
    btBoxShape groundShape{btVector3(1000, 0.5f, 1000)};
    btCollisionObject ground;
    btBoxShape obstacleShape{ToBt(BenchLayout::kObstacleSize * 0.5f)};
    btBoxShape bodyShape{ToBt(BenchLayout::kBodySize * 0.5f)};
    std::vector<std::unique_ptr<btCollisionObject>> obstacles;
    std::vector<Car> cars;

    // The world holds plain pointers, so everything is taken out of it while the objects still
    // exist.
    ~Impl() {
        for (auto& c : cars)
            world.removeRigidBody(c.body.get());
        for (auto& o : obstacles)
            world.removeCollisionObject(o.get());
        world.removeCollisionObject(&ground);
    }
};

BareVehicleWorld::BareVehicleWorld(int vehicles, int obstacles) : impl_(std::make_unique<Impl>()) {
    Impl& w = *impl_;
    w.world.setGravity(btVector3(0, -9.81f, 0));
    w.world.setForceUpdateAllAabbs(false);
    w.world.getDispatchInfo().m_deterministicOverlappingPairs = true;
    w.ground.setCollisionShape(&w.groundShape);
    w.ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    w.ground.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    w.ground.setActivationState(ISLAND_SLEEPING);
    // Group 2 with mask 1 meets only the cars, which are in group 1; their mask 7 accepts both
    // groups.
    w.world.addCollisionObject(&w.ground, 2, 1);
    for (int i = 0; i < obstacles; ++i) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&w.obstacleShape);
        o->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), ToBt(BenchLayout::ObstaclePosition(i))));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        o->setActivationState(ISLAND_SLEEPING);
        w.world.addCollisionObject(o.get(), 2, 1);
        w.obstacles.push_back(std::move(o));
    }
    for (int i = 0; i < vehicles; ++i) {
        Impl::Car c;
        c.shape = std::make_unique<btCompoundShape>(true, 1);
        // A Bullet body's origin is its centre of mass, so the box is shifted up by 0.9 - 0.6 =
        // 0.3 m.
        c.shape->addChildShape(
            btTransform(btQuaternion::getIdentity(),
                        ToBt(BenchLayout::kBodyCenter - BenchLayout::kCenterOfMass)),
            &w.bodyShape);
        btVector3 inertia;
        c.shape->calculateLocalInertia(BenchLayout::kMass, inertia);
        btRigidBody::btRigidBodyConstructionInfo ci(BenchLayout::kMass, nullptr, c.shape.get(),
                                                    inertia);
        c.body = std::make_unique<btRigidBody>(ci);
        c.body->setWorldTransform(
            btTransform(btQuaternion::getIdentity(),
                        ToBt(BenchLayout::CarPosition(i) + BenchLayout::kCenterOfMass)));
        c.body->setSleepingThresholds(0.1f, 0.1f);
        // Bullet scales velocity by (1 - damping)^dt, so this value makes spin decay as exp(-0.05
        // t).
        c.body->setDamping(0, 1 - std::exp(-0.05f));
        w.world.addRigidBody(c.body.get(), 1, 7);
        c.ray = std::make_unique<WheelRaycaster>(&w.world, c.body.get());
        c.vehicle = std::make_unique<TireVehicle>(c.body.get(), c.ray.get());
        for (int k = 0; k < 4; ++k) {
            // Odd wheels sit at +X and the first two at +Z, which Step relies on to tell steered
            // wheels from driven ones.
            Vec3 top{k % 2 ? BenchLayout::kWheelX : -BenchLayout::kWheelX, BenchLayout::kWheelY,
                     k < 2 ? BenchLayout::kWheelZ : -BenchLayout::kWheelZ};
            c.vehicle->AddWheel(ToBt(top - BenchLayout::kCenterOfMass), BenchLayout::kRadius,
                                BenchLayout::kTravel);
            TireVehicle::Wheel& tw = c.vehicle->wheels.back();
            tw.spring = BenchLayout::kSpring;
            tw.damper = BenchLayout::kDamper;
            tw.gripSide = 1;
            tw.slideSide = 0.8f;
        }
        // Only the owning pointers move; the body, ray caster and vehicle keep the addresses they
        // hold of one another.
        w.cars.push_back(std::move(c));
    }
}

BareVehicleWorld::~BareVehicleWorld() = default;

void BareVehicleWorld::Step() {
    Impl& w = *impl_;
    const float dt = 0.02f;
    for (auto& c : w.cars) {
        for (size_t k = 0; k < c.vehicle->wheels.size(); ++k) {
            TireVehicle::Wheel& tw = c.vehicle->wheels[k];
            tw.motorTorque = k >= 2 ? BenchLayout::kMotorTorque : 0;
            tw.steer = k < 2 ? BenchLayout::kSteerAngle * kDeg2Rad : 0;
        }
        // A car that has dropped below the sleeping thresholds must be woken, or the world would
        // not move it.
        if (!c.body->isActive()) c.body->activate(true);
        c.vehicle->Simulate(dt, true);
    }
    // Zero substeps makes Bullet advance by exactly dt in one step, instead of splitting time into
    // its own fixed ticks.
    w.world.stepSimulation(dt, 0);
}

// The index must lie between 0 and the vehicle count minus one.
Vec3 BareVehicleWorld::Velocity(int i) const {
    return FromBt(impl_->cars[static_cast<size_t>(i)].body->getLinearVelocity());
}

Vec3 BareVehicleWorld::CenterOfMass(int i) const {
    return FromBt(impl_->cars[static_cast<size_t>(i)].body->getCenterOfMassPosition());
}

}  // namespace th
