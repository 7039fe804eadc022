#pragma once
// Helpers for the replay tests that run the real binary.
#include <fstream>
#include <iterator>
#include <string>

#include "support/RunGame.h"

namespace th::test {

// What follows "replay: <word>" on the run's first such line, or "" when none.
inline std::string StepLine(const RunResult& r, const std::string& word) {
    for (const std::string& l : r.lines)
        if (l.rfind("replay: " + word, 0) == 0) return l.substr(8 + word.size());
    return "";
}

// A copy of the recording at `file` with one bit of its content hash (bytes 6 to 13) changed,
// written to `altered`; false when the file is too short to hold a header.
inline bool WriteWithAlteredHash(const std::string& file, const std::string& altered) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() <= 14) return false;
    bytes[7] = static_cast<char>(bytes[7] ^ 1);
    std::ofstream(altered, std::ios::binary) << bytes;
    return true;
}

}  // namespace th::test
