/*
 * Storage for the reward slots; each starts empty, and calling an empty std::function throws, so
 * callers test first.
 */
#include "services/AdRewardHooks.h"

namespace th {

std::function<void()> AdRewardHooks::HandleCarUnlockReward;
std::function<void()> AdRewardHooks::CoinsText;
std::function<void()> AdRewardHooks::HideDoubleRewardButton;
std::function<void()> AdRewardHooks::SetSkipLevel;
std::function<void()> AdRewardHooks::LevelsProgression;
std::function<void(int)> AdRewardHooks::PayCoins;

}  // namespace th
