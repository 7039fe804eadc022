#pragma once
// A control used by holding it down rather than clicking it: the on-screen pedals and the
// steering wheel. While a pointer that went down on it stays down, isHeld is true and dragDelta
// is how far that pointer has moved since it went down (screen pixels, y down), even once it
// has left the control. Releasing the pointer, disabling the control or the control turning
// non-interactable (a CanvasGroup above it, say) lets go: isHeld false, dragDelta zero. With
// releaseOffControl on (a pedal or a button), a pointer that slides off the control lets go too,
// and sliding back on does not press it again.
#include "platform/ui/Selectable.h"

namespace th {

class PointerHoldable : public Selectable {
public:
    bool isHeld = false;
    bool releaseOffControl = false;
    Vec2 dragDelta;
    Vec2 pressPosition;  // where the holding pointer went down
    Vec2 screenSize;     // the screen those positions belong to
    int pressCount = 0;  // presses so far: a tap within one frame still shows

    virtual void Release();
    // Where the holding pointer is now (screen pixels).
    Vec2 pointerPosition() const { return pressPosition + dragDelta; }

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& /*e*/) override { Release(); }
    void OnDisable() override { Release(); }
    void Update() override {
        if (isHeld && !IsInteractable()) Release();
    }

    static void Reflect(Fields<PointerHoldable>& f) {
        f.base<Selectable>();
        f.field("isHeld", &PointerHoldable::isHeld);
        f.field("releaseOffControl", &PointerHoldable::releaseOffControl);
        f.field("dragDelta", &PointerHoldable::dragDelta);
        f.field("pressPosition", &PointerHoldable::pressPosition);
        f.field("pressCount", &PointerHoldable::pressCount);
    }
};

}  // namespace th
