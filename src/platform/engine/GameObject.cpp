/*
 * Handles the identity, activation and teardown of scene objects. A change to an object's own flag
 * is pushed down its subtree as a cached flag, and then the engine is told. Creating components is
 * left to the engine.
 */
#include "platform/engine/GameObject.h"

#include <atomic>

#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"

namespace th {

namespace {
std::atomic<std::uint64_t> g_nextId{1};
}

Object::Object() : id_(g_nextId++) {}

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(this) {}

GameObject::~GameObject() {
    // Children first, then our components, so that nothing outlives what it hangs off.
    children_.clear();
    components_.clear();
}

void GameObject::RefreshActive() {
    Engine::NoteHierarchyChange();
    // Reads the parent's cached flag, so a parent must be updated before its children; the
    // recursion therefore runs top down.
    hierActive_ = activeSelf_ && (!parent_ || parent_->hierActive_);
    for (auto& c : children_)
        c->RefreshActive();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Taken before the refresh overwrites it, because OnActiveChanged is given the previous state.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    RefreshActive();
    if (scene_ && Engine::Exists()) Engine::Get().OnActiveChanged(*this, was);
}

Component* GameObject::AddComponent(const ComponentType& type) {
    return Engine::Get().AddComponent(*this, type);
}

Component* GameObject::GetComponentByTypeName(const std::string& typeName) const {
    for (auto& c : components_)
        if (!c->destroyPending() && c->typeName() == typeName) return c.get();
    return nullptr;
}

std::string GameObject::Path() const {
    if (!parent_) return name;
    return parent_->Path() + "/" + name;
}

}  // namespace th
