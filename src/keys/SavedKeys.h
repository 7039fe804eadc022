#pragma once
// The table of saved keys (SavedKeys.inc) as data, and one constant per key for the code that
// reaches the store by key text. Below every game folder that touches the store, the services
// included, so no key is ever typed twice.
//
//   Prefs::Get().GetInt(key::SoundToggle, SavedKey::IntDefault(key::SoundToggle));
//   Prefs::Get().SetInt(key::SoundToggle, 1);
#include <span>
#include <string>

namespace th {

// The key texts, by the name of their row.
namespace key {
#define TH_INT(property, text, def) inline constexpr const char* property = text;
#define TH_INT_READ(property, text, propertyDefault, readDefault) \
    inline constexpr const char* property = text;
#define TH_STRING(property, text) inline constexpr const char* property = text;
#define TH_RAW_INT(name, text, def) inline constexpr const char* name = text;
#define TH_RAW_FLOAT(name, text, def) inline constexpr const char* name = text;
#define TH_RAW_STRING(name, text) inline constexpr const char* name = text;
#define TH_VEHICLE_INT(name, prefix, def) inline constexpr const char* name = prefix;
#define TH_VEHICLE_FLOAT(name, prefix, def) inline constexpr const char* name = prefix;
#define TH_VEHICLE_STRING(name, prefix) inline constexpr const char* name = prefix;
#include "keys/SavedKeys.inc"
}  // namespace key

struct SavedKey {
    enum class Kind { Int, Float, String };
    const char* name;  // the row's name: the PlayerData property, or the key::<name> constant
    const char* text;  // the key text; for per-vehicle keys the prefix before the index
    Kind kind;
    bool property;        // PlayerData offers it as a property
    bool perVehicle;      // the text is followed by a vehicle index
    int intDefault;       // what an absent int key reads as
    float floatDefault;   // what an absent float key reads as
    int propertyDefault;  // what the PlayerData property reads an absent int key as

    // Every row, in table order.
    static std::span<const SavedKey> All();
    // The row of a key text: an exact key, or a per-vehicle prefix followed by digits; nullptr
    // when the key is not in the table.
    static const SavedKey* Find(const std::string& keyText);
    // The row of a per-vehicle key by its prefix ("Speed" gives the figure, not the bare key).
    static const SavedKey* FindPerVehicle(const std::string& prefix);
    // The default an absent int key reads as (0 for a key not in the table).
    static int IntDefault(const std::string& keyText);
    // The default an absent per-vehicle key reads as.
    static int VehicleIntDefault(const std::string& prefix);
    static float VehicleFloatDefault(const std::string& prefix);
};

}  // namespace th
