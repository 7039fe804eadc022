/*
 * Keeps the axes and the held command side by side in one shared state and chooses between them on
 * each read. A command therefore survives while the axes are in use and applies again once they
 * return to rest.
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
};
State g_input;

// The axes win as a group: with horizontal at 0.5 and vertical at 0, throttle() gives 0 even if
// the command holds 1.
bool AxesActive() {
    return g_input.vertical != 0 || g_input.horizontal != 0 || g_input.axisHandbrake;
}
}  // namespace

void DriveInput::SetDrive(float throttle, float steer, bool handbrake) {
    g_input.throttle = Clamp(throttle, -1, 1);
    g_input.steer = Clamp(steer, -1, 1);
    g_input.handbrake = handbrake;
}

void DriveInput::SetAxes(float vertical, float horizontal, bool handbrake) {
    g_input.vertical = Clamp(vertical, -1, 1);
    g_input.horizontal = Clamp(horizontal, -1, 1);
    g_input.axisHandbrake = handbrake;
}

void DriveInput::Reset() {
    g_input = State{};
}

float DriveInput::throttle() {
    return AxesActive() ? g_input.vertical : g_input.throttle;
}

float DriveInput::steer() {
    return AxesActive() ? g_input.horizontal : g_input.steer;
}

bool DriveInput::handbrake() {
    return AxesActive() ? g_input.axisHandbrake : g_input.handbrake;
}

}  // namespace th
