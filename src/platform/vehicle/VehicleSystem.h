#pragma once
// The vehicles of one physics world: every Rigidbody with WheelColliders under it gets one Bullet
// ray-cast vehicle, rebuilt when its wheels come or go. Stepped by the world before each
// simulation step, after game code's FixedUpdate has set the wheels' torques and steering.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/physics/PhysicsStepHook.h"

namespace th {

class PhysicsWorld;
class Rigidbody;
class WheelCollider;

class VehicleSystem final : public PhysicsStepHook {
public:
    explicit VehicleSystem(PhysicsWorld& world);
    ~VehicleSystem() override;
    VehicleSystem(const VehicleSystem&) = delete;
    VehicleSystem& operator=(const VehicleSystem&) = delete;

    static VehicleSystem& For(PhysicsWorld& world);

    void Add(WheelCollider& w);
    void Remove(WheelCollider& w);
    void BeforeStep(float dt) override;

    PhysicsWorld& world() const { return world_; }
    int vehicleCount() const { return static_cast<int>(cars_.size()); }

    struct Car;

private:
    void Regroup();
    void Step(Car& car, float dt);
    static Vec3 Mount(WheelCollider& w, const Rigidbody& rb);

    PhysicsWorld& world_;
    std::vector<WheelCollider*> wheels_;
    std::vector<std::unique_ptr<Car>> cars_;
    bool dirty_ = true;
    long bodyChanges_ = -1;
    std::uint64_t seenHierarchy_ = ~std::uint64_t{0};
};

}  // namespace th
