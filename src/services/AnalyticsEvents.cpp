/*
 * Turns arguments into the texts of analytics events and only returns them; sending is a separate
 * step for the caller. The level events join a mode name or fixed prefix, a decimal index and a
 * fixed ending, while the two unlock events look up a whole sentence by an exact key. The lookup
 * tables are constant, so a result depends on nothing but the arguments.
 */
#include "services/AnalyticsEvents.h"

#include <map>

namespace th {

std::string AnalyticsEvents::LevelStarted(const std::string& modeName) {
    return modeName + "is Started";
}

std::string AnalyticsEvents::LevelCompleted(const std::string& modeName, int levelIndex) {
    return modeName + " Level " + std::to_string(levelIndex) + "is Completed";
}

std::string AnalyticsEvents::LevelFailed(const std::string& modeName, int levelIndex) {
    return modeName + " Level " + std::to_string(levelIndex) + " is Failed";
}

std::string AnalyticsEvents::LevelPaused(const std::string& modeName, int levelIndex) {
    return modeName + " Level " + std::to_string(levelIndex) + " is Paused";
}

std::string AnalyticsEvents::CityLevelCompleted(int levelIndex) {
    return "City Mode Level" + std::to_string(levelIndex) + "is Completed";
}

std::string AnalyticsEvents::ModeUnlocked(const std::string& modeWord) {
    // Built on the first call and kept for the run. Matching is exact, case included:
    // "OffroadMode" is found here, "OffRoad" is not.
    static const std::map<std::string, std::string> names = {
        {"OffroadMode", "User Unlocks Offroad Mode"},
        {"TrollyMode", "User Unlocks Trolly Mode"},
        {"TimeModeParking", "User Unlocks Time Mode"},
        {"UrbanModeParking", "User Unlocks Urban Mode"},
        {"CityDrivingSignals", "User Unlocks City Mode"},
    };
    auto it = names.find(modeWord);
    return it == names.end() ? "" : it->second;
}

std::string AnalyticsEvents::AllLevelsUnlocked(const std::string& modeIdentifier) {
    // The keys are not those of ModeUnlocked: "OffRoad" stands here where that table has
    // "OffroadMode", and "Parking" appears in this one alone.
    static const std::map<std::string, std::string> names = {
        {"Parking", "User Unlocks all Levels of Parking Mode"},
        {"OffRoad", "User Unlocks all Levels of OffRoad Mode"},
        {"TrollyMode", "User Unlocks all Levels of Trolly Mode"},
        {"TimeModeParking", "User Unlocks all Levels of Time Parking Mode"},
        {"UrbanModeParking", "User Unlocks all Levels of Urban Mode"},
        {"CityDrivingSignals", "User Unlocks all Levels of City Driving Mode"},
    };
    auto it = names.find(modeIdentifier);
    return it == names.end() ? "" : it->second;
}

}  // namespace th
