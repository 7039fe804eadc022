// The physics world: stepping, bodies and their settings, transform sync both ways, kinematic
// bodies and re-parenting, compound shapes, ray casts, static ground, reproducibility.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "physics/PhysicsFixture.h"
#include "platform/engine/Layers.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/HeightFieldCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"

namespace th {
namespace {

using test::PhysicsTest;

TEST_F(PhysicsTest, OneStepPerFixedStepWithExactlyTheFixedStep) {
    Rigidbody* rb = SphereBody("Ball", {0, 100, 0}, 0.5f);
    // The frames are fed in directly because Steps() uses 0.02 s frames, which would match the
    // physics step one to one. A 1/60 s frame is shorter than a step, so some of these frames must
    // run no step and carry their time over.
    for (int i = 0; i < 60; ++i)
        engine.Frame(1.0f / 60.0f);
    // One second of frames is 50 fixed steps of 0.02 s: free fall from rest, explicit Euler on
    // velocity then position, gives v = g * n * dt and y = y0 - g * dt² * n(n+1)/2.
    EXPECT_EQ(world().stepCount(), 50);
    const float g = 9.81f, dt = 0.02f;
    // With the numbers in, the speed is 9.81 m/s downwards and the height 100 - 9.81 * 0.0004 *
    // 1275 = 94.997. The continuous formula would give 95.095, far outside the tolerance, so this
    // pins the integration order as well as the step count.
    EXPECT_NEAR(rb->velocity().y, -g * 50 * dt, 1e-3f);
    EXPECT_NEAR(rb->transform().position().y, 100 - g * dt * dt * 50 * 51 / 2, 1e-3f);
}

TEST_F(PhysicsTest, BodyComesToRestOnTheFloorAndWritesItsPose) {
    Floor();
    Rigidbody* rb = BoxBody("Crate", {0, 3, 0}, {1, 1, 1}, 20);
    // The crate's underside starts 2.5 m above the floor, a fall of about 0.71 s or 36 steps. The
    // rest of the 3 s is for settling, since the speed check below needs it to have stopped.
    Steps(150);
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(rb->velocity().Length(), 0.05f);
}

// One row of the table below: a way of applying the same vector, and the X velocity it must
// produce.
struct ForceCase {
    ForceMode mode;
    float expectedVx;  // after one step, mass 2 kg, vector (4, 0, 0)
};

class PhysicsForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

// Gravity is off and the push is along X, so the mode alone decides the result. The second reading
// catches a force that is not cleared after its step: Force would then show 0.08 instead of 0.04.
TEST_P(PhysicsForceModeTest, ChangesVelocityAsTheModeSays) {
    Rigidbody* rb = SphereBody("Ball", {0, 10, 0}, 0.5f, 2.0f);
    rb->useGravity = false;
    Steps(1);
    rb->AddForce({4, 0, 0}, GetParam().mode);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedVx, 1e-4f);
    Steps(1);  // forces last one step; impulses and velocity changes stay
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedVx, 1e-4f);
}

// Force and Impulse divide by the 2 kg mass, the other two ignore it; Force and Acceleration are
// scaled by the 0.02 s step, the other two act at once. That gives 0.04, 0.08, 2 and 4 m/s.
INSTANTIATE_TEST_SUITE_P(Physics, PhysicsForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 4.0f / 2 * 0.02f},
                                           ForceCase{ForceMode::Acceleration, 4.0f * 0.02f},
                                           ForceCase{ForceMode::Impulse, 4.0f / 2},
                                           ForceCase{ForceMode::VelocityChange, 4.0f}));

