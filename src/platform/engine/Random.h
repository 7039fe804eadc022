#pragma once
// The one seedable random generator of the game. Range(int a, int b) excludes b; the float
// range includes both ends.
#include <cstdint>
#include <random>

namespace th {

class Random {
public:
    static void InitState(std::uint32_t seed);
    // [a, b) for integers; returns a when b <= a.
    static int Range(int a, int b);
    // [a, b] for floats.
    static float Range(float a, float b);
    // [0, 1].
    static float value() { return Range(0.0f, 1.0f); }

private:
    static std::mt19937& Gen();
};

}  // namespace th
