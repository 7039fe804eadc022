#pragma once
// A self-contained rate-us panel (on the panel object it hides): five stars; four or five open
// the game's store page at once and close the panel, one to three offer the back button.
#include <string>
#include <vector>

#include "platform/engine/Registry.h"

namespace th {

class RateUsHandler : public Component {
public:
    std::vector<Handle<GameObject>> StarsArray;  // in order
    Handle<GameObject> BackButton;
    Handle<GameObject> RateUsButton;
    // The store-page link up to the app's identifier, which the platform supplies.
    std::string storeLinkPrefix;

    void ClickedStarIndex(int index);
    void RateUSDone();
    void Close();

    static void Reflect(Fields<RateUsHandler>& f) {
        f.field("StarsArray", &RateUsHandler::StarsArray)
            .field("BackButton", &RateUsHandler::BackButton)
            .field("RateUsButton", &RateUsHandler::RateUsButton)
            .field("storeLinkPrefix", &RateUsHandler::storeLinkPrefix)
            .op("ClickedStarIndex", &RateUsHandler::ClickedStarIndex)
            .op("RateUSDone", &RateUsHandler::RateUSDone)
            .op("Close", &RateUsHandler::Close);
    }

private:
    void HideStars();
};

}  // namespace th
