#pragma once
// A value between minValue and maxValue, dragged along the widget's width (left is minValue).
//
// SetValue clamps to the range (rounding first when wholeNumbers is set) and notifies only
// when the value changes; SetValueWithoutNotify does the same silently. A value written
// straight into the field (scene file, console) is brought into range without notification at
// Awake and every LateUpdate. Bounds given the wrong way round are read as lower..upper.
#include "platform/ui/Selectable.h"

namespace th {

class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // Where the value sits in the range, 0..1 (0 for an empty range).
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void Awake() override { SetValueWithoutNotify(value); }
    void LateUpdate() override { SetValueWithoutNotify(value); }

    // Pressing or dragging selects the slider and sets the value from the pointer's x.
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

    static void Reflect(Fields<Slider>& f) {
        f.base<Selectable>();
        f.field("minValue", &Slider::minValue);
        f.field("maxValue", &Slider::maxValue);
        f.field("value", &Slider::value);
        f.field("wholeNumbers", &Slider::wholeNumbers);
        f.field("onValueChanged", &Slider::onValueChanged);
        f.op("SetValue", &Slider::SetValue);
        f.op("SetNormalizedValue", &Slider::SetNormalizedValue);
    }

private:
    // The value as it would be stored: in range, whole when asked; NaN keeps the current value.
    float Constrained(float v) const;
    void SetFromPointer(const PointerEvent& e);
};

}  // namespace th
