#pragma once
// The ray a wheel casts down its suspension: it skips the car's own body, triggers, objects
// without contact response and the "Ignore Raycast" layer, and remembers what it hit. Internal
// to the vehicle library.
#include <btBulletDynamicsCommon.h>

namespace th {

class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(btCollisionWorld* world, const btCollisionObject* chassis)
        : world_(world), chassis_(chassis) {}

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override;

    // The last cast's object (null when it hit nothing) and hit fraction.
    const btCollisionObject* hit = nullptr;
    btScalar fraction = 1;

private:
    btCollisionWorld* world_;
    const btCollisionObject* chassis_;
};

}  // namespace th
