#pragma once
// A scrolling view: `content` moves inside this widget's rectangle (the viewport).
// normalizedPosition is the scroll position per axis, 0..1, y-down like the rest of the
// interface: (0, 0) shows the content's top-left corner, (1, 1) its bottom-right. It is
// clamped by SetNormalizedPosition and, when written straight into the field, at Awake and every
// LateUpdate (NaN counts as 0).
//
// The pointer scrolls it (UiPointer): a wheel notch moves the content by scrollSensitivity
// canvas units (a view that scrolls only sideways takes the vertical wheel sideways), and a
// press anywhere in the view that moves further than a small threshold drags the content
// along with the pointer instead of pressing the control it went down on. Both stop at the ends.
//
// showScrollbar draws a thin bar along the view's bottom (sideways) or right (up and down)
// edge while the content overflows; a fadeColor with some alpha shades the edges that have more
// content beyond them.
#include "platform/ui/RectTransform.h"

namespace th {

class ScrollRect : public Component {
public:
    Handle<RectTransform> content;
    bool horizontal = true;
    bool vertical = true;
    Vec2 normalizedPosition;
    float scrollSensitivity = 60;  // canvas units per wheel notch
    bool showScrollbar = false;
    Color scrollbarColor{1, 1, 1, 0.6f};
    Color fadeColor{0, 0, 0, 0};

    // Clamps to 0..1; an axis that does not scroll keeps its position.
    void SetNormalizedPosition(Vec2 p);
    // Moves `content` (through its anchoredPosition) so that the normalized position shows, on
    // the axes that scroll. Content no larger than the viewport stays at the viewport's start.
    void LayoutContent(Vec2 screenSize);
    // How far the content reaches past the viewport on each axis that scrolls, in screen
    // pixels (0 where it fits or the axis does not scroll).
    Vec2 Overflow(Vec2 screenSize) const;
    // Wheel notches: y > 0 away from the player (towards the start), x > 0 to the right.
    void OnScroll(Vec2 wheel, Vec2 screenSize);
    // The pointer moved by `delta` pixels while dragging the view: the content follows it.
    void OnDrag(Vec2 delta, Vec2 screenSize);

    void Awake() override { normalizedPosition = Clamped(normalizedPosition); }
    void LateUpdate() override { normalizedPosition = Clamped(normalizedPosition); }

    static void Reflect(Fields<ScrollRect>& f) {
        f.field("content", &ScrollRect::content);
        f.field("horizontal", &ScrollRect::horizontal);
        f.field("vertical", &ScrollRect::vertical);
        f.field("normalizedPosition", &ScrollRect::normalizedPosition);
        f.field("scrollSensitivity", &ScrollRect::scrollSensitivity);
        f.field("showScrollbar", &ScrollRect::showScrollbar);
        f.field("scrollbarColor", &ScrollRect::scrollbarColor);
        f.field("fadeColor", &ScrollRect::fadeColor);
    }

private:
    static Vec2 Clamped(Vec2 p);
    // Moves the content by `pixels` (positive: towards the end) on each axis that overflows.
    void MoveBy(Vec2 pixels, Vec2 screenSize);
};

}  // namespace th