// Three separate bodies share one pair of steps. They sit metres apart and have gravity off, so
// none disturbs another's numbers.
TEST_F(PhysicsTest, TorqueAndExplosionAndFrozenAxes) {
    Rigidbody* spin = SphereBody("Spin", {0, 10, 0}, 0.5f, 1.0f);
    spin->useGravity = false;
    // Damping would eat into the spin during the step, and the check allows just 1e-4 around the 2
    // rad/s added.
    spin->angularDrag = 0;
    Rigidbody* boom = SphereBody("Boom", {3, 10, 0}, 0.5f, 1.0f);
    boom->useGravity = false;
    Rigidbody* rail = SphereBody("Rail", {0, 10, 5}, 0.5f, 1.0f);
    rail->useGravity = false;
    rail->constraints =
        RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation;
    Steps(1);
    spin->AddTorque({0, 2, 0}, ForceMode::VelocityChange);
    // The ball is 3 m from a blast of radius 6, so it gets 10 * (1 - 3/6) = 5, which on 1 kg is 5
    // m/s. It is level with the centre and the upward argument is 0, so nothing lifts it.
    boom->AddExplosionForce(10, {0, 10, 0}, 6, 0, ForceMode::Impulse);
    // The push has equal X and Z parts, so the free axis shows that the push arrived while the
    // frozen one shows that it was held back.
    rail->AddForce({5, 0, 5}, ForceMode::VelocityChange);
    rail->AddTorque({0, 0, 3}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(spin->angularVelocity().y, 2.0f, 1e-4f);
    // Half strength at half the radius, straight away from the blast.
    EXPECT_NEAR(boom->velocity().x, 5.0f, 1e-3f);
    EXPECT_NEAR(boom->velocity().y, 0.0f, 1e-4f);
    // Frozen axes are compared exactly: they must hold no velocity at all, not just a small one.
    EXPECT_EQ(rail->velocity().x, 0.0f);
    EXPECT_NEAR(rail->velocity().z, 5.0f, 1e-4f);
    EXPECT_EQ(rail->angularVelocity().z, 0.0f);
}

TEST_F(PhysicsTest, GameCodeMovingTheTransformTeleportsTheBodyKeepingItsVelocity) {
    Rigidbody* rb = SphereBody("Ball", {0, 10, 0}, 0.5f);
    rb->useGravity = false;
    rb->SetVelocity({1, 0, 0});
    Steps(10);
    EXPECT_NEAR(rb->transform().position().x, 0.2f, 1e-4f);
    // Written between steps, so the next step has to take the pose from the transform instead of
    // overwriting it with the body's own. It then moves on by 1 m/s * 0.02 s, hence 50.02 below.
    rb->transform().SetPosition({50, 20, 0});
    Steps(1);
    EXPECT_NEAR(rb->transform().position().x, 50.02f, 1e-4f);
    EXPECT_NEAR(rb->transform().position().y, 20.0f, 1e-5f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
}

TEST_F(PhysicsTest, KinematicBodyStaysWhereItsTransformIs) {
    Rigidbody* rb = BoxBody("Frozen", {0, 5, 0}, {1, 1, 1});
    rb->isKinematic = true;
    Steps(100);
    // Exact comparison, as a kinematic body must not drift even by rounding. Left to gravity it
    // would have dropped almost 20 m in these 100 steps.
    EXPECT_EQ(rb->transform().position(), Vec3(0, 5, 0));
    EXPECT_EQ(rb->velocity(), Vec3());
}

TEST_F(PhysicsTest, SwitchingToKinematicFreezesInPlaceAndBackResumesFromRest) {
    Rigidbody* rb = BoxBody("Crate", {0, 50, 0}, {1, 1, 1});
    Steps(30);
    float y = rb->transform().position().y;
    // Thirty steps of gravity give about -5.9 m/s. The test needs that speed, because otherwise
    // dropping it on the switch to kinematic could not be told from never having had any.
    ASSERT_LT(rb->velocity().y, -5.0f);
    rb->isKinematic = true;
    Steps(50);
    EXPECT_EQ(rb->transform().position().y, y);
    rb->isKinematic = false;
    // Had the old velocity been kept through the frozen spell, this step would end near -6.1 m/s
    // instead of -0.196.
    Steps(1);
    // Resumes from rest: one step of gravity only.
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.02f, 1e-4f);
    EXPECT_LT(rb->transform().position().y, y);
}

TEST_F(PhysicsTest, KinematicBodyParentedToAMovingLiftFollowsItAndCarriesWhatRestsOnIt) {
    Floor();
    GameObject* lift = engine.CreateObject("Lift");
    lift->transform().SetPosition({10, 0, 0});
    Rigidbody* car = BoxBody("Car", {0, 0.5f, 0}, {2, 1, 4}, 1500);
    Steps(50);
    // The game parks the car on the lift: parent it and make it kinematic.
    car->transform().SetParent(&lift->transform());
    car->isKinematic = true;
    // This is a world position, set after parenting, so the car stands at x = 10 whatever its
    // local offset from the lift is.
    car->transform().SetPosition({10, 1, 0});
    Rigidbody* crate = BoxBody("Crate", {10, 2.0f, 0}, {0.5f, 0.5f, 0.5f}, 10);
    Steps(50);
    float crateY = crate->transform().position().y;
    // The car's top is at 1 + 0.5 = 1.5 and the crate's half height is 0.25, so it rests at 1.75.
    EXPECT_NEAR(crateY, 1.75f, 0.02f);
    for (int i = 0; i < 100; ++i) {
        // Only the lift is moved, by 1 m in total at 0.5 m/s. The car must follow through its
        // parent, and the crate, which has no parent, through contact alone; hence its looser
        // tolerance.
        lift->transform().Translate({0, 0.01f, 0});
        Steps(1);
    }
    EXPECT_NEAR(car->transform().position().y, 2.0f, 1e-4f);
    EXPECT_NEAR(car->transform().position().x, 10.0f, 1e-4f);
    EXPECT_NEAR(crate->transform().position().y, crateY + 1.0f, 0.03f);
    // Off the lift and dynamic again, the car drops back to the floor.
    car->transform().SetParent(nullptr);
    car->isKinematic = false;
    Steps(100);
    EXPECT_NEAR(car->transform().position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, CentreOfMassIsThePivot) {
    Rigidbody* rb = SphereBody("Arm", {0, 10, 0}, 0.2f);
    rb->useGravity = false;
    rb->angularDrag = 0;
    // The offset is local to the body, so the pivot lies 1 m along X from the object's origin.
    // Half a turn about it carries the origin from x = 0 to x = 2 while the pivot itself stays
    // put.
    rb->centerOfMass = {1, 0, 0};
    Steps(1);
    rb->SetAngularVelocity({0, kPi, 0});
    Steps(50);  // one second: half a turn about the centre of mass at (1, 10, 0)
    Vec3 p = rb->transform().position();
    EXPECT_NEAR(p.x, 2.0f, 1e-3f);
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);
    EXPECT_NEAR(rb->worldCenterOfMass().x, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, ChildCollidersFormTheBodysShapeAndRaysNameThePartAndItsLayer) {
    Rigidbody* rb = BoxBody("Truck", {0, 10, 0}, {1, 1, 1});
    rb->isKinematic = true;
    GameObject* bed = StaticBox("Bed", {0, 0, 3}, {1, 1, 1}, &rb->transform());
    // StaticBox placed the bed at a world position; this puts it 3 m along Z in the truck's own
    // space, which is (0, 10, 3) in the world.
    bed->transform().localPosition = {0, 0, 3};
    bed->layer = Layers::Vehicle;
    RaycastHit hit;
    // No step runs anywhere in this test, so ray casts have to pick up new and moved colliders by
    // themselves. The bed's top is at 10.5, 9.5 m below the ray's start.
    ASSERT_TRUE(Physics::Raycast({0, 20, 3}, {0, -1, 0}, 50, Physics::kDefaultRaycastLayers, &hit));
    EXPECT_EQ(hit.collider->gameObject(), bed);
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(bed->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
    // The same ray on the Default layer only passes through the bed.
    EXPECT_FALSE(Physics::Raycast({0, 20, 3}, {0, -1, 0}, 50, Layers::Mask(Layers::Default), &hit));
    ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, 50, Layers::Mask(Layers::Default), &hit));
    EXPECT_EQ(hit.collider->gameObject(), rb->gameObject());
    // Moving a part moves it within the body.
    bed->transform().localPosition = {0, 0, -3};
    EXPECT_FALSE(
        Physics::Raycast({0, 20, 3}, {0, -1, 0}, 50, Physics::kDefaultRaycastLayers, &hit));
    EXPECT_TRUE(
        Physics::Raycast({0, 20, -3}, {0, -1, 0}, 50, Physics::kDefaultRaycastLayers, &hit));
}

TEST_F(PhysicsTest, RaysSkipTriggersUnlessAskedAndSeeABodyTheMomentItMoves) {
    Floor()->layer = Layers::Ground;
    GameObject* zone = StaticBox("Zone", {0, 2, 0}, {4, 1, 4});
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    RaycastHit hit;
    // The direction has length 2 on purpose: it need not be a unit vector. The ray passes through
    // the trigger zone and reports the floor.
    ASSERT_TRUE(
        Physics::Raycast({0, 10, 0}, {0, -2, 0}, 100, Physics::kDefaultRaycastLayers, &hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Floor");
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
    ASSERT_TRUE(
        Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, Physics::kDefaultRaycastLayers, &hit, true));
    EXPECT_EQ(hit.collider->gameObject(), zone);
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 5));  // too short
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, Layers::Mask(Layers::Ground)));
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, Layers::Mask(Layers::Water)));

    Rigidbody* ball = SphereBody("Ball", {30, 1, 0}, 0.5f);
    Steps(5);
    // There is no step between this move and the ray, so the hit at 5 + 0.5 = 5.5 proves that the
    // query uses the new pose.
    ball->transform().SetPosition({0, 5, 0});
    ASSERT_TRUE(
        Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, Physics::kDefaultRaycastLayers, &hit));
    EXPECT_EQ(hit.rigidbody, ball);
    EXPECT_NEAR(hit.point.y, 5.5f, 1e-3f);
}

