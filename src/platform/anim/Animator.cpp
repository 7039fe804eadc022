#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/engine/Time.h"

namespace th {

void Animator::StartClip(size_t k) {
    playing_ = static_cast<int>(k);
    elapsed_ = 0;
    fromPos_ = transform().localPosition;
    fromRot_ = transform().localRotation;
}

void Animator::SetTrigger(std::string name) {
    for (size_t k = 0; k < clips.size(); ++k)
        if (clips[k].trigger == name) return StartClip(k);
}

void Animator::SetBool(const std::string& name, bool value) {
    auto it = std::find_if(parameters.begin(), parameters.end(),
                           [&](const AnimParameter& b) { return b.name == name; });
    if (it == parameters.end())
        parameters.push_back({name, value});
    else
        it->value = value;
}

bool Animator::GetBool(const std::string& name) const {
    for (auto& b : parameters)
        if (b.name == name) return b.value;
    return false;
}

void Animator::Play(std::string stateName) {
    if (stateName == currentState) return;
    currentState = stateName;
    SetTrigger(std::move(stateName));
}

void Animator::Update() {
    if (playing_ < 0) return;
    AnimClip& c = clips[static_cast<size_t>(playing_)];
    elapsed_ += Time::deltaTime();
    float t = c.duration > 0 ? Clamp01(elapsed_ / c.duration) : 1.0f;
    transform().localPosition = fromPos_ + c.moveBy * t;
    transform().localRotation = fromRot_ * Quat::Euler(c.rotateBy * t);
    transform().Touch();
    if (t >= 1.0f) {
        playing_ = -1;
        c.onEnd.Invoke();
    }
}

void RegisterAnimTypes() {
    Registry::Get().Add<Animator>("Animator");
}

}  // namespace th
