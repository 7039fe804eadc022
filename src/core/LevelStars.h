#pragma once
// The stars earned on each level (0 to 3, the best result kept), saved under one key
// ("LevelStars") as "<mode index>:<one digit per level>" pieces joined by ';', e.g. "0:3321;2:1".
// The level grid of the menu shows them. Pieces that do not read as that are kept as they are;
// a level beyond kMaxLevels is not recorded.
#include <string>

namespace th {

struct LevelStars {
    static constexpr int kMaxLevels = 1000;

    // The stars of a level (0-based index); 0 when none were recorded.
    static int Get(int mode, int level);
    // Keeps the better of the stored and the new count (clamped to 0..3).
    static void Record(int mode, int level, int stars);

    // The same on a stored text, for the two above and the tests.
    static int Read(const std::string& stored, int mode, int level);
    static std::string Written(const std::string& stored, int mode, int level, int stars);
};

}  // namespace th
