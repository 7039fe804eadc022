#pragma once
// A hash of an object's parent chain: it changes when the object, or any ancestor, is
// re-parented. The physics world and the vehicle system use it to notice hierarchy changes
// without walking the scene. Internal to the physics and vehicle libraries.
#include <cstdint>

#include "platform/engine/GameObject.h"

namespace th {

inline std::uint64_t ChainHash(const GameObject* go) {
    std::uint64_t h = 1469598103934665603ull;
    for (const GameObject* g = go; g; g = g->parent()) {
        h ^= static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(g));
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace th
