#include "platform/ui/Button.h"

namespace th {

bool Button::Click() {
    if (!gameObject() || !gameObject()->activeInHierarchy() || !IsInteractable()) return false;
    Select();
    onClick.Invoke();
    return true;
}

}  // namespace th
