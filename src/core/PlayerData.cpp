/*
 * Turns typed calls into reads and writes of the preference store, building per-vehicle key names
 * on the way. The generated properties go through the four Read and Write helpers, and the coin
 * ledger sits on top of the GameCoins property. No balance or figure is kept here; only the
 * property table is built once and held.
 */
#include "core/PlayerData.h"

#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/store/Prefs.h"

namespace th {

// Built on the first call and unchanged afterwards, so the pointers FindProperty returns stay
// valid for the rest of the run.
const std::vector<PlayerData::Property>& PlayerData::Properties() {
    static const std::vector<Property> table = [] {
        std::vector<Property> t;
        // Keys without a property name are left out, so FindProperty cannot find them.
        for (const SavedKey& k : SavedKey::All())
            if (k.property)
                t.push_back({k.name, k.text, k.kind == SavedKey::Kind::Int, k.propertyDefault});
        return t;
    }();
    return table;
}

const PlayerData::Property* PlayerData::FindProperty(const std::string& name) {
    for (auto& p : Properties())
        if (name == p.name) return &p;
    return nullptr;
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

int PlayerData::AddCoins(int amount) {
    const int balance = GameCoins();
    if (amount < 0) {
        Log::Warning("a payout of " + std::to_string(amount) + " coins was refused");
        return balance;
    }
    // A balance of 2147483600 plus 500 gives 2147483647 rather than wrapping to a negative number.
    const int after = SaturatingAdd(balance, amount);
    SetGameCoins(after);
    return after;
}

bool PlayerData::SpendCoins(int price) {
    const int balance = GameCoins();
    // Must come before the subtraction: a price of -50 would pass the balance check and add 50
    // coins.
    if (price < 0) {
        Log::Warning("a price of " + std::to_string(price) + " coins was refused");
        return false;
    }
    // A price equal to the balance is accepted and leaves 0.
    if (balance < price) return false;
    SetGameCoins(balance - price);
    return true;
}

std::string PlayerData::VehicleOwnedKey(int vehicle) {
    return kVehicleOwnedPrefix + std::to_string(vehicle);
}

// Only the key's presence counts, so storing 0 still means owned; taking a vehicle away means
// deleting the key.
bool PlayerData::IsVehicleOwned(int vehicle) {
    return Prefs::Get().HasKey(VehicleOwnedKey(vehicle));
}

std::string PlayerData::VehicleKey(const std::string& name, int vehicle) {
    return name + std::to_string(vehicle);
}

// The stored figure is looked up with the index, the default by the bare name, so all vehicles
// share one default.
int PlayerData::VehicleSpeed(int v) {
    return Prefs::Get().GetInt(VehicleKey(key::VehicleSpeed, v),
                               SavedKey::VehicleIntDefault(key::VehicleSpeed));
}
int PlayerData::VehicleTorque(int v) {
    return Prefs::Get().GetInt(VehicleKey(key::VehicleTorque, v),
                               SavedKey::VehicleIntDefault(key::VehicleTorque));
}
float PlayerData::VehicleAcceleration(int v) {
    return Prefs::Get().GetFloat(VehicleKey(key::VehicleAcceleration, v),
                                 SavedKey::VehicleFloatDefault(key::VehicleAcceleration));
}
int PlayerData::VehicleWeight(int v) {
    return Prefs::Get().GetInt(VehicleKey(key::VehicleWeight, v),
                               SavedKey::VehicleIntDefault(key::VehicleWeight));
}
int PlayerData::UpgradeLevel(const std::string& line, int v) {
    // Line "engine" and vehicle 2 read "engineUpgradeLevel2", with the default looked up under
    // "engineUpgradeLevel".
    std::string prefix = line + "UpgradeLevel";
    return Prefs::Get().GetInt(VehicleKey(prefix, v), SavedKey::VehicleIntDefault(prefix));
}

}  // namespace th
