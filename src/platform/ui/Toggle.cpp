/*
 * Stores the new state before notifying, so listeners that read isOn see it.
 */
#include "platform/ui/Toggle.h"

namespace th {

void Toggle::SetIsOn(bool on) {
    if (isOn == on) return;
    isOn = on;
    onValueChanged.Invoke(isOn);
}

void Toggle::OnPointerClick(const PointerEvent& /*e*/) {
    if (!IsInteractable()) return;
    Select();
    SetIsOn(!isOn);
}

}  // namespace th
