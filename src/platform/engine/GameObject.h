#pragma once
// A scene object: a name, a tag, a layer, an active flag, a transform, components and children.
// Objects are owned by their parent (or their scene, for roots) and are created and destroyed
// through the Engine. Hold other objects through Handle<GameObject>, never raw pointers.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Transform.h"

namespace th {

class Component;
class Scene;
struct ComponentType;

class GameObject final : public Object {
public:
    explicit GameObject(std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return hierActive_; }
    // Activation changes run OnEnable / OnDisable (and a first Awake) at once.
    void SetActive(bool active);
    bool CompareTag(const std::string& t) const { return tag == t; }

    Scene* scene() const { return scene_; }
    GameObject* parent() const { return parent_; }
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }

    // Components, in the order they were added.
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    Component* AddComponent(const ComponentType& type);
    template <class T>
    T* AddComponent();
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Searches this object, then its descendants depth-first (active ones unless told otherwise).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Searches this object, then its ancestors.
    template <class T>
    T* GetComponentInParent() const;
    Component* GetComponentByTypeName(const std::string& typeName) const;

    // '/'-separated path from the scene root, e.g. "Canvas/Panels/Pause".
    std::string Path() const;

private:
    friend class Engine;
    friend class Transform;
    friend class Scene;
    friend class SceneLoader;
    template <class F>
    void ForEachInHierarchy(F&& f);

    Transform transform_;
    // Recomputes the cached hierarchy-active flag of this object and everything under it.
    void RefreshActive();

    bool activeSelf_ = true;
    bool hierActive_ = true;  // activeSelf_ of this object and of every ancestor
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
};

template <class F>
void GameObject::ForEachInHierarchy(F&& f) {
    f(*this);
    // Copy: a callback may change the children list.
    auto kids = children_;
    for (auto& c : kids)
        c->ForEachInHierarchy(f);
}

}  // namespace th

#include "platform/engine/Component.h"

namespace th {

template <class T>
T* GameObject::AddComponent() {
    return static_cast<T*>(AddComponent(ComponentTypeOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& c : children_)
        if (auto* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (auto* t : GetComponents<T>())
        out.push_back(t);
    for (auto& c : children_)
        for (auto* t : c->GetComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace th