// A static box three levels down (Rig/Arm/Pad, the pad 2 m under the arm) changed at run time
// in one way; a ray straight down at x = 10 then hits its top where the change put it, at once
// and after a step, and nothing at the old place.
struct StaticChange {
    const char* name;
    void (*change)(GameObject& rig, GameObject& arm, GameObject& pad);
    float top;  // where the pad's top is then, at x = 10
};

const StaticChange kStaticChanges[] = {
    {"the rig moved by its setter",
     [](GameObject& rig, GameObject&, GameObject&) {
         rig.transform().SetPosition({10, 3, 0});
     },
     3 + 5 - 2 + 0.5f},
    {"the arm's field written directly and touched",
     [](GameObject&, GameObject& arm, GameObject&) {
         arm.transform().localPosition = {10, 4, 0};
         arm.transform().Touch();
     },
     4 - 2 + 0.5f},
    {"the pad's own field written directly",
     [](GameObject&, GameObject&, GameObject& pad) {
         pad.transform().localPosition = {10, 1, 0};
     },
     5 + 1 + 0.5f},
    {"the pad turned by its setter, on end",
     [](GameObject&, GameObject&, GameObject& pad) {
         pad.transform().localPosition = {10, -2, 0};
         pad.transform().SetLocalEulerAngles({90, 0, 0});
     },
     5 - 2 + 2.0f},
    {"the pad's collider made taller",
     [](GameObject&, GameObject&, GameObject& pad) {
         pad.transform().localPosition = {10, -2, 0};
         pad.GetComponent<BoxCollider>()->size = {2, 3, 4};
     },
     5 - 2 + 1.5f},
    {"the pad moved under the rig",
     [](GameObject& rig, GameObject&, GameObject& pad) {
         pad.transform().SetParent(&rig.transform(), false);
         pad.transform().localPosition = {10, 1, 0};
     },
     1 + 0.5f},
};

