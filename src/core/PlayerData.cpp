#include "core/PlayerData.h"

#include "platform/store/Prefs.h"

namespace th {

const std::vector<PlayerData::Property>& PlayerData::Properties() {
    static const std::vector<Property> table = {
#define TH_INT_KEY(prop, key, def) {#prop, key, true, def},
#define TH_STRING_KEY(prop, key) {#prop, key, false, 0},
#include "core/PlayerKeys.inc"
#undef TH_INT_KEY
#undef TH_STRING_KEY
    };
    return table;
}

const PlayerData::Property* PlayerData::FindProperty(const std::string& name) {
    for (auto& p : Properties())
        if (name == p.name) return &p;
    return nullptr;
}

int PlayerData::IntDefault(const std::string& key) {
    for (auto& p : Properties())
        if (p.isInt && key == p.key) return p.intDefault;
    return 0;
}

int PlayerData::ReadInt(const char* key, int def) {
    return Prefs::Get().GetInt(key, def);
}
std::string PlayerData::ReadString(const char* key) {
    return Prefs::Get().GetString(key, "");
}
void PlayerData::WriteInt(const char* key, int v) {
    Prefs::Get().SetInt(key, v);
}
void PlayerData::WriteString(const char* key, const std::string& v) {
    Prefs::Get().SetString(key, v);
}

std::string PlayerData::VehicleOwnedKey(int vehicle) {
    return kVehicleOwnedPrefix + std::to_string(vehicle);
}

bool PlayerData::IsVehicleOwned(int vehicle) {
    return Prefs::Get().HasKey(VehicleOwnedKey(vehicle));
}

std::string PlayerData::VehicleKey(const std::string& name, int vehicle) {
    return name + std::to_string(vehicle);
}

int PlayerData::VehicleSpeed(int v) {
    return Prefs::Get().GetInt(VehicleKey("Speed", v), 300);
}
int PlayerData::VehicleTorque(int v) {
    return Prefs::Get().GetInt(VehicleKey("Torque", v), 3500);
}
float PlayerData::VehicleAcceleration(int v) {
    return Prefs::Get().GetFloat(VehicleKey("Acceleration", v), 8.0f);
}
int PlayerData::VehicleWeight(int v) {
    return Prefs::Get().GetInt(VehicleKey("Weight", v), 1600);
}
int PlayerData::UpgradeLevel(const std::string& line, int v) {
    return Prefs::Get().GetInt(VehicleKey(line + "UpgradeLevel", v), 0);
}

}  // namespace th
