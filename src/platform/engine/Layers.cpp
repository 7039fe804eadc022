/*
 * Translates between layer numbers and names by searching one constant table, so both directions
 * use the same pairs.
 */
#include "platform/engine/Layers.h"

#include <array>
#include <utility>

namespace th {
namespace {
constexpr std::array<std::pair<int, const char*>, 8> kNames{
    {{Layers::Default, "Default"},
     {Layers::IgnoreRaycast, "Ignore Raycast"},
     {Layers::Water, "Water"},
     {Layers::UI, "UI"},
     {Layers::Ground, "Ground"},
     {Layers::Player, "Player"},
     {Layers::Vehicle, "Vehicle"},
     {Layers::Trigger, "Trigger"}}};
}

// The match is exact, case included: "Water" gives 4, "water" gives -1.
int Layers::NameToLayer(const std::string& name) {
    for (auto& [l, n] : kNames)
        if (name == n) return l;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    for (auto& [l, n] : kNames)
        if (l == layer) return n;
    return "";
}

}  // namespace th
