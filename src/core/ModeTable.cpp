/*
 * Builds the mode table and the race record at compile time from the generated rows and answers
 * lookups on them. The lookups hand out pointers and references to these constants, so callers
 * neither free nor change them. An unknown mode yields nullptr, a fallback name or false.
 */
#include "core/ModeTable.h"

#include <array>

namespace th {
namespace {

constexpr std::array kModes{
#define TH_MODE_ROW(...) ModeInfo{__VA_ARGS__},
#include "core/ModeRows.inc"
#undef TH_MODE_ROW
};

constexpr RaceInfo kRace{
#define TH_RACE_ROW(...) __VA_ARGS__
#include "core/ModeRows.inc"
#undef TH_RACE_ROW
};

// The table lists the modes by index.
constexpr bool InIndexOrder() {
    for (size_t k = 0; k < kModes.size(); ++k)
        if (kModes[k].index != static_cast<int>(k)) return false;
    return true;
}
// FindMode uses the mode index as the array position, so a misplaced row must stop the build.
static_assert(InIndexOrder());

}  // namespace

std::span<const ModeInfo> AllModes() {
    return kModes;
}

const ModeInfo* FindMode(int index) {
    if (index < 0 || index >= static_cast<int>(kModes.size())) return nullptr;
    return &kModes[static_cast<size_t>(index)];
}

const ModeInfo* FindModeByIdentifier(const std::string& identifier) {
    if (identifier.empty()) return nullptr;
    for (const ModeInfo& m : kModes)
        if (identifier == m.identifier) return &m;
    return nullptr;
}

std::string ModeAnalyticsName(int index) {
    const ModeInfo* m = FindMode(index);
    return m ? m->analyticsName : "No Mode Found";
}

const RaceInfo& Race() {
    return kRace;
}

bool ModePlayable(int index) {
    if (index == kRaceEntry) return kRace.playable;
    const ModeInfo* m = FindMode(index);
    return m && m->playable;
}

}  // namespace th
