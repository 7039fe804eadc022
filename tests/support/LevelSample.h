#pragma once
// TRAILHEAD_LEVEL_SAMPLE=n: the level tests play every n-th level only (the sanitizer build,
// which runs several times slower). Unset, every level plays.
#include <algorithm>
#include <cstdlib>

namespace th::test {

inline bool InLevelSample(int level) {
    const char* sample = std::getenv("TRAILHEAD_LEVEL_SAMPLE");
    if (!sample) return true;
    return level % std::max(1, std::atoi(sample)) == 0;
}

}  // namespace th::test
