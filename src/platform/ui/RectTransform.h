#pragma once
// Where a widget sits on screen, relative to the nearest RectTransform above it (or to the whole
// screen at the Canvas). All values are canvas units and y-down: an anchor or pivot of (0, 0) is
// the top-left corner, (1, 1) the bottom-right, and a positive anchoredPosition.y moves the
// widget down. The object's Transform plays no part in the layout.
//
// The anchors pick a reference rectangle inside the parent (anchorMin to anchorMax, each 0..1 of
// the parent's size); the widget's size is that rectangle's size plus sizeDelta, and its pivot
// point (0..1 of its own size) sits at the point `pivot` of the reference rectangle, moved by
// anchoredPosition. With both anchors at one point, sizeDelta is simply the size.
#include "platform/engine/Registry.h"
#include "platform/ui/Rect.h"

namespace th {

class RectTransform : public Component {
public:
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};

    // The widget's rectangle in screen pixels (y down) on a screen of that size, through the
    // parent RectTransforms up to the outermost Canvas and its scale. Objects in between
    // without a RectTransform are passed over. Outside any canvas the parent is the whole
    // screen at a scale of 1. The Canvas's own object covers the whole screen.
    Rect ScreenRect(Vec2 screenSize) const;
    bool Contains(Vec2 screenPoint, Vec2 screenSize) const {
        return ScreenRect(screenSize).Contains(screenPoint);
    }
    // This widget's rectangle inside a parent rectangle, both in the same units.
    Rect LayoutIn(const Rect& parent) const;

    static void Reflect(Fields<RectTransform>& f) {
        f.field("anchoredPosition", &RectTransform::anchoredPosition);
        f.field("sizeDelta", &RectTransform::sizeDelta);
        f.field("anchorMin", &RectTransform::anchorMin);
        f.field("anchorMax", &RectTransform::anchorMax);
        f.field("pivot", &RectTransform::pivot);
    }
};

}  // namespace th
