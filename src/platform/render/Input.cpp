/*
 * Keeps keyboard, gamepad, accelerometer and pause state in one shared State, written by the Set
 * calls and read by the queries. Events are stored as the number of the frame they happened in,
 * and a query compares that stamp with the current frame. NewFrame therefore ends every "this
 * frame" answer by raising the counter, while held keys stay down. Feed a frame's events after
 * NewFrame and before the code that queries them.
 */
#include "platform/render/Input.h"

#include <array>
#include <cmath>
#include <set>

#include "platform/engine/Log.h"
#include "platform/engine/Math.h"

namespace th {

namespace {

constexpr int kKeys = static_cast<int>(Key::Count);
constexpr int kButtons = static_cast<int>(GamepadButton::Count);
constexpr int kAxes = static_cast<int>(GamepadAxis::Count);

struct State {
    // Starts at 1 while the stamps start at 0, so nothing seems to have just happened before the
    // first event.
    long frame = 1;
    std::array<bool, kKeys> down{};
    std::array<long, kKeys> downFrame{};
    std::array<long, kKeys> upFrame{};
    std::array<bool, kButtons> buttons{};
    std::array<float, kAxes> axes{};
    bool pad = false;
    long pauseFrame = 0;
    Key keyPressed = Key::Unknown;
    long keyPressedFrame = 0;
    GamepadButton buttonPressed = GamepadButton::Count;
    long buttonPressedFrame = 0;
    DriveBindings bindings = DriveBindings::Defaults();
    bool accelerometer = false, touchScreen = false;
    Vec3 reading;
    long readingFrame = 0;
    std::set<std::string> unknownAxes;
};

State& S() {
    // Built on first use, so it is ready whatever the order of static initialisation.
    static State s;
    return s;
}

int Index(Key k) {
    int i = static_cast<int>(k);
    // Value 0 and anything outside the enum give -1, which callers treat as a key that is never
    // down.
    return i > 0 && i < kKeys ? i : -1;
}

float Dead(float v) {
    if (!std::isfinite(v)) return 0;
    // Values past the dead zone are not rescaled, so the output jumps from 0 straight to the
    // zone's edge.
    return std::fabs(v) < Input::kDeadZone ? 0.0f : v;
}

float Pair(DriveAction negative, DriveAction positive) {
    const DriveBindings& b = S().bindings;
    // Opposite actions held together cancel to 0, and Axis then falls through to the gamepad.
    return (b.Held(positive) ? 1.0f : 0.0f) - (b.Held(negative) ? 1.0f : 0.0f);
}

}  // namespace

bool Input::GetKey(Key k) {
    int i = Index(k);
    return i >= 0 && S().down[i];
}

bool Input::GetKeyDown(Key k) {
    int i = Index(k);
    return i >= 0 && S().downFrame[i] == S().frame;
}

bool Input::GetKeyUp(Key k) {
    int i = Index(k);
    return i >= 0 && S().upFrame[i] == S().frame;
}

float Input::Axis(const std::string& name) {
    if (name == "Horizontal") {
        float k = Pair(DriveAction::SteerLeft, DriveAction::SteerRight);
        return k != 0 ? k : Clamp(Dead(GetAxis(GamepadAxis::LeftX)), -1, 1);
    }
    if (name == "Vertical") {
        float k = Pair(DriveAction::Brake, DriveAction::Throttle);
        if (k != 0) return k;
        // Pulling both triggers subtracts them: 0.9 right and 0.4 left give 0.5, if both are past
        // the dead zone. The stick counts only when the result is exactly 0.
        float t =
            Dead(GetAxis(GamepadAxis::RightTrigger)) - Dead(GetAxis(GamepadAxis::LeftTrigger));
        if (t != 0) return Clamp(t, -1, 1);
        // Sticks read y down, so the sign is turned to make pushing up positive.
        return Clamp(-Dead(GetAxis(GamepadAxis::LeftY)), -1, 1);
    }
    if (name == "Handbrake") return S().bindings.Held(DriveAction::Handbrake) ? 1.0f : 0.0f;
    // insert reports true only for a new name, so each unknown axis is logged once rather than
    // every frame.
    if (S().unknownAxes.insert(name).second) Log::Warning("Input: no axis named '" + name + "'");
    return 0;
}

bool Input::gamepadConnected() {
    return S().pad;
}

bool Input::GetButton(GamepadButton b) {
    int i = static_cast<int>(b);
    return i >= 0 && i < kButtons && S().buttons[i];
}

float Input::GetAxis(GamepadAxis a) {
    int i = static_cast<int>(a);
    return i >= 0 && i < kAxes ? S().axes[i] : 0.0f;
}

Key Input::keyPressedThisFrame() {
    // Only the latest press is kept: of two keys pressed in one frame, the second is returned.
    return S().keyPressedFrame == S().frame ? S().keyPressed : Key::Unknown;
}

GamepadButton Input::buttonPressedThisFrame() {
    return S().buttonPressedFrame == S().frame ? S().buttonPressed : GamepadButton::Count;
}

const DriveBindings& Input::bindings() {
    return S().bindings;
}

void Input::SetBindings(const DriveBindings& b) {
    S().bindings = b;
}

bool Input::hasAccelerometer() {
    return S().accelerometer;
}

bool Input::hasTouchScreen() {
    return S().touchScreen;
}

Vec3 Input::accelerometer() {
    return S().reading;
}

bool Input::accelerometerUpdated() {
    return S().readingFrame == S().frame;
}

void Input::SetAccelerometer(Vec3 reading) {
    S().reading = reading;
    S().readingFrame = S().frame;
}

void Input::SetHasAccelerometer(bool has) {
    S().accelerometer = has;
}

void Input::SetHasTouchScreen(bool has) {
    S().touchScreen = has;
}

bool Input::pauseRequested() {
    return S().pauseFrame == S().frame;
}

void Input::NewFrame() {
    ++S().frame;
}

void Input::SetKey(Key k, bool down) {
    int i = Index(k);
    if (i < 0) return;
    State& s = S();
    // Without this, a repeat would stamp downFrame again and GetKeyDown would report a new press.
    if (s.down[i] == down) return;  // key repeat
    // A key pressed and released within one frame answers true to both GetKeyDown and GetKeyUp,
    // though GetKey is already false.
    s.down[i] = down;
    (down ? s.downFrame[i] : s.upFrame[i]) = s.frame;
    if (down) {
        s.keyPressed = k;
        s.keyPressedFrame = s.frame;
    }
    if (down && k == Key::Escape) RequestPause();
}

void Input::SetButton(GamepadButton b, bool down) {
    int i = static_cast<int>(b);
    if (i < 0 || i >= kButtons) return;
    State& s = S();
    if (s.buttons[i] == down) return;
    s.buttons[i] = down;
    if (down) {
        s.buttonPressed = b;
        s.buttonPressedFrame = s.frame;
    }
    if (down && b == GamepadButton::Start) RequestPause();
}

void Input::SetAxis(GamepadAxis a, float value) {
    int i = static_cast<int>(a);
    if (i < 0 || i >= kAxes) return;
    bool trigger = a == GamepadAxis::LeftTrigger || a == GamepadAxis::RightTrigger;
    // Infinite or NaN readings become 0, and a trigger's negative values are cut to 0.
    S().axes[i] = std::isfinite(value) ? Clamp(value, trigger ? 0.0f : -1.0f, 1.0f) : 0.0f;
}

void Input::SetGamepadConnected(bool connected) {
    S().pad = connected;
    // Clears what was held, or a button down at the moment of unplugging would stay down.
    if (!connected) {
        S().buttons.fill(false);
        S().axes.fill(0);
    }
}

void Input::RequestPause() {
    S().pauseFrame = S().frame;
}

void Input::ReleaseAll() {
    // Keys go through SetKey so that GetKeyUp sees the release; buttons have no release stamp and
    // are simply cleared. Counting starts at 1 because Index rejects 0.
    for (int i = 1; i < kKeys; ++i)
        if (S().down[i]) SetKey(static_cast<Key>(i), false);
    S().buttons.fill(false);
    S().axes.fill(0);
}

void Input::Reset() {
    // Also restores the default bindings, returns the frame counter to 1 and forgets which axis
    // names were logged.
    S() = State{};
}

}  // namespace th
