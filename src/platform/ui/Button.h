#pragma once
// A push button. Scene files bind persistent calls into onClick; game code adds run-time
// listeners (onClick.RemoveAllListeners drops those and keeps the bound calls).
#include "platform/ui/Selectable.h"

namespace th {

class Button : public Selectable {
public:
    Event<> onClick;
    // Runs before the onClick of any button that clicks (the interface's click sound).
    static Event<> anyClicked;

    // What a pointer press does. Returns false and does nothing when the object is inactive in
    // the hierarchy or the button is not interactable; otherwise makes the button the current
    // selection, then invokes onClick (so listeners see it selected) and returns true.
    bool Click();
    // Click for scene bindings and the console ("call Button.Press").
    void Press() { Click(); }

    void OnPointerClick(const PointerEvent& /*e*/) override { Click(); }

    static void Reflect(Fields<Button>& f) {
        f.base<Selectable>();
        f.field("onClick", &Button::onClick);
        f.op("Press", &Button::Press);
    }
};

}  // namespace th
