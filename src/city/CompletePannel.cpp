#include "city/CompletePannel.h"

#include "city/CityHandler.h"
#include "core/PlayerData.h"

namespace th {

void CompletePannel::OnEnable() {
    if (paid_) return;
    paid_ = true;
    CityHandler* city = CityHandler::Instance.get();
    int reward = CityHandler::Payout(city ? city->bonusCount : 0);
    if (rewardText) rewardText->text = std::to_string(reward);
    PlayerData::SetGameCoins(PlayerData::GameCoins() + reward);
    if (star1) star1->SetActive(true);
    if (reward >= 600) {
        if (star2) star2->SetActive(true);
        if (star3) star3->SetActive(true);
    } else if (reward == CityHandler::kBasePayout) {
        if (star2) star2->SetActive(true);
    }
}

}  // namespace th
