#pragma once
// Base of the controls the pointer and the selection reach: buttons, toggles, sliders,
// dropdowns, input fields and hold-to-use controls. Not registered on its own; the controls
// register its field and operation through f.base<Selectable>().
#include "platform/engine/Registry.h"
#include "platform/ui/PointerEvent.h"

namespace th {

class Selectable : public Component {
public:
    bool interactable = true;

    // False when this component is disabled, its object is inactive in the hierarchy, its own
    // interactable flag is off, or an enabled CanvasGroup on it or above it turns interaction off.
    bool IsInteractable() const;
    void SetInteractable(bool on) { interactable = on; }

    // Makes this object the current selection (see EventSystem).
    void Select();
    bool IsSelected() const;

    // Called by UiPointer. Down, drags and up go to the control the pointer went down on; click
    // follows up when the pointer is released over that same control while it is interactable.
    virtual void OnPointerDown(const PointerEvent& /*e*/) {}
    virtual void OnDrag(const PointerEvent& /*e*/) {}
    virtual void OnPointerUp(const PointerEvent& /*e*/) {}
    virtual void OnPointerClick(const PointerEvent& /*e*/) {}
    // Called by EventSystem when this object gains or loses the selection.
    virtual void OnSelect() {}
    virtual void OnDeselect() {}

    static void Reflect(Fields<Selectable>& f) {
        f.field("interactable", &Selectable::interactable);
        f.op("SetInteractable", &Selectable::SetInteractable);
        f.op("Select", &Selectable::Select);
    }
};

}  // namespace th
