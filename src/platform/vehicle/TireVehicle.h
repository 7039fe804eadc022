#pragma once
// A Bullet ray-cast vehicle with the game's own suspension and tyres. Bullet's vehicle casts the
// rays; the suspension is a spring and damper in newtons with a bump stop, and the tyres are
// solved together as friction constraints (drive, brake, rolling resistance and side grip),
// limited by a friction ellipse of the tyre load, with lower grip once a tyre slides.
//
// It is stepped by hand before the world steps (not as a Bullet action), so its impulses and
// gravity reach the body in the same step: a braked or parked car is held exactly, with no creep
// on a slope and no jitter. Internal to the vehicle library.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace th {

class WheelRaycaster;

class TireVehicle : public btRaycastVehicle {
public:
    // One wheel's settings (set before each step) and state (after it), in SI units.
    struct Wheel {
        float radius = 0.4f;
        float travel = 0.3f;
        float spring = 35000;
        float damper = 4500;
        float target = 0;  // fraction of the travel where the spring starts to push
        float mass = 20;
        float gripForward = 1, slideForward = 0.75f;
        float gripSide = 1, slideSide = 0.8f;
        float rollInfluence = 0.3f;
        float rollingResistance = 0.015f;
        float motorTorque = 0, brakeTorque = 0;
        float steer = 0;  // radians

        bool grounded = false;
        bool slidingForward = false;
        bool slidingSide = false;
        const btCollisionObject* ground = nullptr;
        btVector3 point{0, 0, 0}, normal{0, 1, 0}, forward{0, 0, 1}, side{1, 0, 0};
        float load = 0;                       // N
        float compression = 0;                // m
        float forwardSlip = 0, sideSlip = 0;  // m/s
        float omega = 0;                      // rad/s, positive rolling forward
        float spin = 0;                       // radians rolled
    };

    TireVehicle(btRigidBody* chassis, WheelRaycaster* raycaster);

    void AddWheel(const btVector3& connection, float radius, float travel);
    // One step: casts the rays and, when `push`, applies the suspension and tyre impulses.
    void Simulate(btScalar dt, bool push);

    std::vector<Wheel> wheels;

private:
    WheelRaycaster* ray_;
};

}  // namespace th
