#pragma once
// Menu facts about a vehicle: the name shown and what it is for ("garage" for the player's
// choice, "traffic" or "opponent" for others).
#include <string>

#include "platform/engine/Registry.h"

namespace th {

class VehicleInfo : public Component {
public:
    std::string displayName;
    std::string role = "garage";

    static void Reflect(Fields<VehicleInfo>& f) {
        f.field("displayName", &VehicleInfo::displayName).field("role", &VehicleInfo::role);
    }
};

}  // namespace th
