#pragma once
// The analytics event names of the game, built in one place so that every caller sends the
// same texts. The pieces are joined exactly as the reports expect them, missing spaces included:
// "Parking Modeis Started", "Parking Mode Level 0is Completed", "City Mode Level3is Completed".
// Level numbers are the 0-based in-memory level index, in decimal.
#include <string>

namespace th {

class AnalyticsEvents {
public:
    // `modeName` is the analytics name of the mode ("Parking Mode", ... "No Mode Found").
    static std::string LevelStarted(const std::string& modeName);
    static std::string LevelCompleted(const std::string& modeName, int levelIndex);
    static std::string LevelFailed(const std::string& modeName, int levelIndex);
    static std::string LevelPaused(const std::string& modeName, int levelIndex);
    static std::string CityLevelCompleted(int levelIndex);
    // By the mode word of an "UnlockMode_" reward ("OffroadMode", "TrollyMode",
    // "TimeModeParking", "UrbanModeParking", "CityDrivingSignals"); "" for any other word.
    static std::string ModeUnlocked(const std::string& modeWord);
    // By the stored mode identifier of an "UnlockLevels_" reward ("Parking", "OffRoad",
    // "TrollyMode", "TimeModeParking", "UrbanModeParking", "CityDrivingSignals"); "" otherwise.
    static std::string AllLevelsUnlocked(const std::string& modeIdentifier);
};

}  // namespace th
