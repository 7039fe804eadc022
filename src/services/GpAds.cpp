/*
 * Swaps medium rectangle and banner as the component is enabled and disabled; without an ad
 * controller, nothing happens.
 */
#include "services/GpAds.h"

#include "services/AdsController.h"

namespace th {

void GpAds::OnEnable() {
    if (AdsController* ads = AdsController::Instance.get()) {
        ads->ShowMediumRect();
        ads->HideBanner();
    }
}

void GpAds::OnDisable() {
    if (AdsController* ads = AdsController::Instance.get()) {
        ads->HideMediumRect();
        ads->ShowBanner();
    }
}

}  // namespace th
