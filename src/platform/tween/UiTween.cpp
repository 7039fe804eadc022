/*
 * Slides a widget's anchoredPosition in a straight line to a target. MoveAnchored finds or adds
 * the component and calls Begin, which stores the move and builds the tweeny curve. Update then
 * adds up game time and hands the progress to Apply, which writes the position.
 */
#include "platform/tween/UiTween.h"

// tweeny's headers use the fixed-width integer types without including <cstdint>.
#include <tweeny/tweeny.h>
#include <cstdint>

#include "platform/engine/Time.h"

namespace th {

struct UiTween::Curve {
    tweeny::tween<float, float> tween;
};

// Defaulted here, after Curve is complete, because unique_ptr needs the full type to delete it.
UiTween::UiTween() = default;
UiTween::~UiTween() = default;

UiTween* UiTween::MoveAnchored(RectTransform& rt, Vec2 target, float seconds) {
    GameObject* go = rt.gameObject();
    if (!go) return nullptr;
    UiTween* t = go->GetComponent<UiTween>();
    if (!t) t = go->AddComponent<UiTween>();
    t->Begin(rt.anchoredPosition, target, seconds);
    return t;
}

void UiTween::Begin(Vec2 start, Vec2 target, float seconds) {
    from = start;
    to = target;
    duration = seconds;
    elapsed = 0;
    // Negated so that a NaN duration also ends up here.
    if (!(seconds > 0)) {
        running = false;
        if (auto* rt = gameObject()->GetComponent<RectTransform>()) rt->anchoredPosition = target;
        return;
    }
    // tweeny counts its duration in whole steps; milliseconds are fine enough for the interface.
    auto ms = static_cast<std::uint32_t>(seconds * 1000.0f + 0.5f);
    // A very short move rounds to no steps at all: 0.0004 s gives 0.9, cut to 0.
    if (ms == 0) ms = 1;
    curve_ = std::make_unique<Curve>(Curve{tweeny::from(start.x, start.y)
                                               .to(target.x, target.y)
                                               .during(ms)
                                               .via(tweeny::easing::linear)});
    running = true;
}

void UiTween::Apply(float progress) {
    auto* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt) return;
    // The end writes `to` itself, so the widget lands exactly on target whatever the curve's
    // rounding.
    if (progress >= 1 || !curve_) {
        rt->anchoredPosition = to;
        return;
    }
    auto v = curve_->tween.peek(progress);
    rt->anchoredPosition = {v[0], v[1]};
}

void UiTween::Update() {
    if (!running) return;
    elapsed += Time::deltaTime();
    float p = elapsed / duration;
    Apply(p);
    if (p >= 1) {
        running = false;
        curve_.reset();
    }
}

}  // namespace th
