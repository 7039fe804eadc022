#pragma once
// What the interface drawing needs to know about the pointer this frame.
#include "platform/engine/Math.h"

namespace th {

class Selectable;

struct UiFrameState {
    Vec2 screen;                    // screen size in points
    Vec2 mouse;                     // pointer position, points, y down
    bool mouseInside = false;       // the pointer is over the window
    Selectable* hovered = nullptr;  // the control UiPointer::Pick finds under the pointer
    Selectable* pressed = nullptr;  // the control the mouse is holding down
    float time = 0;                 // real seconds, for the blinking caret
};

}  // namespace th
