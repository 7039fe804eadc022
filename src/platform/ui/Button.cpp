/*
 * Gates a click, then reacts in order: selection, the shared anyClicked, the button's own onClick.
 */
#include "platform/ui/Button.h"

namespace th {

Event<> Button::anyClicked;

bool Button::Click() {
    if (!gameObject() || !gameObject()->activeInHierarchy() || !IsInteractable()) return false;
    Select();
    anyClicked.Invoke();
    onClick.Invoke();
    return true;
}

}  // namespace th
