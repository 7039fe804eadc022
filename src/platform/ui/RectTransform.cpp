/*
 * Turns anchors, pivot and offsets into a screen rectangle. ScreenRect gathers the RectTransforms
 * below the outermost canvas, then runs LayoutIn from the top down, each result serving as the
 * next one's parent.
 */
#include "platform/ui/RectTransform.h"

#include <vector>

#include "platform/ui/Canvas.h"

namespace th {

Rect RectTransform::LayoutIn(const Rect& p) const {
    Vec2 lo{p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height};
    Vec2 hi{p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height};
    Vec2 size = hi - lo + sizeDelta;
    // In a parent 200 wide at x 0, with anchors and pivot at 0.5, sizeDelta 100 and an offset of
    // 10, at.x is 110 and the left edge 60.
    Vec2 at{lo.x + (hi.x - lo.x) * pivot.x + anchoredPosition.x,
            lo.y + (hi.y - lo.y) * pivot.y + anchoredPosition.y};
    return {at.x - pivot.x * size.x, at.y - pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::ScreenRect(Vec2 screenSize) const {
    const GameObject* self = gameObject();
    Canvas* canvas = self ? Canvas::RootOf(*self) : nullptr;
    const GameObject* top = canvas ? canvas->gameObject() : nullptr;
    float scale = canvas ? canvas->ScaleFor(screenSize) : 1;

    // Our RectTransform and those above us, nearest first, stopping at the canvas object.
    std::vector<const RectTransform*> chain;
    for (const GameObject* g = self; g && g != top; g = g->parent())
        if (auto* rt = g->GetComponent<RectTransform>()) chain.push_back(rt);

    // The layout runs in canvas units, so the scale is applied just once, at the end.
    Rect r{0, 0, screenSize.x / scale, screenSize.y / scale};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        r = (*it)->LayoutIn(r);
    return {r.x * scale, r.y * scale, r.width * scale, r.height * scale};
}

}  // namespace th
