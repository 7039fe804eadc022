#include "platform/engine/Random.h"

namespace th {

std::mt19937& Random::Gen() {
    static std::mt19937 gen(12345u);
    return gen;
}

void Random::InitState(std::uint32_t seed) {
    Gen().seed(seed);
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Our own mapping rather than std::uniform_int_distribution, so that a seed gives the same
    // sequence with every standard library.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    std::uint64_t r = (static_cast<std::uint64_t>(Gen()()) << 32) | Gen()();
    return static_cast<int>(a + static_cast<std::int64_t>(r % span));
}

float Random::Range(float a, float b) {
    if (b <= a) return a;
    double u = static_cast<double>(Gen()()) / 4294967295.0;  // [0, 1]
    return static_cast<float>(a + (b - a) * u);
}

}  // namespace th
