#pragma once
// Reading and writing registered fields by path, for the script console and tools:
//   "CoinsText.text", "Mode[0].Levels[2].LevelHandler.active", "Panels[2].position".
// Objects offer .name .active (own flag) .activeInHierarchy .tag .layer .position (world)
// .heading, and .<ComponentType> for one of their components.
#include <string>

#include "platform/engine/Registry.h"

namespace th {

// Values print as: integers in decimal, floats in shortest round-trip form, booleans as
// true/false, strings as they are, vectors and colours as space-separated numbers, objects by
// name, missing references as "null", lists as their element count.
std::string FormatFloat(float v);

struct InspectResult {
    bool ok = false;
    std::string value;  // formatted value when ok
    std::string error;  // why not, when !ok
};

// Reads `path` (members after the component) from component `c`.
InspectResult InspectGet(Component& c, const std::string& path);
// Writes a scalar (int, float, bool, string) at `path` from its text form.
InspectResult InspectSet(Component& c, const std::string& path, const std::string& text);

// Splits "a.b[2].c" into "a", "b", "[2]", "c".
bool SplitPath(const std::string& path, std::vector<std::string>* parts, std::string* error);

}  // namespace th
