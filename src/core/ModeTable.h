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

}  // namespace th
