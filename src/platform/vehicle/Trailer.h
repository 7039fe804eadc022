#pragma once
// A trailer: a Rigidbody with its own WheelColliders and a ConfigurableJoint (the hitch). While
// the joint has no connected body it holds the hitch where it stands (a joint without a body
// pins to the world); before the first hitch the wheels are off. Once the joint is connected to
// a car's Rigidbody the wheels come on and roll freely, and the trailer follows the car through
// the joint; unhitched again it stands on its wheels' parking brakes. Hitch and Unhitch set the
// joint's connected body.
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/vehicle/WheelCollider.h"

namespace th {

class Trailer : public Component {
public:
    Handle<ConfigurableJoint> hitch;            // default: the joint on this object
    std::vector<Handle<WheelCollider>> wheels;  // default: all wheels under this object
    float parkingBrakeTorque = 1500;

    bool isHitched = false;

    void Hitch(Rigidbody& car);
    void Unhitch();

    void Start() override;
    void FixedUpdate() override;

    static void Reflect(Fields<Trailer>& f) {
        f.field("hitch", &Trailer::hitch)
            .field("wheels", &Trailer::wheels)
            .field("parkingBrakeTorque", &Trailer::parkingBrakeTorque)
            .field("isHitched", &Trailer::isHitched)
            .op("Unhitch", &Trailer::Unhitch);
    }

private:
    void Resolve();
    bool everHitched_ = false;
};

}  // namespace th
