#pragma once
// The physics of one scene: a Bullet dynamics world, made on first use and stepped by the engine
// once per fixed step with exactly the fixed step (no sub-steps, no interpolation). Gravity is
// -9.81 m/s² along Y.
//
// Each fixed step, after every component's FixedUpdate:
//   1. the world takes in what game code changed: new or removed bodies, colliders and joints,
//      hierarchy changes, body settings, teleports, kinematic targets;
//   2. step hooks' BeforeStep (vehicles), the simulation step, the poses of dynamic bodies are
//      written back to their transforms, step hooks' AfterStep;
//   3. triggers are tested against the shapes where they now stand (an exact pair test, so an
//      enter is reported in the step the shapes first overlap) and contacts that began in the
//      step are collected;
//   4. the callbacks run, after the simulation, never inside Bullet: OnCollisionEnter, then
//      OnTriggerExit, OnTriggerEnter and OnTriggerStay, each to the components of the collider's
//      object and, when the collider is part of a body on another object, of the body's object.
//      Inactive objects and disabled components get nothing; a collider that leaves the world
//      during the callbacks gets no further ones.
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"
#include "platform/physics/PhysicsStepHook.h"
#include "platform/physics/RaycastHit.h"

namespace th {

class Collider;
class ConfigurableJoint;
class Rigidbody;

class PhysicsWorld final : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The scene's world, made when first asked for.
    static PhysicsWorld& For(Scene& scene);
    // The scene's world, or null when it has none yet.
    static PhysicsWorld* Find(const Scene& scene);

    void FixedStep(float dt) override;

    Scene& scene() const { return scene_; }
    Vec3 gravity() const;
    void SetGravity(Vec3 g);
    long stepCount() const { return steps_; }

    // Closest hit along the ray within maxDistance on the given layers. Triggers are skipped
    // unless asked for. `hit` may be null.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, unsigned layerMask,
                 RaycastHit* hit, bool hitTriggers = false);
    // The same (triggers skipped) against the world as it stands, taking in nothing game code
    // changed since: see Physics::RaycastAsStepped.
    bool RaycastAsStepped(Vec3 origin, Vec3 direction, float maxDistance, unsigned layerMask,
                          RaycastHit* hit);

    // The world's hook of that type, made when first asked for.
    template <class H>
    H& Hook() {
        for (auto& [t, h] : hooks_)
            if (t == std::type_index(typeid(H))) return static_cast<H&>(*h);
        hooks_.emplace_back(std::type_index(typeid(H)), std::make_unique<H>(*this));
        return static_cast<H&>(*hooks_.back().second);
    }
    template <class H>
    H* FindHook() const {
        for (auto& [t, h] : hooks_)
            if (t == std::type_index(typeid(H))) return static_cast<H*>(h.get());
        return nullptr;
    }

    // Brings the Bullet world up to date with the scene (done at every step; queries do it too).
    void Sync();

    // Registration, from the components' OnEnable / OnDisable.
    void Add(Rigidbody& rb);
    void Remove(Rigidbody& rb);
    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(ConfigurableJoint& j);
    void Remove(ConfigurableJoint& j);

    int bodyCount() const;
    int colliderCount() const;
    // Counts bodies joining or leaving the world (so others can tell when to look again).
    long bodyChanges() const { return bodyChanges_; }

    struct Impl;

private:
    friend struct BulletAccess;
    Scene& scene_;
    std::unique_ptr<Impl> impl_;
    std::vector<std::pair<std::type_index, std::unique_ptr<PhysicsStepHook>>> hooks_;
    long steps_ = 0;
    long bodyChanges_ = 0;
    std::shared_ptr<bool> alive_;
};

}  // namespace th
