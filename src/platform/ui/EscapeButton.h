#pragma once
// Marks the button that Escape (the phone's back key) presses: a panel's Back, a dialog's Close
// or OK, a pause panel's Resume. Of the marked buttons on screen (object active, marker
// enabled, an interactable Button on the same object) the one drawn last is pressed, so a
// dialog's goes before that of the panel under it.
#include "platform/engine/Registry.h"

namespace th {

class Button;

class EscapeButton : public Component {
public:
    // The marked button drawn last (canvases in draw order, each tree in hierarchy order), or
    // null when none is on screen.
    static Button* Topmost();
    // Presses it as a pointer would; the button pressed, or null.
    static Button* PressTopmost();

    static void Reflect(Fields<EscapeButton>&) {}
};

}  // namespace th
