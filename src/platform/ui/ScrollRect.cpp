/*
 * Turns wheel and drag input into a scroll fraction per axis, and that fraction into a place for
 * the content. Input only changes normalizedPosition; the content itself moves when LayoutContent
 * runs. Both directions use the overflow in screen pixels as the measure of a full scroll.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Canvas.h"

namespace th {

Vec2 ScrollRect::Clamped(Vec2 p) {
    auto c = [](float v) { return std::isnan(v) ? 0.0f : Clamp01(v); };
    return {c(p.x), c(p.y)};
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    Vec2 next = Clamped(p);
    if (horizontal) normalizedPosition.x = next.x;
    if (vertical) normalizedPosition.y = next.y;
}

Vec2 ScrollRect::Overflow(Vec2 screenSize) const {
    auto* viewport = gameObject()->GetComponent<RectTransform>();
    if (!content || !viewport) return {};
    Rect view = viewport->ScreenRect(screenSize);
    Rect now = content->ScreenRect(screenSize);
    return {horizontal ? std::max(0.0f, now.width - view.width) : 0.0f,
            vertical ? std::max(0.0f, now.height - view.height) : 0.0f};
}

void ScrollRect::MoveBy(Vec2 pixels, Vec2 screenSize) {
    Vec2 over = Overflow(screenSize);
    Vec2 p = Clamped(normalizedPosition);
    // Pixels become a fraction of the overflow: 50 pixels over an overflow of 200 add 0.25. An
    // axis with no overflow is skipped, which also avoids dividing by zero.
    if (over.x > 0 && std::isfinite(pixels.x)) p.x += pixels.x / over.x;
    if (over.y > 0 && std::isfinite(pixels.y)) p.y += pixels.y / over.y;
    SetNormalizedPosition(p);
}

void ScrollRect::OnScroll(Vec2 wheel, Vec2 screenSize) {
    Canvas* canvas = Canvas::RootOf(*gameObject());
    float step = (std::isfinite(scrollSensitivity) ? scrollSensitivity : 0) *
                 (canvas ? canvas->ScaleFor(screenSize) : 1);
    // Wheel y is negated because the position grows downwards: y = -1 with a step of 60 moves 60
    // pixels towards the end.
    Vec2 move{wheel.x * step, -wheel.y * step};
    // A view that only scrolls sideways takes the vertical wheel too: down moves on.
    if (horizontal && !vertical) move.x += -wheel.y * step;
    MoveBy(move, screenSize);
}

void ScrollRect::OnDrag(Vec2 delta, Vec2 screenSize) {
    MoveBy({-delta.x, -delta.y}, screenSize);
}

void ScrollRect::LayoutContent(Vec2 screenSize) {
    RectTransform* c = content.get();
    auto* viewport = gameObject()->GetComponent<RectTransform>();
    if (!c || !viewport) return;
    Canvas* canvas = Canvas::RootOf(*gameObject());
    float scale = canvas ? canvas->ScaleFor(screenSize) : 1;
    Rect view = viewport->ScreenRect(screenSize);
    Rect now = c->ScreenRect(screenSize);
    Vec2 pos = Clamped(normalizedPosition);
    // The content's top-left corner goes left/up of the viewport's by the overflow times the
    // position; the shift in pixels becomes a shift of anchoredPosition in canvas units.
    if (horizontal) {
        float overflow = std::max(0.0f, now.width - view.width);
        float want = view.x - overflow * pos.x;
        // Only the difference from the current place is added, so the anchors need no special
        // handling. With view.x 100, overflow 200 and position 0.25, want is 50; content now at
        // 100 and scale 2 shifts by -25.
        c->anchoredPosition.x += (want - now.x) / scale;
    }
    if (vertical) {
        float overflow = std::max(0.0f, now.height - view.height);
        float want = view.y - overflow * pos.y;
        c->anchoredPosition.y += (want - now.y) / scale;
    }
}

}  // namespace th
