/*
 * Keeps a process-wide list of the enabled throttle buttons, which AnyPressed scans to blend those
 * held into one throttle value.
 */
#include "platform/vehicle/ThrottleButton.h"

#include <algorithm>
#include <vector>

namespace th {

namespace {
std::vector<ThrottleButton*>& Active() {
    static std::vector<ThrottleButton*> list;
    return list;
}
}  // namespace

ThrottleButton::~ThrottleButton() {
    std::erase(Active(), this);
}

void ThrottleButton::OnEnable() {
    Active().push_back(this);
}

void ThrottleButton::OnDisable() {
    Release();
    std::erase(Active(), this);
}

bool ThrottleButton::AnyPressed(float* throttle) {
    bool any = false;
    float sum = 0;
    for (ThrottleButton* b : Active())
        if (b->pressed) {
            any = true;
            sum += b->value;
        }
    // Opposite pedals cancel: 1 and -1 held together give 0, yet the result is still true.
    if (throttle) *throttle = std::clamp(sum, -1.0f, 1.0f);
    return any;
}

}  // namespace th
