#pragma once
// An axis-aligned rectangle in screen pixels. The interface works y-down throughout: (0, 0) is
// the top-left corner of the screen, x grows to the right and y grows downwards, the way the
// window layer and its pointer positions count.
#include "platform/engine/Math.h"

namespace th {

struct Rect {
    float x = 0, y = 0;  // top-left corner
    float width = 0, height = 0;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Left and top edges are inside, right and bottom edges are not, so that two rectangles
    // sharing an edge never both contain a point on it.
    bool Contains(Vec2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
    bool operator==(const Rect&) const = default;
};

}  // namespace th
