#pragma once
// The shared reward event: one for the whole app run, referenced by the ad controller and by
// every listener. After a rewarded video pays out, the ad controller raises it with the
// reward-information string ("Free_Coins", "Unlock_Tarvo_2", ...). Listeners add their handler
// when they are enabled and remove it when they are disabled:
//
//   void OnEnable() override { id_ = UserEarnedReward::Asset().GameEvent.AddListener(
//                                  [this](std::string r) { HandleUserEarnedEvent(r); }); }
//   void OnDisable() override { UserEarnedReward::Asset().GameEvent.RemoveListener(id_); }
#include <string>

#include "platform/engine/Event.h"

namespace th {

class UserEarnedReward {
public:
    static UserEarnedReward& Asset();

    Event<std::string> GameEvent;
    void InvokeEvent(const std::string& reward_info) const { GameEvent.Invoke(reward_info); }
};

}  // namespace th
