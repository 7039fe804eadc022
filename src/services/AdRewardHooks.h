#pragma once
// What a paid-out rewarded video changes outside the services, as slots that the app's wiring
// (WireGame) fills: the menu's two, the level scene's two, and core's level skip and coin ledger.
// An empty slot skips its step, as a missing object would; a slot skips when its target is not
// in the scene.
//
//   AdRewardHooks::CoinsText = [] { if (auto* m = MenuHandler::Instance.get()) m->CoinsText(); };
#include <functional>

namespace th {

struct AdRewardHooks {
    static std::function<void()> HandleCarUnlockReward;   // MenuHandler: refresh the garage
    static std::function<void()> CoinsText;               // MenuHandler: redraw the coin texts
    static std::function<void()> HideDoubleRewardButton;  // UIManager: hide doublerewardbtn
    static std::function<void()> SetSkipLevel;            // GameManager: skiplevel = true
    static std::function<void()> LevelsProgression;       // UIManager: move on after the skip
    static std::function<void(int)> PayCoins;             // PlayerData: AddCoins, the ledger
};

}  // namespace th