void PrintTo(const StaticChange& c, std::ostream* os) {
    *os << c.name;
}

class StaticChangeTest : public PhysicsTest, public ::testing::WithParamInterface<StaticChange> {};

TEST_P(StaticChangeTest, RaysSeeAStaticColliderWhereItsChangeLeftIt) {
    const StaticChange& c = GetParam();
    GameObject* rig = engine.CreateObject("Rig");
    GameObject* arm = engine.CreateObject("Arm", &rig->transform());
    arm->transform().localPosition = {0, 5, 0};
    GameObject* pad = StaticBox("Pad", {0, 3, 0}, {2, 1, 4}, &arm->transform());
    Steps(2);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, 50, Physics::kDefaultRaycastLayers, &hit));
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-4f);
    c.change(*rig, *arm, *pad);
    for (int steps : {0, 1}) {
        Steps(steps);
        ASSERT_TRUE(
            Physics::Raycast({10, 20, 0}, {0, -1, 0}, 50, Physics::kDefaultRaycastLayers, &hit))
            << c.name << ", after " << steps << " steps";
        EXPECT_EQ(hit.collider->gameObject(), pad) << c.name;
        EXPECT_NEAR(hit.point.y, c.top, 1e-3f) << c.name << ", after " << steps << " steps";
        EXPECT_FALSE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, 50)) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, StaticChangeTest, ::testing::ValuesIn(kStaticChanges),
                         [](const ::testing::TestParamInfo<StaticChange>& i) {
                             return "case_" + std::to_string(i.index);
                         });

