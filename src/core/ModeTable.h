#pragma once
// The table of modes: index (ModeSelected of GameManager), the identifier stored under "Mode",
// the analytics name, and each mode's saved keys and level limits.
#include <string>

namespace th {

enum ModeIndex {
    kModeParking = 0,
    kModeCity = 1,
    kModeOffRoad = 2,
    kModeTrolly = 3,
    kModeTimeParking = 4,
    kModeUrbanParking = 5,
    kModeFreeDrive = 6,
};

struct ModeInfo {
    int index;
    const char* identifier;  // stored under "Mode"; "" where a scene object sets it
    const char* analyticsName;
    const char* openFlagKey;  // "" when the mode is always open
    const char* levelKey;     // the level-choice key, "" when none
    const char* progressKey;  // "" when none
    int levelLimit;           // levels the progress code counts
    // False while the mode's own scene parts are still being built: the menu shows its entry as
    // coming soon (the entry does nothing) and finished levels do not chain into it.
    bool playable;
};

// Modes 0..6; nullptr for any other index.
const ModeInfo* FindMode(int index);
// "No Mode Found" for an index outside 0..6.
std::string ModeAnalyticsName(int index);

// The drag race has no mode index; its identifier and keys.
constexpr const char* kRacingIdentifier = "Racing";
constexpr const char* kRaceLevelKey = "Mode3Level";
constexpr const char* kRaceProgressKey = "UnlockLevels3";
constexpr int kRaceLevels = 10;
// The drag race's `playable` switch, and the index that stands for the race where a mode index is
// asked for (ModePlayable, the menu's coming-soon marks).
constexpr bool kRacingPlayable = false;
constexpr int kRaceEntry = -1;

// Whether the mode (0..6, or kRaceEntry) can be played; false for any other index.
bool ModePlayable(int index);

}  // namespace th
