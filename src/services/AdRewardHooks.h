#pragma once
// What a paid-out rewarded video changes outside the services, as slots that the owner of each
// target fills when it registers its types (the menu its two, the level scene its two, core the
// level skip). An empty slot skips its step, as a missing object would; a slot skips when its
// target is not in the scene.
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
};

}  // namespace th
