#pragma once
// Typed access to the saved progress and settings. Each property reads or writes one key of the
// store at once (nothing is cached, there is no load or save step); a read of an absent key, or
// of a key holding another kind, yields the property's default.
//
//   int coins = PlayerData::GameCoins();
//   PlayerData::AddCoins(500);                       // a payout, held at the largest int
//   if (PlayerData::SpendCoins(price)) { ...buy... }  // taken only when the balance covers it
//
// The game changes the coin balance only through AddCoins and SpendCoins (a test scans src/ for
// other writes); SetGameCoins states a balance outright, for the console and tests.
//
// The properties, and every other key with its kind and default, are declared once in
// keys/SavedKeys.inc. Keys without a property (per-vehicle figures, profile texts, sound levels)
// are read through the helpers below or the store itself, by their key:: constant.
#include <string>
#include <vector>

#include "keys/SavedKeys.h"

namespace th {

class PlayerData {
public:
#define TH_INT(prop, key, def)     \
    static int prop() {            \
        return ReadInt(key, def);  \
    }                              \
    static void Set##prop(int v) { \
        WriteInt(key, v);          \
    }
#define TH_INT_READ(prop, key, def, readDefault) TH_INT(prop, key, def)
#define TH_STRING(prop, key)                      \
    static std::string prop() {                   \
        return ReadString(key);                   \
    }                                             \
    static void Set##prop(const std::string& v) { \
        WriteString(key, v);                      \
    }
#include "keys/SavedKeys.inc"

    // One row of the property table.
    struct Property {
        const char* name;
        const char* key;
        bool isInt;
        int intDefault;
    };
    static const std::vector<Property>& Properties();
    static const Property* FindProperty(const std::string& name);

    // ---- the coin ledger ----
    // Pays `amount` into the balance, held at the largest int instead of wrapping. A negative
    // amount is refused (logged, nothing changes). Returns the new balance.
    static int AddCoins(int amount);
    // Takes `price` off the balance when the balance holds at least that much and returns true;
    // otherwise, or for a negative price, changes nothing and returns false.
    static bool SpendCoins(int price);

    // ---- keys reached by their raw text ----
    static constexpr const char* kVehicleOwnedPrefix = key::VehicleOwned;
    // "Unlock_Tarvo_<index>": present (any value) when the vehicle is owned.
    static std::string VehicleOwnedKey(int vehicle);
    static bool IsVehicleOwned(int vehicle);
    // Per-vehicle figures: key name followed by the vehicle index ("Speed0", "Weight3").
    static std::string VehicleKey(const std::string& name, int vehicle);
    static int VehicleSpeed(int vehicle);           // "Speed<i>", absent 300
    static int VehicleTorque(int vehicle);          // "Torque<i>", absent 3500
    static float VehicleAcceleration(int vehicle);  // "Acceleration<i>", absent 8.0
    static int VehicleWeight(int vehicle);          // "Weight<i>", absent 1600
    // "<line>UpgradeLevel<i>" for line "engine", "chipTuning", "exhaust" or "body"; absent 0.
    static int UpgradeLevel(const std::string& line, int vehicle);
    // The chosen vehicle as the race ("_CurrentTarvo") and the mini-map ("CurrentTarvo") read
    // it; the garage's choice writes both. Absent reads as vehicle 0.
    static int RaceVehicle() {
        return ReadInt(key::RaceCurrentTarvo, 0);
    }
    static int MapVehicle() {
        return ReadInt(key::CurrentTarvo, 0);
    }
    // The gameplay scene stores the vehicle being driven when a level starts, so the mini-map
    // follows it in every mode.
    static void SetMapVehicle(int vehicle) {
        WriteInt(key::CurrentTarvo, vehicle);
    }
    static void SetChosenVehicle(int vehicle) {
        WriteInt(key::RaceCurrentTarvo, vehicle);
        WriteInt(key::CurrentTarvo, vehicle);
    }
    // An open flag holds exactly "Open"; anything else is locked.
    static bool IsOpen(const std::string& flag) {
        return flag == "Open";
    }

    static int ReadInt(const char* key, int def);
    static std::string ReadString(const char* key);
    static void WriteInt(const char* key, int v);
    static void WriteString(const char* key, const std::string& v);
};

}  // namespace th
