#pragma once
// What the ad network reports about one ad kind. Every callback passes the ad unit identifier
// first; listeners run on the engine's main loop. Banners and medium rectangles report only
// loaded, loadFailed, clicked and revenuePaid.
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/engine/Event.h"

namespace th {

struct AdCallbacks {
    Event<const std::string&, const AdInfo&> loaded;
    Event<const std::string&, const AdError&> loadFailed;
    Event<const std::string&, const AdError&, const AdInfo&> displayFailed;
    Event<const std::string&, const AdInfo&> displayed;
    Event<const std::string&, const AdInfo&> clicked;
    Event<const std::string&, const AdInfo&> hidden;
    Event<const std::string&, const AdReward&, const AdInfo&> rewardReceived;
    Event<const std::string&, const AdInfo&> revenuePaid;
};

}  // namespace th
