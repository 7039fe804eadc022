#pragma once
// Behaviour attached to a GameObject. The engine calls the virtual callbacks below; a component
// only receives them while it is enabled and its object is active in the hierarchy (Awake needs
// the object active; OnDestroy is called for every component that was awoken).
#include <functional>
#include <string>
#include <typeindex>

#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"

namespace th {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct ComponentType;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return go_; }
    Transform& transform() const;
    const ComponentType& type() const { return *type_; }
    const std::string& typeName() const;

    bool enabled() const { return enabled_; }
    // Enabling or disabling runs OnEnable / OnDisable at once when the object is active.
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const;

    // Callbacks, in the order the engine runs them within a frame: FixedUpdate and the contact
    // callbacks during fixed steps, Update, LateUpdate, OnGUI (the interface pass).
    //
    // A class whose LateUpdate only places what the player sees (a camera, a drawn wheel, a
    // marker on the screen) and changes nothing else declares `static constexpr bool kViewOnly =
    // true;`: frames that nothing shows (Engine::SetHeadless) leave that LateUpdate out.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnDestroy() {}

    // Delayed calls in game time. They keep running while the object is inactive and end only
    // with this component. Scheduling twice runs twice.
    void Invoke(std::function<void()> fn, float delaySeconds);
    void InvokeRepeating(std::function<void()> fn, float delaySeconds, float repeatSeconds);
    // Starts a routine; it runs at once up to its first wait. Returns false (and drops the
    // routine) when the object is inactive.
    bool StartCoroutine(Routine routine);
    // The same, returning an id for StopCoroutine (0 when it did not start).
    long StartCoroutineWithId(Routine routine);
    // Stops one routine of this component (a finished or unknown id is ignored).
    void StopCoroutine(long id);
    void StopAllCoroutines();

private:
    friend class Engine;
    friend class GameObject;
    friend class SceneLoader;
    GameObject* go_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not since
    int liveIndex_ = -1;         // slot in the engine's component list
};

// The registered type of a component class; asserts when the class was never registered.
const ComponentType& ComponentTypeOfIndex(std::type_index t);
template <class T>
const ComponentType& ComponentTypeOf() {
    return ComponentTypeOfIndex(std::type_index(typeid(T)));
}

}  // namespace th
