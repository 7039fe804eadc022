#pragma once
// The ad network's part of the window, drawn over every canvas: the visible banners in their
// corners (320 x 50 and 300 x 250 dp, scaled like an expanding 1920 x 1080
// canvas, see Canvas::kExpand) marked "TEST AD", and a
// full-screen advert as an opaque dark cover with its title, its countdown, a "Watch to the end"
// button and, once it may be closed, an "X" in the top-right corner. While a full-screen advert
// is up every press belongs to it, so nothing of the game underneath can be clicked.
#include <vector>

#include "platform/ads/AdPresenter.h"
#include "platform/ui/Rect.h"

struct ImDrawList;

namespace th {

class FontSet;

class AdOverlay {
public:
    // Where everything goes on a screen of `screen` points, for drawing and for hit tests alike.
    struct Layout {
        float scale = 1;
        bool fullScreen = false;
        Rect watch;                 // empty when the advert has already run to its end
        Rect close;                 // empty while the advert has no close control
        std::vector<Rect> banners;  // in visibleBanners() order
    };
    static Layout LayoutFor(const std::optional<FullScreenAdView>& screen,
                            const std::vector<BannerAdView>& banners, Vec2 screenSize);

    // The opaque colour of the cover under a full-screen advert.
    static constexpr unsigned char kCoverRgb[3] = {16, 20, 26};

    static void Draw(ImDrawList* list, const FontSet& fonts, const AdPresenter& ads, Vec2 screen);
    // A press at `p`. True when an advert took it: always while a full-screen advert is up (its
    // buttons act, anywhere else counts as a click on the advert), and on a banner.
    static bool Press(AdPresenter& ads, Vec2 p, Vec2 screen);
    // True while a full-screen advert covers the game.
    static bool Covering(const AdPresenter& ads) { return ads.fullScreenAd().has_value(); }
};

}  // namespace th
