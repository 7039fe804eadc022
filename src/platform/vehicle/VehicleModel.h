#pragma once
// What a vehicle (or one of its wheels) looks like, as plain primitives for the renderer to
// draw: a list of ModelParts in the object's local space. Data only.
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/vehicle/ModelPart.h"

namespace th {

class VehicleModel : public Component {
public:
    std::vector<ModelPart> parts;

    static void Reflect(Fields<VehicleModel>& f) { f.field("parts", &VehicleModel::parts); }
};

}  // namespace th
