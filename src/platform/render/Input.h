#pragma once
// The player's controls this frame: keyboard and gamepad state, driving axes and the pause
// request. The window layer writes it at the start of every frame (before any Update); game code
// only reads it. Without a window everything reads as released, and tests set keys directly.
//
// Axes (unknown names read 0 and are logged once):
//   "Horizontal"  -1..1  steer: A / Left arrow -1, D / Right arrow +1, else the left stick
//   "Vertical"    -1..1  drive: W / Up +1, S / Down -1, else right trigger minus left trigger,
//                        else the left stick pushed up
//   "Handbrake"    0..1  Space, or the pad's South button
// Keys win over the pad when both are used. Stick values inside the dead zone read 0.
#include <string>

#include "platform/render/Gamepad.h"
#include "platform/render/Key.h"

namespace th {

class Input {
public:
    static bool GetKey(Key k);
    // Went down / up during this frame.
    static bool GetKeyDown(Key k);
    static bool GetKeyUp(Key k);
    static float Axis(const std::string& name);

    static bool gamepadConnected();
    static bool GetButton(GamepadButton b);
    static float GetAxis(GamepadAxis a);

    // True for the frame in which the player asked to pause: Escape, the pad's Start button,
    // or the window losing focus.
    static bool pauseRequested();

    // ---- written by the window layer (and by tests) ----
    // Starts a new frame: this frame's downs, ups and pause request are forgotten.
    static void NewFrame();
    static void SetKey(Key k, bool down);
    static void SetButton(GamepadButton b, bool down);
    static void SetAxis(GamepadAxis a, float value);
    static void SetGamepadConnected(bool connected);
    static void RequestPause();
    // Lets go of every key and button and centres the axes (focus lost, pad unplugged).
    static void ReleaseAll();
    // Back to the starting state, frame count included (tests).
    static void Reset();

    static constexpr float kDeadZone = 0.15f;
};

}  // namespace th
