#pragma once
// An on-screen pedal: while `pressed`, the player's car takes `value` as its throttle (1 the
// accelerator, -1 the brake) instead of the keyboard or console input. A pointer or a finger
// presses it while held on it, and sliding off lets go; code may hold it too (Press, or setting
// `pressed`, as the race does once it runs).
#include "platform/ui/PointerHoldable.h"

namespace th {

class ThrottleButton : public PointerHoldable {
public:
    bool pressed = false;
    float value = 1.0f;

    ThrottleButton() { releaseOffControl = true; }
    ~ThrottleButton() override;

    void Press() { pressed = true; }
    void Release() override {
        PointerHoldable::Release();
        pressed = false;
    }

    // True when an active button is pressed; *throttle gets the sum of the pressed ones.
    static bool AnyPressed(float* throttle);

    void OnPointerDown(const PointerEvent& e) override {
        PointerHoldable::OnPointerDown(e);
        pressed = true;
    }
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Fields<ThrottleButton>& f) {
        f.base<PointerHoldable>();
        f.field("pressed", &ThrottleButton::pressed)
            .field("value", &ThrottleButton::value)
            .op("Press", &ThrottleButton::Press)
            .op("Release", &ThrottleButton::Release);
    }
};

}  // namespace th
