#pragma once
// The player's driving input for the running engine, process-wide: keyboard-style axes (set by
// the window layer), the on-screen touch controls (set by MobileController while they show) and
// a held drive command (set by the script console's `drive` command). A command is held until
// changed. The axes win while any of them is non-zero, then the touch controls while any of
// theirs is, then the command.
namespace th {

class DriveInput {
public:
    // throttle -1..1 (negative brakes, then reverses), steer -1..1 (positive right).
    static void SetDrive(float throttle, float steer, bool handbrake = false);
    // The window layer's axes, each frame.
    static void SetAxes(float vertical, float horizontal, bool handbrake);
    // The touch controls' input, each frame while they show; ClearTouch when they go.
    static void SetTouch(float throttle, float steer, bool handbrake);
    static void ClearTouch() { SetTouch(0, 0, false); }
    static void Reset();

    static float throttle();
    static float steer();
    static bool handbrake();
};

}  // namespace th
