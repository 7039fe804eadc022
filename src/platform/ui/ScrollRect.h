#pragma once
// A scrolling view: `content` moves inside this widget's rectangle (the viewport).
// normalizedPosition is the scroll position per axis, 0..1, y-down like the rest of the
// interface: (0, 0) shows the content's top-left corner, (1, 1) its bottom-right. It is
// clamped by SetNormalizedPosition and, when written straight into the field, at Awake and every
// LateUpdate (NaN counts as 0).
#include "platform/ui/RectTransform.h"

namespace th {

class ScrollRect : public Component {
public:
    Handle<RectTransform> content;
    bool horizontal = true;
    bool vertical = true;
    Vec2 normalizedPosition;

    // Clamps to 0..1; an axis that does not scroll keeps its position.
    void SetNormalizedPosition(Vec2 p);
    // Moves `content` (through its anchoredPosition) so that the normalized position shows, on
    // the axes that scroll. Content no larger than the viewport stays at the viewport's start.
    void LayoutContent(Vec2 screenSize);

    void Awake() override { normalizedPosition = Clamped(normalizedPosition); }
    void LateUpdate() override { normalizedPosition = Clamped(normalizedPosition); }

    static void Reflect(Fields<ScrollRect>& f) {
        f.field("content", &ScrollRect::content);
        f.field("horizontal", &ScrollRect::horizontal);
        f.field("vertical", &ScrollRect::vertical);
        f.field("normalizedPosition", &ScrollRect::normalizedPosition);
    }

private:
    static Vec2 Clamped(Vec2 p);
};

}  // namespace th
