#pragma once
// The app-wide manager: carries the player's choice of mode, level and vehicle from the menu into
// the gameplay scene and from one level to the next, plus the ad counters. It lives on an object
// that survives scene loads; a newer instance replaces an older one.
#include <string>

#include "platform/engine/Registry.h"

namespace th {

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

    static void Reflect(Fields<GameManager>& f);
};

}  // namespace th
