// Contact callbacks: triggers report enter once at the step the shapes really meet, stay every
// step while inside and exit once; collisions report one enter per contact begun; who receives
// them; and what happens when colliders leave the world while touching.
#include <gtest/gtest.h>

#include <cmath>

#include "physics/PhysicsFixture.h"

namespace th {
namespace {

using test::ContactLog;
using test::PhysicsTest;

class PhysicsTriggerTest : public PhysicsTest {
protected:
    // A static 2 m box trigger at the origin (faces at x = ±1) and a 0.5 m ball coming along X
    // at 3 m/s from x = -5, without gravity. After step k the ball is at x = -5 + 0.06 k.
    void SetUp() override {
        PhysicsTest::SetUp();
        zone = StaticBox("Zone", {0, 0, 0}, {2, 2, 2});
        zone->GetComponent<BoxCollider>()->isTrigger = true;
        zoneLog = zone->AddComponent<ContactLog>();
        ball = SphereBody("Ball", {-5, 0, 0}, 0.5f);
        ball->useGravity = false;
        ball->SetVelocity({3, 0, 0});
        ballLog = ball->gameObject()->AddComponent<ContactLog>();
    }
    // The first step after which the ball's surface has crossed x = face (its centre past
    // face - 0.5 going in), worked out from the motion.
    static long FirstStepPast(float centre) {
        return static_cast<long>(std::ceil((centre + 5) / 0.06f));
    }

