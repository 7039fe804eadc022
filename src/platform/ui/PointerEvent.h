#pragma once
// What UiPointer passes to a widget's pointer hooks. Positions are screen pixels, y down.
#include "platform/engine/Math.h"

namespace th {

struct PointerEvent {
    int pointerId = 0;   // 0 for the mouse; one id per finger on touch screens
    Vec2 position;       // where the pointer is now
    Vec2 pressPosition;  // where it went down
    Vec2 delta;          // movement since the previous event of this press
    Vec2 screenSize;     // the screen the positions belong to
};

}  // namespace th
