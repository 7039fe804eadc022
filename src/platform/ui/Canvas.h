#pragma once
// The root of an interface tree. Widgets below it lay out in canvas units against its reference
// resolution; ScaleFor turns canvas units into screen pixels for the actual screen size.
#include <vector>

#include "platform/engine/Registry.h"

namespace th {

class Canvas : public Component {
public:
    Vec2 referenceResolution{1920, 1080};
    int sortingOrder = 0;  // higher draws on top of lower
    // 0 scales with the width only, 1 with the height only, in between blends the two.
    float matchWidthOrHeight = 0.5f;

    // Pixels per canvas unit on a screen of that size: the width and height ratios to the
    // reference resolution, blended geometrically by matchWidthOrHeight (so a screen twice as
    // wide and half as tall keeps a scale of 1 at the default 0.5). 1 for an empty screen or
    // reference.
    float ScaleFor(Vec2 screen) const;

    // The outermost Canvas on `go` or above it, or null. Nested canvases are laid out and drawn
    // as part of their outermost canvas.
    static Canvas* RootOf(const GameObject& go);
    // Enabled outermost canvases of objects active in the hierarchy, in draw order (first drawn
    // first): by sortingOrder, then in hierarchy order, the active scene before the persistent one.
    static std::vector<Canvas*> InDrawOrder();

    static void Reflect(Fields<Canvas>& f) {
        f.field("referenceResolution", &Canvas::referenceResolution);
        f.field("sortingOrder", &Canvas::sortingOrder);
        f.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    }
};

}  // namespace th
