#include "core/ModeTable.h"

#include <array>

namespace th {
namespace {
constexpr std::array<ModeInfo, 7> kModes{{
    {kModeParking, "Parking", "Parking Mode", "", "Mode1Level", "UnlockLevels1", 30, true},
    {kModeCity, "CityDrivingSignals", "City Mode", "CityModeDriving", "CityModeSelectedLevel",
     "UnlockLevelsCityMode", 10, false},
    {kModeOffRoad, "OffRoad", "Offroad Mode", "OffroadMode", "Mode2Level", "UnlockLevels2", 30,
     true},
    {kModeTrolly, "TrollyMode", "Trolly Mode", "TrollyMode", "TrollyModeLevel",
     "UnlockLevelsTrolly", 30, true},
    {kModeTimeParking, "TimeModeParking", "Time Mode", "TimeModeParking", "TimeModeParkingLevel",
     "UnlockLevelsTimeModeParking", 25, true},
    {kModeUrbanParking, "UrbanModeParking", "Urban Mode", "UrbanModeParking",
     "UrbanModeSelectedLevel", "ModeUrbanLevel", 30, true},
    {kModeFreeDrive, "", "Free Mode", "", "", "", 0, false},
}};
}  // namespace

const ModeInfo* FindMode(int index) {
    if (index < 0 || index >= static_cast<int>(kModes.size())) return nullptr;
    return &kModes[static_cast<size_t>(index)];
}

bool ModePlayable(int index) {
    if (index == kRaceEntry) return kRacingPlayable;
    const ModeInfo* m = FindMode(index);
    return m && m->playable;
}

std::string ModeAnalyticsName(int index) {
    const ModeInfo* m = FindMode(index);
    return m ? m->analyticsName : "No Mode Found";
}

}  // namespace th
