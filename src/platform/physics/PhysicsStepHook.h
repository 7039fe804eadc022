#pragma once
// Work that runs inside each fixed step of a PhysicsWorld, around the simulation itself (the
// vehicle package steps its wheels here). Hooks are owned by their world.
namespace th {

class PhysicsStepHook {
public:
    virtual ~PhysicsStepHook() = default;
    // After game code's FixedUpdate and the transform sync, before the world moves.
    virtual void BeforeStep(float /*dt*/) {}
    // After the world moved and wrote the poses back, before contacts are reported.
    virtual void AfterStep(float /*dt*/) {}
};

}  // namespace th