    GameObject* zone = nullptr;
    ContactLog* zoneLog = nullptr;
    Rigidbody* ball = nullptr;
    ContactLog* ballLog = nullptr;
};

TEST_F(PhysicsTriggerTest, EnterAtTheStepTheShapesFirstOverlapStayWhileInsideExitOnce) {
    const long enter = FirstStepPast(-1.5f);  // ball surface reaches the near face
    const long exit = FirstStepPast(1.5f);    // ball surface leaves the far face
    // Neither step sits on a knife edge: the overlap there is at least a centimetre.
    ASSERT_GT(-5 + 0.06f * enter - (-1.5f), 0.01f);
    ASSERT_GT(-5 + 0.06f * exit - 1.5f, 0.01f);
    Steps(static_cast<int>(exit) + 20);
    ASSERT_EQ(zoneLog->Count("enter"), 1);
    EXPECT_EQ(zoneLog->FirstStep("enter"), enter);
    EXPECT_EQ(zoneLog->Count("stay"), exit - enter - 1);
    EXPECT_EQ(zoneLog->FirstStep("stay"), enter + 1);
    ASSERT_EQ(zoneLog->Count("exit"), 1);
    EXPECT_EQ(zoneLog->FirstStep("exit"), exit);
    EXPECT_EQ(zoneLog->events.front(), "enter:Ball@" + std::to_string(enter));
    // The other side hears the same, naming the trigger.
    EXPECT_EQ(ballLog->events.front(), "enter:Zone@" + std::to_string(enter));
    EXPECT_EQ(ballLog->Count("stay"), exit - enter - 1);
    EXPECT_EQ(ballLog->Count("exit"), 1);
    EXPECT_EQ(zoneLog->Count("hit") + ballLog->Count("hit"), 0);
    // A trigger does not stop anything.
    EXPECT_NEAR(ball->velocity().x, 3.0f, 1e-5f);
}

TEST_F(PhysicsTriggerTest, DisabledTriggerReportsNothing) {
    zone->GetComponent<BoxCollider>()->SetEnabled(false);
    Steps(150);
    EXPECT_TRUE(zoneLog->events.empty());
    EXPECT_TRUE(ballLog->events.empty());
}

TEST_F(PhysicsTriggerTest, TriggerSwitchedOffWhileSomethingIsInsideFallsSilent) {
    Steps(static_cast<int>(FirstStepPast(-1.5f)) + 5);
    ASSERT_EQ(zoneLog->Count("enter"), 1);
    zone->GetComponent<BoxCollider>()->SetEnabled(false);
    zoneLog->events.clear();
    ballLog->events.clear();
    Steps(10);
    EXPECT_TRUE(zoneLog->events.empty());
    EXPECT_TRUE(ballLog->events.empty());
    // Back on with the ball still inside: a fresh enter.
    zone->GetComponent<BoxCollider>()->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(zoneLog->events,
              (std::vector<std::string>{"enter:Ball@" + std::to_string(world().stepCount())}));
}

TEST_F(PhysicsTriggerTest, ColliderLeavingTheWorldInsideATriggerCausesNoStaleCallbacks) {
    Steps(static_cast<int>(FirstStepPast(-1.5f)) + 5);
    ball->gameObject()->SetActive(false);
    zoneLog->events.clear();
    Steps(5);
    EXPECT_TRUE(zoneLog->events.empty());
    engine.Destroy(ball->gameObject());
    Steps(5);
    EXPECT_TRUE(zoneLog->events.empty());
}

TEST_F(PhysicsTriggerTest, ACallbackMayTurnTheOtherSideOffAndItHearsNoMore) {
    // The zone switches the ball off from its own enter callback: the ball's components, whose
    // turn comes after, must not be called about a pair that no longer exists.
    class Switcher : public Component {
    public:
        void OnTriggerEnter(Collider& other) override { other.gameObject()->SetActive(false); }
        static void Reflect(Fields<Switcher>&) {}
    };
    Registry::Get().Add<Switcher>("TestSwitcher");
    zone->AddComponent<Switcher>();
    Steps(static_cast<int>(FirstStepPast(-1.5f)) + 5);
    EXPECT_EQ(zoneLog->Count("enter"), 1);
    EXPECT_TRUE(ballLog->events.empty());
}

// Destroys what touches it, or replaces the whole scene, from inside a contact callback.
class Wrecker : public Component {
public:
    bool replaceScene = false;
    int calls = 0;
    void Wreck(GameObject* other) {
        ++calls;
        if (!replaceScene) {
            Engine::Get().Destroy(other);
            return;
        }
        std::string err;
        Engine::Get().LoadSceneFromText(R"({"objects": [{"name": "After"}]})", "after.json", &err);
    }
    void OnTriggerEnter(Collider& other) override { Wreck(other.gameObject()); }
    void OnCollisionEnter(const Collision& c) override { Wreck(c.gameObject); }
    static void Reflect(Fields<Wrecker>&) {}
};

TEST_F(PhysicsTriggerTest, ACallbackMayDestroyWhatEnteredOrReplaceTheScene) {
    Registry::Get().Add<Wrecker>("TestWrecker");
    auto* wrecker = zone->AddComponent<Wrecker>();
    Steps(static_cast<int>(FirstStepPast(-1.5f)) + 5);
    EXPECT_EQ(wrecker->calls, 1);
    EXPECT_EQ(engine.Find("Ball"), nullptr);
    EXPECT_EQ(zoneLog->Count("enter"), 1);
    EXPECT_EQ(zoneLog->Count("stay") + zoneLog->Count("exit"), 0);
    // A second ball, and this time the callback throws the whole scene (and its world) away
    // while the world is still handing out callbacks.
    wrecker->replaceScene = true;
    Rigidbody* again = SphereBody("Again", {-3, 0, 0}, 0.5f);
    again->useGravity = false;
    again->SetVelocity({3, 0, 0});
    long loads = engine.sceneLoadCount();
    for (int i = 0; i < 100 && engine.sceneLoadCount() == loads; ++i)
        engine.Frame(0.02f);
    ASSERT_EQ(engine.sceneLoadCount(), loads + 1);
    for (int i = 0; i < 10; ++i)
        engine.Frame(0.02f);
    EXPECT_NE(engine.Find("After"), nullptr);
}

TEST_F(PhysicsTest, TriggerOnAMovingBodyFindsStaticThingsItPasses) {
    // A sensor box on a kinematic cart (the cart's own shape is a sphere below it).
    Rigidbody* cart = SphereBody("Cart", {-10, 5, 0}, 0.3f);
    cart->isKinematic = true;
    GameObject* sensor = StaticBox("Sensor", {-10, 5, 0}, {1, 1, 1}, &cart->transform());
    sensor->GetComponent<BoxCollider>()->isTrigger = true;
    auto* log = sensor->AddComponent<ContactLog>();
    auto* cartLog = cart->gameObject()->AddComponent<ContactLog>();
    StaticBox("Post", {0, 5, 0}, {0.2f, 3, 0.2f});
    for (int i = 0; i < 200; ++i) {
        cart->transform().Translate({0.1f, 0, 0});
        Steps(1);
    }
    EXPECT_EQ(log->Count("enter"), 1);
    EXPECT_EQ(log->Count("exit"), 1);
    // The body's own object hears about its child's trigger too.
    EXPECT_EQ(cartLog->Count("enter"), 1);
    EXPECT_EQ(log->Count("hit"), 0);
}

TEST_F(PhysicsTest, OneCollisionEnterPerContactBegun) {
    GameObject* floor = Floor();
    auto* floorLog = floor->AddComponent<ContactLog>();
    Rigidbody* crate = BoxBody("Crate", {0, 1.5f, 0}, {1, 1, 1}, 5);
    auto* crateLog = crate->gameObject()->AddComponent<ContactLog>();
    Steps(150);  // falls, lands, rests
    ASSERT_EQ(crateLog->Count("hit"), 1);
    EXPECT_EQ(floorLog->Count("hit"), 1);
    const Collision& c = crateLog->collisions[0];
    EXPECT_EQ(c.gameObject, floor);
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_FALSE(c.contacts.empty());
    for (auto& p : c.contacts) {
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);  // from the floor towards the crate
        EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
    }
    // Landing speed from 1 m: sqrt(2 g h) ≈ 4.4 m/s, the floor coming up at the crate.
    EXPECT_NEAR(c.relativeVelocity.y, 4.4f, 0.3f);
    const Collision& f = floorLog->collisions[0];
    EXPECT_EQ(f.rigidbody, crate);
    EXPECT_NEAR(f.contacts[0].normal.y, -1.0f, 1e-3f);

