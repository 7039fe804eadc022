/*
 * Interaction depends on the control, its object and the surrounding groups together, while the
 * selection lives in EventSystem, not in the control.
 */
#include "platform/ui/Selectable.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"

namespace th {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && GroupsAllowInteraction(*gameObject());
}

void Selectable::Select() {
    if (gameObject()) EventSystem::SetSelection(gameObject());
}

bool Selectable::IsSelected() const {
    return gameObject() && EventSystem::Selection() == gameObject();
}

}  // namespace th
