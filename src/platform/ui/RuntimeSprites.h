#pragma once
// Sprites made while the game runs (downloaded pictures, video frames), by name. A name starts
// with '~'; an Image whose sprite names one shows it, and the window uploads a new picture when
// its version changes. Pictures are 8-bit RGBA, top row first. Main loop only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace th {

struct RuntimeSprite {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    std::uint64_t version = 0;  // changes with every Put under the name
};

class RuntimeSprites {
public:
    static bool IsRuntimeName(const std::string& name) { return !name.empty() && name[0] == '~'; }
    // Stores (or replaces) the picture under `name`.
    static void Put(const std::string& name, int width, int height, std::vector<std::uint8_t> rgba);
    static const RuntimeSprite* Find(const std::string& name);
    static void Remove(const std::string& name);
    static void Clear();
    static size_t count();
};

}  // namespace th
