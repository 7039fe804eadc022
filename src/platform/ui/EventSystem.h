#pragma once
// The current selection: the control that has keyboard focus or was pressed last.
//
// current() is the most recently enabled EventSystem that is still enabled, or null. Each
// EventSystem keeps its own selection. The selection is held by handle, so it reads null once
// the selected object has been destroyed (at the end of the frame it was destroyed in).
//
// Game code goes through Selection() / SetSelection(): they use current() when there is one,
// and otherwise a process-wide fallback selection, so that Button::Click and the other controls
// work in scenes without an EventSystem object. The fallback is a handle too, so it never keeps
// an object from an earlier engine or scene alive.
#include "platform/engine/Registry.h"

namespace th {

class EventSystem : public Component {
public:
    // Selected at Start when nothing is selected yet.
    Handle<GameObject> firstSelectedGameObject;

    ~EventSystem() override;

    static EventSystem* current();
    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Changes this EventSystem's selection: the old selection's Selectables get OnDeselect, the
    // new one's OnSelect. Selecting what is already selected does nothing.
    void SetSelectedGameObject(GameObject* go);

    static GameObject* Selection();
    static void SetSelection(GameObject* go);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    static void Reflect(Fields<EventSystem>& f) {
        f.field("firstSelectedGameObject", &EventSystem::firstSelectedGameObject);
    }

private:
    Handle<GameObject> selected_;
};

}  // namespace th