TEST_F(PhysicsTest, HeightFieldAndMeshGroundHoldBodiesAtTheirSurface) {
    // A 5 x 5 grid, 2 m apart, rising 0.25 m per metre along +X: height = 2 + 0.25 x.
    GameObject* hill = engine.CreateObject("Hill");
    auto* hf = hill->AddComponent<HeightFieldCollider>();
    hf->columns = 5;
    hf->rows = 5;
    hf->spacing = 2;
    // Heights are stored row by row with the column index running fastest. The grid is centred on
    // the object, so column 2 is x = 0 and the columns run from 1 m high at x = -4 to 3 m at x =
    // 4.
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i)
            hf->heights.push_back(2 + 0.25f * (i - 2) * 2);
    hill->layer = Layers::Ground;
    RaycastHit hit;
    // x = 1 lies halfway between two columns, so the expected 2.25 comes from interpolating
    // between 2 and 2.5.
    ASSERT_TRUE(
        Physics::Raycast({1, 10, 0.5f}, {0, -1, 0}, 20, Layers::Mask(Layers::Ground), &hit));
    EXPECT_NEAR(hit.point.y, 2.25f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -0.25f / std::sqrt(1 + 0.0625f), 1e-4f);

    // A single large triangle at y = 1 away from the hill.
    GameObject* slab = engine.CreateObject("Slab");
    slab->transform().SetPosition({100, 1, 0});
    auto* mesh = slab->AddComponent<MeshCollider>();
    // Vertices are relative to the slab. In this order the cross product of the edges points up,
    // towards the ball that lands on it.
    mesh->vertices = {{-10, 0, -10}, {-10, 0, 10}, {10, 0, 0}};
    mesh->triangles = {0, 1, 2};
    Rigidbody* ball = SphereBody("Ball", {99, 3, 0}, 0.5f);
    Rigidbody* pebble = SphereBody("Pebble", {0, 5, 0}, 0.25f);
    // Without these the pebble would roll down the slope and its resting height would mean
    // nothing.
    pebble->constraints =
        RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ;
    Steps(100);
    EXPECT_NEAR(ball->transform().position().y, 1.5f, 0.02f);
    // On a slope the centre sits radius * sqrt(1 + 0.0625) above the surface, here 0.258, so the
    // true height is about 2.258 and the tolerance covers the difference.
    EXPECT_NEAR(pebble->transform().position().y, 2.25f, 0.03f);
}

TEST_F(PhysicsTest, BodiesFromASceneFile) {
    std::string err;
    ASSERT_TRUE(engine.LoadSceneFromText(R"({"objects": [
        {"name": "Ground", "layer": "Ground", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [50, 1, 50]}]},
        {"name": "Drum", "position": [0, 4, 0], "rotation": [0, 0, 90],
         "components": [{"type": "Rigidbody", "mass": 80, "drag": 0.1},
                        {"type": "CapsuleCollider", "radius": 0.4, "height": 1.2, "direction": 1}]}
    ]})",
                                         "t.json", &err))
        << err;
    Steps(150);
    GameObject* drum = engine.Find("Drum");
    ASSERT_NE(drum, nullptr);
    // Lying on its side: the axis is horizontal and the centre one radius up.
    EXPECT_NEAR(drum->transform().position().y, 0.4f, 0.02f);
    EXPECT_EQ(drum->GetComponent<Rigidbody>()->mass, 80.0f);
}

