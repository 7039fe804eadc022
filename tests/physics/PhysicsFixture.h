#pragma once
// Shared set-up for the physics tests: a fresh engine with the physics types, helpers to build
// bodies and colliders, and a component that logs the contact callbacks it receives with the
// physics step they arrived in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace th::test {

// Logs "<kind>:<other object>@<step>" for every contact callback.
class ContactLog : public Component {
public:
    std::vector<std::string> events;
    std::vector<Collision> collisions;

    void Note(const std::string& kind, Collider& other) {
        long step = PhysicsWorld::For(*gameObject()->scene()).stepCount();
        events.push_back(kind + ":" + other.gameObject()->name + "@" + std::to_string(step));
    }
    void OnTriggerEnter(Collider& other) override { Note("enter", other); }
    void OnTriggerStay(Collider& other) override { Note("stay", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }
    void OnCollisionEnter(const Collision& c) override {
        Note("hit", *c.collider);
        collisions.push_back(c);
    }

    int Count(const std::string& kind) const {
        int n = 0;
        for (auto& e : events)
            n += e.rfind(kind + ":", 0) == 0;
        return n;
    }
    // The step of the first event of that kind, or -1.
    long FirstStep(const std::string& kind) const {
        for (auto& e : events)
            if (e.rfind(kind + ":", 0) == 0) return std::stol(e.substr(e.find('@') + 1));
        return -1;
    }

    static void Reflect(Fields<ContactLog>&) {}
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPhysicsTypes();
        Registry::Get().Add<ContactLog>("ContactLog");
    }

    PhysicsWorld& world() { return PhysicsWorld::For(engine.activeScene()); }

    // Runs frames until `n` more physics steps have happened (one per 0.02 s frame).
    void Steps(int n) {
        long target = world().stepCount() + n;
        while (world().stepCount() < target)
            engine.Frame(0.02f);
    }

    GameObject* StaticBox(const std::string& name, Vec3 pos, Vec3 size,
                          Transform* parent = nullptr) {
        GameObject* go = engine.CreateObject(name, parent);
        go->transform().SetPosition(pos);
        go->AddComponent<BoxCollider>()->size = size;
        return go;
    }

    // A box body; components are added in the order Rigidbody, BoxCollider.
    Rigidbody* BoxBody(const std::string& name, Vec3 pos, Vec3 size, float mass = 1.0f) {
        GameObject* go = engine.CreateObject(name);
        go->transform().SetPosition(pos);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = mass;
        go->AddComponent<BoxCollider>()->size = size;
        return rb;
    }

    Rigidbody* SphereBody(const std::string& name, Vec3 pos, float radius, float mass = 1.0f) {
        GameObject* go = engine.CreateObject(name);
        go->transform().SetPosition(pos);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = mass;
        go->AddComponent<SphereCollider>()->radius = radius;
        return rb;
    }

    // A wide static floor whose top is at y = 0.
    GameObject* Floor() { return StaticBox("Floor", {0, -0.5f, 0}, {200, 1, 200}); }

    Engine engine;
};

}  // namespace th::test
