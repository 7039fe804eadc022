#include "platform/anim/Animator.h"

#include "platform/engine/Time.h"

namespace th {

void Animator::SetTrigger(std::string name) {
    for (size_t k = 0; k < clips.size(); ++k) {
        if (clips[k].trigger != name) continue;
        playing_ = static_cast<int>(k);
        elapsed_ = 0;
        fromPos_ = transform().localPosition;
        fromRot_ = transform().localRotation;
        return;
    }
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
