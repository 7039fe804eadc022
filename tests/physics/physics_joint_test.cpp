// Joints: a ball-socket hitch pinned to the world, and one connected at run time (the trolley
// hitch) that makes the trailer follow.
#include <gtest/gtest.h>

#include "physics/PhysicsFixture.h"
#include "platform/physics/ConfigurableJoint.h"

namespace th {
namespace {

using test::PhysicsTest;

TEST_F(PhysicsTest, JointWithoutAConnectedBodyHoldsItsAnchorInTheWorld) {
    Rigidbody* bob = BoxBody("Bob", {0, 10, 0}, {0.5f, 0.5f, 0.5f}, 5);
    auto* joint = bob->gameObject()->AddComponent<ConfigurableJoint>();
    joint->anchor = {0, 2, 0};    // two metres above the bob
    bob->SetVelocity({3, 0, 0});  // swing
    Steps(100);
    EXPECT_TRUE(joint->isConnected());
    EXPECT_LT(Vec3::Distance(joint->worldAnchor(), {0, 12, 0}), 0.02f);
    EXPECT_NEAR(Vec3::Distance(bob->transform().position(), {0, 12, 0}), 2.0f, 0.02f);
    EXPECT_EQ(joint->connectedAnchor, Vec3(0, 12, 0));
    // Switched off, the bob falls.
    joint->SetEnabled(false);
    Steps(50);
    EXPECT_LT(bob->transform().position().y, 7.0f);
}

TEST_F(PhysicsTest, TrailerHitchedAtRunTimeFollowsTheCar) {
    Rigidbody* car = BoxBody("Car", {0, 5, 0}, {2, 1, 4}, 1500);
    car->isKinematic = true;
    Rigidbody* trailer = BoxBody("Trailer", {0, 5, -4.5f}, {2, 1, 3}, 400);
    trailer->useGravity = false;
    auto* hitch = trailer->gameObject()->AddComponent<ConfigurableJoint>();
    hitch->anchor = {0, 0, 2.5f};  // the tow bar's end, half a metre behind the car's back
    Steps(10);
    // Pinned where it stands until the car is there.
    EXPECT_TRUE(hitch->isConnected());
    hitch->connectedBody = car;
    Steps(1);
    EXPECT_TRUE(hitch->isConnected());
    EXPECT_NEAR(hitch->connectedAnchor.z, -2.0f, 1e-4f);
    for (int i = 0; i < 200; ++i) {
        car->transform().Translate({0, 0, 0.1f});  // 5 m/s forward
        Steps(1);
    }
    EXPECT_NEAR(car->transform().position().z, 20.0f, 1e-3f);
    EXPECT_NEAR(trailer->transform().position().z, 15.5f, 0.05f);
    EXPECT_LT(Vec3::Distance(hitch->worldAnchor(), car->transform().TransformPoint({0, 0, -2})),
              0.02f);
    EXPECT_NEAR(trailer->velocity().z, 5.0f, 0.05f);
    // Unhitched from a moving car it keeps going by itself, pinned by nothing.
    hitch->SetEnabled(false);
    car->transform().Translate({0, 0, 0});
    Steps(1);
    float z = trailer->transform().position().z;
    car->isKinematic = true;
    for (int i = 0; i < 10; ++i)
        Steps(1);
    EXPECT_GT(trailer->transform().position().z, z + 0.9f);
}

}  // namespace
}  // namespace th