TEST_F(PhysicsTest, DisabledOrInactiveBodiesAndCollidersLeaveTheWorld) {
    Floor();
    Rigidbody* rb = BoxBody("Crate", {0, 5, 0}, {1, 1, 1});
    Steps(1);
    // The floor has a collider but no Rigidbody, so it does not count as a body.
    EXPECT_EQ(world().bodyCount(), 1);
    rb->SetEnabled(false);
    float y = rb->transform().position().y;
    Steps(20);
    EXPECT_EQ(rb->transform().position().y, y);  // not simulated
    EXPECT_EQ(world().bodyCount(), 0);
    rb->SetEnabled(true);
    Steps(150);
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.02f);
    // The floor switched off: the crate falls through.
    engine.Find("Floor")->SetActive(false);
    // Twenty steps are a fall of about 0.82 m, enough to take the centre from 0.5 to below zero.
    // The crate was at rest, so losing its support has to set it moving again.
    Steps(20);
    EXPECT_LT(rb->transform().position().y, 0.0f);
    EXPECT_EQ(world().colliderCount(), 1);
    engine.Destroy(rb->gameObject());
    Steps(1);
    EXPECT_EQ(world().colliderCount(), 0);
    EXPECT_EQ(world().bodyCount(), 0);
}

TEST_F(PhysicsTest, PersistentBodiesKeepSimulatingAcrossASceneSwitch) {
    Rigidbody* rb = SphereBody("Keeper", {0, 100, 0}, 0.5f);
    engine.DontDestroyOnLoad(rb->gameObject());
    Steps(10);
    std::string err;
    ASSERT_TRUE(engine.LoadSceneFromText(R"({"objects": []})", "next.json", &err)) << err;
    Vec3 v = rb->velocity();
    float y = rb->transform().position().y;
    long before = PhysicsWorld::For(engine.persistentScene()).stepCount();
    // Steps() counts the steps of the active scene's world, but the kept body now lives in the
    // persistent scene's world, so frames are run directly and that world's counter is read.
    for (int i = 0; i < 10; ++i)
        engine.Frame(0.02f);
    EXPECT_EQ(PhysicsWorld::For(engine.persistentScene()).stepCount(), before + 10);
    EXPECT_LT(rb->transform().position().y, y);
    EXPECT_LT(rb->velocity().y, v.y);
}

// Builds a small pile of bodies and runs it; returns every body's final pose.
std::vector<float> RunPile() {
    // A new engine per call, so the second run inherits nothing from the first. The types are
    // registered here because no fixture does it.
    Engine engine;
    RegisterPhysicsTypes();
    GameObject* floor = engine.CreateObject("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {40, 1, 40};
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 12; ++i) {
        GameObject* go = engine.CreateObject(std::string("B").append(std::to_string(i)));
        // Small sideways offsets and tilts make the column topple, which brings many off-centre
        // contacts into the comparison.
        go->transform().SetPosition({0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 2)});
        go->transform().SetEulerAngles({7.0f * i, 13.0f * i, 0});
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = 1 + i;
        if (i % 2)
            go->AddComponent<BoxCollider>()->size = {1, 0.6f, 0.8f};
        else
            go->AddComponent<SphereCollider>()->radius = 0.45f;
        bodies.push_back(rb);
    }
    for (int i = 0; i < 200; ++i) {
        // Body 3 is a 4 kg box, so the impulse adds 7.5 m/s along X in the middle of the run.
        if (i == 50) bodies[3]->AddForce({30, 0, 0}, ForceMode::Impulse);
        engine.Frame(1.0f / 60.0f);
    }
    std::vector<float> out;
    for (auto* rb : bodies) {
        Vec3 p = rb->transform().position();
        Quat q = rb->transform().rotation();
        out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return out;
}

// A plain TEST, since the fixture would bring an engine of its own beside those RunPile creates.
TEST(PhysicsRepeat, SameInputsGiveBitwiseTheSamePoses) {
    std::vector<float> a = RunPile();
    std::vector<float> b = RunPile();
    ASSERT_EQ(a.size(), b.size());
    // Comparing bytes is stricter than ==, which treats 0.0 and -0.0 as equal. The size check
    // above keeps the index valid for both lists.
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(std::memcmp(&a[i], &b[i], sizeof(float)), 0) << i;
}

}  // namespace
}  // namespace th
