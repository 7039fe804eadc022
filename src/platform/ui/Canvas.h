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
    // How the scale follows the screen's shape:
    //   kMatchWidthOrHeight blends the width and height ratios by matchWidthOrHeight;
    //   kExpand takes the smaller ratio, so the whole reference layout fits on any screen and
    //     the spare room goes to the sides (a wide phone) or to the top and bottom (4:3);
    //   kShrink takes the larger ratio, so the reference layout covers the screen.
    static constexpr int kMatchWidthOrHeight = 0, kExpand = 1, kShrink = 2;
    int screenMatchMode = kMatchWidthOrHeight;
    // 0 scales with the width only, 1 with the height only, in between blends the two.
    float matchWidthOrHeight = 0.5f;

    // Pixels per canvas unit on a screen of that size, by screenMatchMode. In the blend the two
    // ratios to the reference resolution mix geometrically (so a screen twice as wide and half
    // as tall keeps a scale of 1 at the default 0.5). 1 for an empty screen or reference; an
    // unknown mode blends.
    float ScaleFor(Vec2 screen) const;
    // The screen's size in canvas units.
    Vec2 SizeFor(Vec2 screen) const;

    // The outermost Canvas on `go` or above it, or null. Nested canvases are laid out and drawn
    // as part of their outermost canvas.
    static Canvas* RootOf(const GameObject& go);
    // Enabled outermost canvases of objects active in the hierarchy, in draw order (first drawn
    // first): by sortingOrder, then in hierarchy order, the active scene before the persistent one.
    static std::vector<Canvas*> InDrawOrder();

    static void Reflect(Fields<Canvas>& f) {
        f.field("referenceResolution", &Canvas::referenceResolution);
        f.field("sortingOrder", &Canvas::sortingOrder);
        f.field("screenMatchMode", &Canvas::screenMatchMode);
        f.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    }
};

}  // namespace th
