/*
 * Lights stars up to the one clicked and decides between opening the store page and offering the
 * back button. Closing by either route also clears the stars.
 */
#include "menu/RateUsHandler.h"

#include "menu/MenuServices.h"
#include "platform/device/Device.h"

namespace th {

void RateUsHandler::HideStars() {
    for (auto& s : StarsArray)
        if (s) s->SetActive(false);
}

void RateUsHandler::ClickedStarIndex(int index) {
    HideStars();
    // Indexes start at 0, so 3 is the fourth star.
    if (index >= 3) {
        RateUSDone();
        if (BackButton) BackButton->SetActive(false);
        if (RateUsButton) RateUsButton->SetActive(true);
    } else {
        if (BackButton) BackButton->SetActive(true);
        if (RateUsButton) RateUsButton->SetActive(false);
    }
    // Runs last because RateUSDone hides the stars too. Index 1 lights stars 0 and 1; a negative
    // index lights none, and one past the row stops at its end.
    for (int i = 0; i <= index && i < static_cast<int>(StarsArray.size()); ++i)
        if (auto& s = StarsArray[static_cast<size_t>(i)]) s->SetActive(true);
}

void RateUsHandler::RateUSDone() {
    Device::OpenURL(storeLinkPrefix + MenuServices::Get().AppIdentifier());
    gameObject()->SetActive(false);
    HideStars();
}

void RateUsHandler::Close() {
    gameObject()->SetActive(false);
    HideStars();
}

}  // namespace th
