#pragma once
// A vehicle lift: the first body to enter freezes the chosen vehicle onto the platform and starts
// the lift's animation ("LiftUp"); the animation's end gives the vehicle back to physics.
#include "platform/engine/Registry.h"

namespace th {

class Lift : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    // Lets physics move the vehicle again; it stays a child of the lift.
    void ActiveVehicle();
    static void Reflect(Fields<Lift>& f) { f.op("ActiveVehicle", &Lift::ActiveVehicle); }
};

}  // namespace th