    // A puck gliding into a wall: one contact, with the wall, however long it stays pressed.
    GameObject* wall = StaticBox("Wall", {5, 5, 0}, {1, 4, 4});
    auto* wallLog = wall->AddComponent<ContactLog>();
    Rigidbody* puck = SphereBody("Puck", {3, 5, 0}, 0.5f, 2);
    puck->useGravity = false;
    auto* puckLog = puck->gameObject()->AddComponent<ContactLog>();
    puck->SetVelocity({1.5f, 0, 0});
    Steps(50);
    puck->AddForce({50, 0, 0});
    Steps(50);
    ASSERT_EQ(puckLog->Count("hit"), 1);
    EXPECT_EQ(wallLog->Count("hit"), 1);
    EXPECT_EQ(puckLog->events[0].rfind("hit:Wall@", 0), 0u);
    EXPECT_NEAR(puckLog->collisions[0].contacts[0].normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(puckLog->collisions[0].relativeVelocity.x, -1.5f, 1e-3f);
    EXPECT_NEAR(puckLog->collisions[0].contacts[0].point.x, 4.5f, 0.02f);
    // Lifted and dropped again: a new contact with the floor.
    crate->transform().SetPosition({0, 2, 0});
    Steps(100);
    EXPECT_EQ(crateLog->Count("hit"), 2);
    EXPECT_EQ(floorLog->Count("hit"), 2);
}

TEST_F(PhysicsTest, CallbacksGoToTheColliderObjectAndItsBodyObjectButNotToDisabledOrInactive) {
    GameObject* floor = Floor();
    auto* floorLog = floor->AddComponent<ContactLog>();
    GameObject* car = engine.CreateObject("Car");
    car->transform().SetPosition({0, 2, 0});
    car->AddComponent<Rigidbody>()->mass = 800;
    auto* carLog = car->AddComponent<ContactLog>();
    GameObject* shell = StaticBox("Shell", {0, 2, 0}, {2, 1, 4}, &car->transform());
    auto* shellLog = shell->AddComponent<ContactLog>();
    auto* off = shell->AddComponent<ContactLog>();
    off->SetEnabled(false);
    // An inactive child's components are not part of the contact.
    GameObject* ghost = engine.CreateObject("Ghost", &car->transform());
    auto* ghostLog = ghost->AddComponent<ContactLog>();
    ghost->SetActive(false);
    Steps(100);
    EXPECT_EQ(carLog->Count("hit"), 1);
    EXPECT_EQ(shellLog->Count("hit"), 1);
    EXPECT_TRUE(off->events.empty());
    EXPECT_TRUE(ghostLog->events.empty());
    ASSERT_EQ(floorLog->Count("hit"), 1);
    EXPECT_EQ(floorLog->collisions[0].collider->gameObject(), shell);
    EXPECT_EQ(floorLog->collisions[0].rigidbody, car->GetComponent<Rigidbody>());
    EXPECT_EQ(floorLog->events[0].rfind("hit:Shell@", 0), 0u);
}

}  // namespace
}  // namespace th
