/*
 * Displays the city score without keeping a total of its own: CityHandler passes in the counts and
 * alerts. An alert fills in the pop-up first, then shows it and starts the timer that hides it.
 */
#include "city/GamePlayUIHandler.h"

#include "core/GameManager.h"
#include "core/ModeTable.h"
#include "platform/ui/RectTransform.h"

namespace th {

void GamePlayUIHandler::Start() {
    // Free drive returns early and leaves both objects as the scene set them.
    if (GameManager::Playing().mode == kModeFreeDrive) return;
    if (UICity) UICity->SetActive(true);
    if (SeatBelt) SeatBelt->SetActive(true);
}

void GamePlayUIHandler::UpdateChallanText(int count) {
    if (challanCounter) challanCounter->text = std::to_string(count);
}

void GamePlayUIHandler::UpdateBonus(int bonus) {
    if (bonusesText) bonusesText->text = std::to_string(bonus);
}

void GamePlayUIHandler::SetAlertProperties(CityHandler::AlertType alertType) {
    GameObject* popUp = alertPopUp.get();
    // Shown afresh, so the pop-up's own appearance runs again.
    if (popUp && popUp->activeSelf()) popUp->SetActive(false);
    if (CityHandler::IsScoredAlert(alertType)) {
        const bool bonus = CityHandler::IsBonusAlert(alertType);
        if (alertText) alertText->text = CityHandler::AlertText(alertType);
        if (alertAmount) {
            alertAmount->text = CityHandler::AlertAmount(alertType);
            alertAmount->color = bonus ? bonusColor : fineColor;
        }
        if (alertImage) alertImage->sprite = bonus ? bonusSprite : challanSprite;
        if (auto* rt = popUp ? popUp->GetComponent<RectTransform>() : nullptr)
            rt->anchoredPosition = bonus ? bonusAlertAt : fineAlertAt;
    }
    if (popUp) popUp->SetActive(true);
    // Timers are independent: with alerts at 0 s and 2 s, the first timer hides the pop-up at 3 s,
    // one second into the second alert.
    Invoke([this] { DeactivateAlertPopup(); }, 3.0f);
}

void GamePlayUIHandler::DeactivateAlertPopup() {
    if (alertPopUp) alertPopUp->SetActive(false);
}

}  // namespace th
