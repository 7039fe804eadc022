#pragma once
// What the ad network has on screen, for the window to draw and click: at most one full-screen
// advert (a test advert with a countdown and a close control) and the visible banners in their
// corners. Headless runs reach the same operations through the console ("ads watch").
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdTypes.h"

namespace th {

struct FullScreenAdView {
    AdKind kind = AdKind::Interstitial;
    std::string adUnitId;
    float secondsLeft = 0;      // the countdown; 0 once the advert has run to its end
    bool canClose = false;      // the close control is shown
    bool rewardEarned = false;  // a rewarded advert has paid its reward
};

struct BannerAdView {
    AdKind kind = AdKind::Banner;  // Banner or MRec
    std::string adUnitId;
    AdPosition position = AdPosition::TopRight;
    int width = 0;  // density-independent pixels: 320 x 50 banner, 300 x 250 medium rectangle
    int height = 0;
};

class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    virtual std::optional<FullScreenAdView> fullScreenAd() const = 0;
    virtual std::vector<BannerAdView> visibleBanners() const = 0;
    // Runs the full-screen advert to its end at once (a rewarded advert pays its reward).
    virtual void WatchToEnd() = 0;
    // Presses the close control; false when there is no advert or no close control yet.
    // A rewarded advert closed before its end pays nothing.
    virtual bool Close() = 0;
    // A press on the full-screen advert itself, or on a visible banner of that kind.
    virtual void Click() = 0;
    virtual void ClickBanner(AdKind kind) = 0;
};

}  // namespace th
