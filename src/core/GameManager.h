#pragma once
// The app-wide manager: the one home of what is being played (mode, level and vehicle), carried
// from the menu into the gameplay scene and from one level to the next, plus the ad counters. It
// lives on an object that survives scene loads; a newer instance replaces an older one.
//
// The menu and the garage write the choice (ModeSelected, LevelSelected, CarSelected); the
// gameplay scene's controller takes it when the scene starts, and everything in the scene, the
// city intro and the result panel read it as GameManager::Playing(). The result panel's chaining
// writes the next level into the choice at once, while Playing() still names the level on screen
// until the next scene takes it.
//
//   const PlayChoice p = GameManager::Playing();   // p.mode, p.level (from 0), p.vehicle
#include <optional>
#include <string>

#include "platform/engine/Registry.h"

namespace th {

// What a gameplay scene plays: the mode index (ModeTable.h), the level within the mode counted
// from 0 (the menu's buttons and the stored level keys count from 1), and the vehicle (the
// garage's index).
struct PlayChoice {
    int mode = 0;
    int level = 0;
    int vehicle = 0;
    bool operator==(const PlayChoice&) const = default;
};

class GameManager : public Component {
public:
    static Handle<GameManager> instance;

    int ModeSelected = 0;      // mode index 0..6 (see ModeTable.h)
    int LevelSelected = 0;     // 0-based level index within the mode
    int CarSelected = 0;       // chosen vehicle; held in memory only
    int AdsCounter = 0;        // menu click counter for the interstitial cadence
    int AdsCounterPause = 0;   // pause counter; every second pause shows an interstitial
    bool skiplevel = false;    // set by the level-skip reward
    bool isKinematic = false;  // set when an off-road goal freezes the vehicle

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // One counted menu click of the interstitial cadence: the 4th and 8th clicks show an
    // interstitial, the 12th starts the cycle again.
    void CounterHandling();

    // Analytics name of the current mode ("Parking Mode", ... "No Mode Found").
    std::string Analytics() const;

    // The choice as it stands: what the next gameplay scene will play.
    PlayChoice Choice() const { return {ModeSelected, LevelSelected, CarSelected}; }
    // What is being played: the choice as the running gameplay scene took it, or the choice
    // itself while no scene has taken it (before the gameplay scene's start, in the menu).
    // Without a manager, mode 0, level 0, vehicle 0.
    static PlayChoice Playing();
    // Called by the gameplay scene's controller when the scene starts, and when it goes.
    void TakeChoice() { taken_ = Choice(); }
    void ReleaseChoice() { taken_.reset(); }

    static void Reflect(Fields<GameManager>& f);

private:
    std::optional<PlayChoice> taken_;
};

}  // namespace th
