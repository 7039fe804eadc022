#include "city/CompletePannel.h"

#include "audio/VoiceDialogs.h"
#include "audio/_audioClips.h"
#include "city/CityHandler.h"
#include "core/PlayerData.h"

namespace th {

void CompletePannel::OnEnable() {
    // The panel is shared with the other modes, whose level controller pays for itself.
    CityHandler* city = CityHandler::Instance.get();
    if (paid_ || !city) return;
    paid_ = true;
    int reward = CityHandler::Payout(city->bonusCount);
    if (rewardText) rewardText->text = std::to_string(reward);
    PlayerData::AddCoins(reward);
    _audioClips::Play(_audioClips::kCoin);
    if (star1) star1->SetActive(true);
    if (reward >= 600) {
        if (star2) star2->SetActive(true);
        if (star3) star3->SetActive(true);
    } else if (reward == CityHandler::kBasePayout) {
        if (star2) star2->SetActive(true);
    }
    // The stars light together: the result stars' line once.
    VoiceDialogs::Play(VoiceDialogs::kStarLine);
}

}  // namespace th
