/*
 * Records a hold from pointer down until Release.
 */
#include "platform/ui/PointerHoldable.h"

namespace th {

void PointerHoldable::Release() {
    isHeld = false;
    dragDelta = {};
}

void PointerHoldable::OnPointerDown(const PointerEvent& e) {
    isHeld = true;
    pressPosition = e.pressPosition;
    dragDelta = {};
}

void PointerHoldable::OnDrag(const PointerEvent& e) {
    // Measured from the press point, not summed from deltas; drags after a release change nothing.
    if (isHeld) dragDelta = e.position - e.pressPosition;
}

}  // namespace th
