#pragma once
// A vehicle that removes itself when an animation event or a control calls VehicleDestroy.
#include "platform/engine/Registry.h"

namespace th {

class DestroyVehicle : public Component {
public:
    void VehicleDestroy();

    static void Reflect(Fields<DestroyVehicle>& f) {
        f.op("VehicleDestroy", &DestroyVehicle::VehicleDestroy);
    }
};

}  // namespace th
