/*
 * Keeps the best star count of every level in one saved string, such as "0:320;2:1": a mode, a
 * colon, then one digit per level. Split parses that text for both Read and Written, which work on
 * plain strings; Get and Record wrap them with the load and save through PlayerData. Pieces that
 * do not parse are carried along unchanged.
 */
#include "core/LevelStars.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "core/PlayerData.h"

namespace th {

namespace {

struct Piece {
    std::string text;  // as stored
    int mode = -1;     // -1: not a piece of ours; kept as it is
    std::string digits;
};

std::vector<Piece> Split(const std::string& stored) {
    std::vector<Piece> out;
    size_t start = 0;
    // The comparison includes the end so that the text after the last ';' is handled too; start
    // then becomes size + 1 and the loop stops.
    while (start <= stored.size()) {
        size_t end = stored.find(';', start);
        if (end == std::string::npos) end = stored.size();
        Piece p;
        p.text = stored.substr(start, end - start);
        size_t colon = p.text.find(':');
        int mode = -1;
        if (colon != std::string::npos && colon > 0) {
            auto [ptr, ec] = std::from_chars(p.text.data(), p.text.data() + colon, mode);
            std::string digits = p.text.substr(colon + 1);
            // The number must fill everything before the colon, so "1x:3" is refused because
            // parsing stops at the x. Each digit must be 0 to 3, while an empty digit list, as in
            // "4:", is accepted.
            bool ok = ec == std::errc() && ptr == p.text.data() + colon && mode >= 0 &&
                      digits.size() <= static_cast<size_t>(LevelStars::kMaxLevels) &&
                      std::all_of(digits.begin(), digits.end(),
                                  [](char c) { return c >= '0' && c <= '3'; });
            if (ok) {
                p.mode = mode;
                p.digits = digits;
            }
        }
        if (!p.text.empty()) out.push_back(std::move(p));
        start = end + 1;
    }
    return out;
}

}  // namespace

// Anything not recorded reads as 0. If a mode appears twice, the first piece long enough to hold
// the level answers.
int LevelStars::Read(const std::string& stored, int mode, int level) {
    if (level < 0 || level >= kMaxLevels) return 0;
    for (const Piece& p : Split(stored))
        if (p.mode == mode && static_cast<size_t>(level) < p.digits.size())
            return p.digits[static_cast<size_t>(level)] - '0';
    return 0;
}

std::string LevelStars::Written(const std::string& stored, int mode, int level, int stars) {
    if (mode < 0 || level < 0 || level >= kMaxLevels) return stored;
    stars = std::clamp(stars, 0, 3);
    std::vector<Piece> pieces = Split(stored);
    auto it =
        std::find_if(pieces.begin(), pieces.end(), [&](const Piece& p) { return p.mode == mode; });
    if (it == pieces.end()) {
        Piece p;
        p.mode = mode;
        pieces.push_back(p);
        // Taken anew because push_back may have moved the vector's storage.
        it = pieces.end() - 1;
    }
    // Levels skipped on the way are filled with 0: writing 2 stars for level 3 into "0:3" gives
    // "0:3002".
    if (it->digits.size() <= static_cast<size_t>(level))
        it->digits.resize(static_cast<size_t>(level) + 1, '0');
    char& d = it->digits[static_cast<size_t>(level)];
    // A result can only rise: a stored 3 stays 3 after a replay worth 1.
    d = static_cast<char>('0' + std::max(d - '0', stars));
    std::string out;
    for (const Piece& p : pieces) {
        if (!out.empty()) out += ';';
        out += p.mode >= 0 ? std::to_string(p.mode) + ":" + p.digits : p.text;
    }
    return out;
}

int LevelStars::Get(int mode, int level) {
    return Read(PlayerData::ReadString(key::LevelStars), mode, level);
}

void LevelStars::Record(int mode, int level, int stars) {
    std::string stored = PlayerData::ReadString(key::LevelStars);
    std::string next = Written(stored, mode, level, stars);
    // A replay that betters nothing normally leaves the text equal, and the write is skipped.
    if (next != stored) PlayerData::WriteString(key::LevelStars, next);
}

}  // namespace th
