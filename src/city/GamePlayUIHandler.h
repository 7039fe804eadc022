#pragma once
// The city driving display: fine count, bonus total, the seat-belt control and the alert
// pop-up naming each fine or bonus as CityHandler scores it, with what it cost or paid; a fine's
// pop-up stands under the fine counter, a bonus's under the bonus counter, both clear of the
// middle of the screen where the road and the goal are. A pop-up is hidden 3 s after it was
// raised; a newer alert does not push back an earlier one's hide. Free drive shows none of it.
#include <string>

#include "city/CityHandler.h"
#include "platform/engine/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace th {

class GamePlayUIHandler : public Component {
public:
    Handle<GameObject> UICity;
    Handle<GameObject> SeatBelt;
    Handle<Text> challanCounter;
    Handle<Text> bonusesText;
    Handle<GameObject> alertPopUp;
    Handle<Text> alertText;
    Handle<Text> alertAmount;  // "FINE -150", "BONUS +300"
    Handle<Image> alertImage;
    Vec2 fineAlertAt{-440, 310};  // the pop-up's anchored position for a fine
    Vec2 bonusAlertAt{440, 310};  // and for a bonus
    Color fineColor{1, 0.35f, 0.3f, 1};
    Color bonusColor{0.96f, 0.77f, 0.26f, 1};
    std::string challanSprite;  // sprite shown for a fine
    std::string bonusSprite;    // sprite shown for a bonus
    Handle<Image> leftIndicatorButton;
    Handle<Image> rightIndicatorButton;

    void Start() override;
    void UpdateChallanText(int count);
    void UpdateBonus(int bonus);
    void SetAlertProperties(CityHandler::AlertType alertType);
    void DeactivateAlertPopup();

    static void Reflect(Fields<GamePlayUIHandler>& f) {
        f.field("UICity", &GamePlayUIHandler::UICity)
            .field("SeatBelt", &GamePlayUIHandler::SeatBelt)
            .field("challanCounter", &GamePlayUIHandler::challanCounter)
            .field("bonusesText", &GamePlayUIHandler::bonusesText)
            .field("alertPopUp", &GamePlayUIHandler::alertPopUp)
            .field("alertText", &GamePlayUIHandler::alertText)
            .field("alertAmount", &GamePlayUIHandler::alertAmount)
            .field("fineAlertAt", &GamePlayUIHandler::fineAlertAt)
            .field("bonusAlertAt", &GamePlayUIHandler::bonusAlertAt)
            .field("fineColor", &GamePlayUIHandler::fineColor)
            .field("bonusColor", &GamePlayUIHandler::bonusColor)
            .field("alertImage", &GamePlayUIHandler::alertImage)
            .field("challanSprite", &GamePlayUIHandler::challanSprite)
            .field("bonusSprite", &GamePlayUIHandler::bonusSprite)
            .field("leftIndicatorButton", &GamePlayUIHandler::leftIndicatorButton)
            .field("rightIndicatorButton", &GamePlayUIHandler::rightIndicatorButton)
            .op("UpdateChallanText", &GamePlayUIHandler::UpdateChallanText)
            .op("UpdateBonus", &GamePlayUIHandler::UpdateBonus)
            .op("SetAlertProperties", &GamePlayUIHandler::SetAlertProperties)
            .op("DeactivateAlertPopup", &GamePlayUIHandler::DeactivateAlertPopup);
    }
};

}  // namespace th
