/*
 * Draws the visible banners and any full-screen advert, and routes presses to them. Draw and Press
 * each read the current adverts from the AdPresenter and pass them through LayoutFor, so the
 * rectangles drawn are also the ones hit-tested. This holds only if both are given the same screen
 * size. A button that does not apply keeps an empty rectangle, which Draw skips.
 */
#include "platform/render/AdOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "platform/render/FontSet.h"
#include "platform/ui/Canvas.h"

namespace th {

namespace {

// Sizes below are in dp, laid out on a 1920 x 1080 canvas.
constexpr float kTitlePx = 64, kCountdownPx = 44, kButtonPx = 44, kClosePx = 56, kBannerPx = 22;
constexpr float kWatchW = 560, kWatchH = 120, kCloseSide = 110, kMargin = 32;

const ImU32 kTextColor = IM_COL32(240, 240, 240, 255);
const ImU32 kWatchColor = IM_COL32(38, 132, 235, 255);
const ImU32 kCloseColor = IM_COL32(70, 74, 82, 255);
const ImU32 kBannerColor = IM_COL32(250, 240, 205, 255);
const ImU32 kBannerEdge = IM_COL32(120, 120, 112, 255);
const ImU32 kBannerInk = IM_COL32(60, 60, 56, 255);

// The scale of an expanding 1920 x 1080 canvas, so a banner keeps one size in the units of the
// menus laid out on such a canvas and the space they keep free for it fits it at every size.
float ScaleFor(Vec2 screen) {
    // Built once and kept between calls; only its scale calculation is used.
    static Canvas reference;
    reference.screenMatchMode = Canvas::kExpand;
    return reference.ScaleFor(screen);
}

// Where a banner of `size` goes at `pos`, `offset` points further in from its edge (so two
// banners in one corner stack rather than overlap).
Rect Place(AdPosition pos, Vec2 size, Vec2 screen, float offset) {
    // The offset moves top and centred banners down and bottom ones up. On a 1920 x 1080 screen, a
    // 320 x 50 banner at BottomRight with offset 50 lands at x 1600, y 980.
    float left = 0, centre = (screen.x - size.x) * 0.5f, right = screen.x - size.x;
    float top = offset, middle = (screen.y - size.y) * 0.5f + offset,
          bottom = screen.y - size.y - offset;
    switch (pos) {
        case AdPosition::TopLeft:
            return {left, top, size.x, size.y};
        case AdPosition::TopCenter:
            return {centre, top, size.x, size.y};
        case AdPosition::TopRight:
            return {right, top, size.x, size.y};
        case AdPosition::Centered:
            return {centre, middle, size.x, size.y};
        case AdPosition::BottomLeft:
            return {left, bottom, size.x, size.y};
        case AdPosition::BottomCenter:
            return {centre, bottom, size.x, size.y};
        case AdPosition::BottomRight:
            return {right, bottom, size.x, size.y};
    }
    // Reached only by a position not listed above, which is then treated as TopRight without
    // failing.
    return {right, top, size.x, size.y};
}

bool IsRewarded(AdKind kind) {
    return kind == AdKind::Rewarded || kind == AdKind::RewardedInterstitial;
}

std::string CountdownText(const FullScreenAdView& ad) {
    // Rounding up keeps the count at 1 until the time is really gone: 0.2 s left shows as 1, and a
    // negative remainder shows as finished.
    int seconds = static_cast<int>(std::ceil(std::max(0.0f, ad.secondsLeft)));
    if (IsRewarded(ad.kind)) {
        if (seconds > 0) return "Reward in " + std::to_string(seconds) + " s";
        return ad.rewardEarned ? "Reward earned" : "Video finished";
    }
    return seconds > 0 ? "Ad ends in " + std::to_string(seconds) + " s" : "Ad finished";
}

void Centred(ImDrawList* list, const FontSet& fonts, const std::string& text, Vec2 centre, float px,
             ImU32 color) {
    ImFont* font = fonts.For(px);
    if (!font || px < 1) return;
    // FLT_MAX and 0 switch off the width limit and wrapping, so the text is measured as a single
    // line.
    ImVec2 size = font->CalcTextSizeA(px, FLT_MAX, 0, text.c_str());
    // Whole-pixel positions keep the glyphs from being blurred between pixels.
    list->AddText(font, px,
                  {std::round(centre.x - size.x * 0.5f), std::round(centre.y - size.y * 0.5f)},
                  color, text.c_str());
}

ImVec2 Min(const Rect& r) {
    return {r.x, r.y};
}
ImVec2 Max(const Rect& r) {
    return {r.xMax(), r.yMax()};
}

}  // namespace

AdOverlay::Layout AdOverlay::LayoutFor(const std::optional<FullScreenAdView>& screen,
                                       const std::vector<BannerAdView>& banners, Vec2 screenSize) {
    Layout l;
    l.scale = ScaleFor(screenSize);
    float s = l.scale;
    // Height already taken by earlier banners at each position, in points.
    float stacked[7] = {};
    for (const BannerAdView& b : banners) {
        // Keeps the index inside the seven slots even for a position outside the enum.
        int slot = std::clamp(static_cast<int>(b.position), 0, 6);
        Vec2 size{static_cast<float>(b.width) * s, static_cast<float>(b.height) * s};
        l.banners.push_back(Place(b.position, size, screenSize, stacked[slot]));
        // At scale 1, two 50 dp banners in the same corner get offsets 0 and 50, so they touch
        // without overlapping.
        stacked[slot] += size.y;
    }
    if (screen) {
        l.fullScreen = true;
        if (screen->secondsLeft > 0)
            l.watch = {(screenSize.x - kWatchW * s) * 0.5f, screenSize.y * 0.62f, kWatchW * s,
                       kWatchH * s};
        // On a 1920-point-wide screen at scale 1 the left edge is 1920 - 142 = 1778, which leaves
        // the 32-point margin on the right.
        if (screen->canClose)
            l.close = {screenSize.x - (kMargin + kCloseSide) * s, kMargin * s, kCloseSide * s,
                       kCloseSide * s};
    }
    return l;
}

void AdOverlay::Draw(ImDrawList* list, const FontSet& fonts, const AdPresenter& ads, Vec2 screen) {
    std::optional<FullScreenAdView> ad = ads.fullScreenAd();
    std::vector<BannerAdView> banners = ads.visibleBanners();
    Layout l = LayoutFor(ad, banners, screen);
    float s = l.scale;
    for (const Rect& r : l.banners) {
        list->AddRectFilled(Min(r), Max(r), kBannerColor);
        // The edge never gets thinner than one pixel, so it stays visible on small screens.
        list->AddRect(Min(r), Max(r), kBannerEdge, 0, 0, std::max(1.0f, 2 * s));
        // Below half scale the label stops shrinking at 11 px to stay readable, even though the
        // banner itself goes on shrinking.
        Centred(list, fonts, "TEST AD", r.center(), kBannerPx * std::max(s, 0.5f), kBannerInk);
    }
    if (!ad) return;
    // Drawn after the banners, so the opaque cover hides them too.
    list->AddRectFilled({0, 0}, {screen.x, screen.y},
                        IM_COL32(kCoverRgb[0], kCoverRgb[1], kCoverRgb[2], 255));
    Centred(list, fonts, IsRewarded(ad->kind) ? "Rewarded video" : "Test advert",
            {screen.x * 0.5f, screen.y * 0.3f}, kTitlePx * s, kTextColor);
    Centred(list, fonts, CountdownText(*ad), {screen.x * 0.5f, screen.y * 0.3f + 90 * s},
            kCountdownPx * s, kTextColor);
    if (l.watch.width > 0) {
        list->AddRectFilled(Min(l.watch), Max(l.watch), kWatchColor, 12 * s);
        Centred(list, fonts, "Watch to the end", l.watch.center(), kButtonPx * s, kTextColor);
    }
    if (l.close.width > 0) {
        // A corner radius of half the width turns the square into a disc. The hit test still uses
        // the full square.
        list->AddRectFilled(Min(l.close), Max(l.close), kCloseColor, l.close.width * 0.5f);
        Centred(list, fonts, "X", l.close.center(), kClosePx * s, kTextColor);
    }
}

bool AdOverlay::Press(AdPresenter& ads, Vec2 p, Vec2 screen) {
    std::optional<FullScreenAdView> ad = ads.fullScreenAd();
    std::vector<BannerAdView> banners = ads.visibleBanners();
    Layout l = LayoutFor(ad, banners, screen);
    if (ad) {
        if (l.close.Contains(p))
            ads.Close();
        else if (l.watch.Contains(p))
            ads.WatchToEnd();
        else
            ads.Click();
        // Taken wherever it landed, so neither the banners under the cover nor the game can
        // receive it.
        return true;
    }
    // Later banners draw on top of earlier ones.
    for (size_t i = l.banners.size(); i-- > 0;)
        if (l.banners[i].Contains(p)) {
            // LayoutFor adds one rectangle per banner in the same order, so i picks the matching
            // entry in both lists.
            ads.ClickBanner(banners[i].kind);
            return true;
        }
    return false;
}

}  // namespace th
