/*
 * Expands the rows of SavedKeys.inc into one constant table and answers lookups by scanning it
 * from the top. Find takes a whole key text and FindPerVehicle only a prefix; the default getters
 * build on these two and fall back to zero when the row is missing or of another kind. The store
 * itself is not touched here.
 */
#include "keys/SavedKeys.h"

#include <array>
#include <cctype>

namespace th {
namespace {

using K = SavedKey::Kind;

// The initialisers are positional, so each macro must follow the field order of SavedKey. The last
// value is propertyDefault, which only TH_INT_READ sets apart from intDefault.
constexpr SavedKey kKeys[] = {
#define TH_INT(property, text, def) {#property, text, K::Int, true, false, def, 0.0f, def},
#define TH_INT_READ(property, text, propertyDefault, readDefault) \
    {#property, text, K::Int, true, false, readDefault, 0.0f, propertyDefault},
#define TH_STRING(property, text) {#property, text, K::String, true, false, 0, 0.0f, 0},
#define TH_RAW_INT(name, text, def) {#name, text, K::Int, false, false, def, 0.0f, def},
#define TH_RAW_FLOAT(name, text, def) {#name, text, K::Float, false, false, 0, def, 0},
#define TH_RAW_STRING(name, text) {#name, text, K::String, false, false, 0, 0.0f, 0},
#define TH_VEHICLE_INT(name, prefix, def) {#name, prefix, K::Int, false, true, def, 0.0f, def},
#define TH_VEHICLE_FLOAT(name, prefix, def) {#name, prefix, K::Float, false, true, 0, def, 0},
#define TH_VEHICLE_STRING(name, prefix) {#name, prefix, K::String, false, true, 0, 0.0f, 0},
#include "keys/SavedKeys.inc"
};

// False when nothing follows `from`, so a bare prefix does not pass as a vehicle's key.
bool AllDigits(const std::string& s, size_t from) {
    if (from >= s.size()) return false;
    for (size_t i = from; i < s.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

}  // namespace

std::span<const SavedKey> SavedKey::All() {
    return kKeys;
}

const SavedKey* SavedKey::Find(const std::string& keyText) {
    for (const SavedKey& k : kKeys)
        if (!k.perVehicle && keyText == k.text) return &k;
    // Prefixes are tried only after every exact key has failed, so a plain key that ends in digits
    // keeps its own row.
    for (const SavedKey& k : kKeys) {
        std::string prefix = k.text;
        if (k.perVehicle && keyText.rfind(prefix, 0) == 0 && AllDigits(keyText, prefix.size()))
            return &k;
    }
    return nullptr;
}

const SavedKey* SavedKey::FindPerVehicle(const std::string& prefix) {
    for (const SavedKey& k : kKeys)
        if (k.perVehicle && prefix == k.text) return &k;
    return nullptr;
}

int SavedKey::VehicleIntDefault(const std::string& prefix) {
    const SavedKey* k = FindPerVehicle(prefix);
    return k && k->kind == Kind::Int ? k->intDefault : 0;
}

float SavedKey::VehicleFloatDefault(const std::string& prefix) {
    const SavedKey* k = FindPerVehicle(prefix);
    return k && k->kind == Kind::Float ? k->floatDefault : 0.0f;
}

int SavedKey::IntDefault(const std::string& keyText) {
    const SavedKey* k = Find(keyText);
    return k && k->kind == Kind::Int ? k->intDefault : 0;
}

}  // namespace th
