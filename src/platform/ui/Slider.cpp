/*
 * Every write to the value passes through Constrained, and pointer input reaches it as a fraction
 * of the widget's width, through SetNormalizedValue and SetValue, so dragging notifies listeners
 * like any other change.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace th {

float Slider::Constrained(float v) const {
    if (std::isnan(v)) v = std::isnan(value) ? minValue : value;
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Clamp(v, lo, hi);
    // Rounding can leave the range, hence the second clamp: with a maximum of 2.5, 2.5 rounds to 3
    // and returns to 2.5.
    if (wholeNumbers) v = Clamp(std::round(v), lo, hi);
    return v;
}

void Slider::SetValue(float v) {
    float next = Constrained(v);
    if (next == value) return;
    value = next;
    onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Constrained(v);
}

float Slider::normalizedValue() const {
    float span = maxValue - minValue;
    if (span == 0 || std::isnan(span)) return 0;
    // Reversed bounds work because both signs cancel: from 10 to 0, a value of 2.5 gives -7.5 /
    // -10 = 0.75.
    return Clamp01((value - minValue) / span);
}

void Slider::SetNormalizedValue(float t) {
    if (std::isnan(t)) return;
    SetValue(minValue + (maxValue - minValue) * Clamp01(t));
}

void Slider::SetFromPointer(const PointerEvent& e) {
    auto* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->ScreenRect(e.screenSize);
    if (r.width <= 0) return;
    SetNormalizedValue((e.position.x - r.x) / r.width);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Select();
    SetFromPointer(e);
}

void Slider::OnDrag(const PointerEvent& e) {
    SetFromPointer(e);
}

}  // namespace th
