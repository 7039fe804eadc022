/*
 * Stores three input sources side by side in one process-wide state, each setter overwriting just
 * its own source. The getters choose a source afresh on every read, so when the axes or touch
 * controls return to zero, the last drive command shows through again without being resent.
 */
#include "platform/vehicle/DriveInput.h"

#include "platform/engine/Math.h"

namespace th {

namespace {
struct State {
    float throttle = 0, steer = 0;
    bool handbrake = false;
    float vertical = 0, horizontal = 0;
    bool axisHandbrake = false;
    float touchThrottle = 0, touchSteer = 0;
    bool touchHandbrake = false;
};
State g_input;

bool AxesActive() {
    return g_input.vertical != 0 || g_input.horizontal != 0 || g_input.axisHandbrake;
}

bool TouchActive() {
    return g_input.touchThrottle != 0 || g_input.touchSteer != 0 || g_input.touchHandbrake;
}
}  // namespace

void DriveInput::SetDrive(float throttle, float steer, bool handbrake) {
    // Clamped on the way in, so the getters can return stored values unchecked.
    g_input.throttle = Clamp(throttle, -1, 1);
    g_input.steer = Clamp(steer, -1, 1);
    g_input.handbrake = handbrake;
}

void DriveInput::SetAxes(float vertical, float horizontal, bool handbrake) {
    g_input.vertical = Clamp(vertical, -1, 1);
    g_input.horizontal = Clamp(horizontal, -1, 1);
    g_input.axisHandbrake = handbrake;
}

void DriveInput::SetTouch(float throttle, float steer, bool handbrake) {
    g_input.touchThrottle = Clamp(throttle, -1, 1);
    g_input.touchSteer = Clamp(steer, -1, 1);
    g_input.touchHandbrake = handbrake;
}

void DriveInput::Reset() {
    g_input = State{};
}

// The winning source supplies all three values, with no mixing: with only the axis handbrake on,
// this returns vertical, 0, even if touchThrottle is 1.
float DriveInput::throttle() {
    if (AxesActive()) return g_input.vertical;
    return TouchActive() ? g_input.touchThrottle : g_input.throttle;
}

float DriveInput::steer() {
    if (AxesActive()) return g_input.horizontal;
    return TouchActive() ? g_input.touchSteer : g_input.steer;
}

bool DriveInput::handbrake() {
    if (AxesActive()) return g_input.axisHandbrake;
    return TouchActive() ? g_input.touchHandbrake : g_input.handbrake;
}

}  // namespace th
