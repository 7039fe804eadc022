#pragma once
// The table of modes: index (ModeSelected of GameManager), the identifier stored under "Mode",
// the analytics name, each mode's saved keys, how its progress counts and where play chains to
// when its last level is done. The rows are written once, in src/core/modes.json, which
// tools/gen_mode_table.py turns into ModeRows.inc; the scene generators read the same file.
//
//   for (const ModeInfo& m : AllModes()) if (m.counting == ModeCounting::CompletedCount) ...
#include <span>
#include <string>

namespace th {

enum ModeIndex {
#define TH_MODE_ENUM(name, index) name = index,
#include "core/ModeRows.inc"
#undef TH_MODE_ENUM
};

// How a mode's progress key counts.
enum class ModeCounting {
    CompletedCount,  // levels completed; the level after the count is open
    HighestOpen,     // the number of the highest open level
    None,            // no progress is kept
};

struct ModeInfo {
    int index;
    const char* identifier;  // stored under "Mode"; "" where a scene object sets it
    const char* analyticsName;
    const char* openFlagKey;  // "" when the mode is always open
    const char* levelKey;     // the level-choice key, "" when none
    const char* progressKey;  // "" when none
    ModeCounting counting;
    int levels;                     // levels of the mode; the progress code counts up to this one
    bool countedByLevelController;  // the level controller raises the progress key (city counts
                                    // its own)
    bool zeroReadsAsOne;            // a progress of 0 means the first level is open
    int unlockAllShownBelow;        // the menu's unlock-all-levels button shows below this
    int allLevelsValue;  // what unlocking all levels stores; the full grid counter, unpadded
    const char* unlockLevelsEvent;  // analytics event of unlocking all levels
    const char* unlockWord;       // the mode word of its "UnlockMode_" reward, "" when never locked
    const char* unlockModeEvent;  // analytics event of unlocking the mode
    int nextMode;                 // where play chains after the last level
    bool chainOpensNext;          // chaining writes "Open" into the next mode's open flag
    const char* chainShownKey;    // chaining writes "Shown" here, "" when not
    int chainStoresMode;          // chaining stores this mode's identifier and level 1, or -1
    int gridPanel;                // the menu panel of the level grid, -1 when none
    bool reopensGrid;             // back from a level, the menu reopens that grid
    // False while the mode's own scene parts are still being built: the menu shows its entry as
    // coming soon (the entry does nothing) and finished levels do not chain into it.
    bool playable;
};

// Modes 0..6, by index.
std::span<const ModeInfo> AllModes();
// Modes 0..6; nullptr for any other index.
const ModeInfo* FindMode(int index);
// The mode whose identifier is stored under "Mode"; nullptr for none (an empty text included).
const ModeInfo* FindModeByIdentifier(const std::string& identifier);
// "No Mode Found" for an index outside 0..6.
std::string ModeAnalyticsName(int index);

// The drag race has no mode index; its identifier and keys.
struct RaceInfo {
    const char* identifier;
    const char* levelKey;
    const char* progressKey;
    int levels;
    bool playable;  // as ModeInfo::playable
};
const RaceInfo& Race();

// Stands for the drag race where a mode index is asked for (ModePlayable, the menu's coming-soon
// marks).
constexpr int kRaceEntry = -1;
// Whether the mode (0..6, or kRaceEntry) can be played yet; false for any other index.
bool ModePlayable(int index);

}  // namespace th
