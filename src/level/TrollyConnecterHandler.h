#pragma once
// The trolley hitch: the first "Connector" that enters the hitch volume hitches the trolley to
// the vehicle, which opens the finish of the trolley mode.
#include "platform/engine/Registry.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/Trailer.h"
#include "platform/vehicle/WheelCollider.h"

namespace th {

class TrollyConnecterHandler : public Component {
public:
    Handle<Rigidbody> trolly;
    Handle<ConfigurableJoint> joint;
    Handle<Trailer> trailerScript;
    Handle<WheelCollider> wheel1;
    Handle<WheelCollider> wheel2;
    Handle<GameObject> CutSceneTrollyConnect;
    Handle<GameObject> StopCollider;

    void OnTriggerEnter(Collider& other) override;
    static void Reflect(Fields<TrollyConnecterHandler>& f);
};

}  // namespace th
