#pragma once
// The fixed table of object layers. Scene files name layers; ray casts filter by layer masks.
#include <string>

namespace th {

struct Layers {
    static constexpr int Default = 0;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int Water = 4;
    static constexpr int UI = 5;
    static constexpr int Ground = 8;
    static constexpr int Player = 9;
    static constexpr int Vehicle = 10;
    static constexpr int Trigger = 11;

    // -1 for an unknown name.
    static int NameToLayer(const std::string& name);
    // "" for a layer without a name.
    static std::string LayerToName(int layer);
    static constexpr unsigned Mask(int layer) { return 1u << layer; }
    static constexpr unsigned kAll = ~0u;
};

}  // namespace th
