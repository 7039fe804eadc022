#pragma once
// An on-screen pedal for touch controls: while `pressed`, the player's car takes `value` as its
// throttle (1 the accelerator, -1 the brake) instead of the keyboard or console input.
#include "platform/engine/Registry.h"

namespace th {

class ThrottleButton : public Component {
public:
    bool pressed = false;
    float value = 1.0f;

    void Press() { pressed = true; }
    void Release() { pressed = false; }

    // True when an active button is pressed; *throttle gets the sum of the pressed ones.
    static bool AnyPressed(float* throttle);

    ~ThrottleButton() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Fields<ThrottleButton>& f) {
        f.field("pressed", &ThrottleButton::pressed)
            .field("value", &ThrottleButton::value)
            .op("Press", &ThrottleButton::Press)
            .op("Release", &ThrottleButton::Release);
    }
};

}  // namespace th
