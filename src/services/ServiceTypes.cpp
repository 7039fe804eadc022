/*
 * Adds the four service components to the shared registry, each under a text name equal to its
 * class name.
 */
#include "services/ServiceTypes.h"

#include "platform/engine/Registry.h"
#include "services/AdsController.h"
#include "services/AdsFrame.h"
#include "services/AnalyticsManager.h"
#include "services/GpAds.h"

namespace th {

void RegisterServiceTypes() {
    Registry& r = Registry::Get();
    r.Add<AdsController>("AdsController");
    r.Add<AnalyticsManager>("AnalyticsManager");
    r.Add<GpAds>("GpAds");
    r.Add<AdsFrame>("AdsFrame");
}

}  // namespace th
