/*
 * Turns pointer hooks into a held flag and a drag offset that other code can read.
 */
#include "platform/ui/PointerHoldable.h"

#include "platform/ui/RectTransform.h"

namespace th {

void PointerHoldable::Release() {
    isHeld = false;
    dragDelta = {};
}

void PointerHoldable::OnPointerDown(const PointerEvent& e) {
    isHeld = true;
    ++pressCount;
    pressPosition = e.pressPosition;
    screenSize = e.screenSize;
    dragDelta = {};
}

void PointerHoldable::OnDrag(const PointerEvent& e) {
    if (!isHeld) return;
    if (releaseOffControl)
        if (auto* rt = gameObject()->GetComponent<RectTransform>();
            rt && !rt->Contains(e.position, e.screenSize)) {
            Release();
            return;
        }
    // Measured from the press point rather than summed: pressed at x 300 and now at 340 gives 40,
    // however many drags came between.
    dragDelta = e.position - e.pressPosition;
    screenSize = e.screenSize;
}

}  // namespace th
