#pragma once
// The player's controls this frame: keyboard and gamepad state, driving axes and the pause
// request. The window layer writes it at the start of every frame (before any Update); game code
// only reads it. Without a window everything reads as released, and tests set keys directly.
//
// Axes (unknown names read 0 and are logged once), through the driving bindings in force
// (DriveBindings; the defaults named here):
//   "Horizontal"  -1..1  steer: A / Left arrow / D-pad left -1, D / Right arrow / D-pad right
//                        +1, else the left stick
//   "Vertical"    -1..1  drive: W / Up / RB +1, S / Down / LB -1, else right trigger minus
//                        left trigger, else the left stick pushed up
//   "Handbrake"    0..1  Space, or the pad's South button
// Keys and bound buttons win over the sticks and triggers. Stick values inside the dead zone
// read 0.
//
// The window layer also reports the device's accelerometer (m/s², see TiltSteering) and whether
// the device has one and a touch screen.
#include <string>

#include "platform/engine/Math.h"
#include "platform/render/DriveBindings.h"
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

    // The key / pad button that went down this frame (the last one when several did), or
    // Key::Unknown / GamepadButton::Count: what a rebinding takes.
    static Key keyPressedThisFrame();
    static GamepadButton buttonPressedThisFrame();

    static const DriveBindings& bindings();
    static void SetBindings(const DriveBindings& b);

    static bool hasAccelerometer();
    static bool hasTouchScreen();
    static Vec3 accelerometer();
    // A reading came in during this frame.
    static bool accelerometerUpdated();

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
    static void SetAccelerometer(Vec3 reading);
    static void SetHasAccelerometer(bool has);
    static void SetHasTouchScreen(bool has);
    // Lets go of every key and button and centres the axes (focus lost, pad unplugged).
    static void ReleaseAll();
    // Back to the starting state, frame count included (tests).
    static void Reset();

    static constexpr float kDeadZone = 0.15f;
};

}  // namespace th
