/*
 * Tracks the selected object and tells its Selectables when that changes. Enabled systems sit in a
 * shared list whose last entry is current(); SetSelection goes to that system, or to the fallback
 * slot when the list is empty. Either way ChangeSelection swaps the handle and calls the hooks.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "platform/ui/Selectable.h"

namespace th {

namespace {

// Enabled EventSystems, oldest first; current() is the last.
std::vector<EventSystem*>& Enabled() {
    static std::vector<EventSystem*> list;
    return list;
}

Handle<GameObject>& Fallback() {
    static Handle<GameObject> selection;
    return selection;
}

void ChangeSelection(Handle<GameObject>& slot, GameObject* go) {
    GameObject* old = slot.get();
    if (old == go) return;
    // The slot changes before the hooks run, so a deselect hook already finds the new object in
    // it.
    slot.Reset(go);
    if (old)
        for (auto* s : old->GetComponents<Selectable>())
            s->OnDeselect();
    // A deselect hook may have moved the selection on; then the newer choice stands.
    if (go && slot.get() == go)
        for (auto* s : go->GetComponents<Selectable>())
            s->OnSelect();
}

}  // namespace

EventSystem::~EventSystem() {
    // Leaves no dangling pointer in the list, even if OnDisable did not run first.
    std::erase(Enabled(), this);
}

EventSystem* EventSystem::current() {
    auto& list = Enabled();
    return list.empty() ? nullptr : list.back();
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    ChangeSelection(selected_, go);
}

GameObject* EventSystem::Selection() {
    EventSystem* es = current();
    return es ? es->currentSelectedGameObject() : Fallback().get();
}

void EventSystem::SetSelection(GameObject* go) {
    if (EventSystem* es = current())
        es->SetSelectedGameObject(go);
    else
        ChangeSelection(Fallback(), go);
}

void EventSystem::OnEnable() {
    // Erasing first moves a system already listed to the back instead of listing it twice.
    std::erase(Enabled(), this);
    Enabled().push_back(this);
}

void EventSystem::OnDisable() {
    std::erase(Enabled(), this);
}

void EventSystem::Start() {
    if (!selected_ && firstSelectedGameObject) SetSelectedGameObject(firstSelectedGameObject.get());
}

}  // namespace th
