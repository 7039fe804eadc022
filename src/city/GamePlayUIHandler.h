#pragma once
// The city driving display: fine count, bonus total, the seat-belt control and the alert
// pop-up naming each fine or bonus as CityHandler scores it. A pop-up is hidden 3 s after it was
// raised; a newer alert does not push back an earlier one's hide.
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
    Handle<Image> alertImage;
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
