/*
 * Forwards a component's requests to the running engine, which keeps the delayed calls and
 * routines and runs the callbacks. Engine::Get() asserts when there is no engine, so scheduling
 * needs one alive, while SetEnabled tests for it first and works without.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"

namespace th {

Transform& Component::transform() const {
    return go_->transform();
}

const std::string& Component::typeName() const {
    return type_->name;
}

void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // Outside a scene just the flag changes; Engine::Activate reads it when the object is
    // activated later.
    if (go_ && go_->scene() && Engine::Exists()) Engine::Get().OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && go_ && go_->activeInHierarchy() && !destroyPending();
}

void Component::Invoke(std::function<void()> fn, float delaySeconds) {
    Engine::Get().AddInvoke(*this, std::move(fn), delaySeconds, 0, false);
}

void Component::InvokeRepeating(std::function<void()> fn, float delaySeconds, float repeatSeconds) {
    Engine::Get().AddInvoke(*this, std::move(fn), delaySeconds, repeatSeconds, true);
}

bool Component::StartCoroutine(Routine routine) {
    return Engine::Get().AddRoutine(*this, std::move(routine)) != 0;
}

long Component::StartCoroutineWithId(Routine routine) {
    return Engine::Get().AddRoutine(*this, std::move(routine));
}

void Component::StopCoroutine(long id) {
    if (id != 0) Engine::Get().StopRoutine(*this, id);
}

void Component::StopAllCoroutines() {
    Engine::Get().StopRoutines(*this);
}

}  // namespace th
