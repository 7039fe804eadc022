#pragma once
// A Bullet world built by hand, with none of the engine around it: a ground, a grid of static
// obstacles and ray-cast cars of the same shape, mass, wheels and tyres as the benchmark's
// engine scene, driven in circles with fixed inputs. The benchmark runs it next to the real
// thing to measure what our layer costs on top of Bullet doing the same work.
#include <memory>

#include "platform/engine/Math.h"

namespace th {

class BareVehicleWorld {
public:
    BareVehicleWorld(int vehicles, int obstacles);
    ~BareVehicleWorld();
    BareVehicleWorld(const BareVehicleWorld&) = delete;
    BareVehicleWorld& operator=(const BareVehicleWorld&) = delete;

    // One fixed step of 0.02 s.
    void Step();
    // Car i's centre of mass and velocity.
    Vec3 CenterOfMass(int i) const;
    Vec3 Velocity(int i) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace th
