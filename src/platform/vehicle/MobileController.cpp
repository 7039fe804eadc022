/*
 * Turns held on-screen controls into one throttle, steer and handbrake triple for DriveInput each
 * frame. Update first decides from the latest kind of input whether the controls show, then reads
 * the steering of the current scheme, eases it by speed and sends the result. The last input kind
 * and the tilt state are shared by the whole class, while the wheel and press count belong to each
 * instance. Every way of hiding the controls goes through LetGo, so no touch input stays behind.
 */
#include "platform/vehicle/MobileController.h"

#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/DriveInput.h"

namespace th {

namespace {

enum class LastInput { None, Pointer, KeysOrPad };

struct ClassState {
    LastInput last = LastInput::None;
    TiltSteering tilt;
};

ClassState& State() {
    static ClassState s;
    return s;
}

// An unset control counts as not held, so a layout may leave some out.
bool Held(const Handle<PointerHoldable>& h) {
    return h && h->isHeld;
}

void SetActive(const Handle<PointerHoldable>& h, bool on) {
    if (h && h->gameObject()->activeSelf() != on) h->gameObject()->SetActive(on);
}

}  // namespace

bool MobileController::alwaysShow = false;
float MobileController::tiltSensitivity = 1;
bool MobileController::touchScreen = false;

void MobileController::NoteKeysOrPad() {
    State().last = LastInput::KeysOrPad;
}

void MobileController::FeedTilt(Vec3 reading) {
    State().tilt.Feed(reading);
}

const TiltSteering& MobileController::tilt() {
    return State().tilt;
}

void MobileController::ResetClassSettings() {
    State() = ClassState{};
    alwaysShow = false;
    tiltSensitivity = 1;
    touchScreen = false;
}

void MobileController::Awake() {
    // Cleared first so a second run cannot list a control twice. The colour read here is the one
    // restored on release.
    tinted_.clear();
    for (const Handle<PointerHoldable>* h :
         {&throttle, &brake, &steerLeft, &steerRight, &handbrake, &wheel})
        if (*h)
            if (auto* img = (*h)->gameObject()->GetComponent<Image>())
                tinted_.push_back({*h, Handle<Image>(img), img->color});
}

void MobileController::OnEnable() {
    // Taking over the current count keeps presses made while disabled from looking new in the next
    // Update.
    if (drivingArea) areaPresses_ = drivingArea->pressCount;
    // The holding angle of the device is taken afresh whenever the controls come up.
    State().tilt.Calibrate();
}

void MobileController::OnDisable() {
    LetGo();
}

void MobileController::LetGo() {
    for (const Handle<PointerHoldable>* h :
         {&throttle, &brake, &steerLeft, &steerRight, &handbrake, &wheel})
        if (*h) (*h)->Release();
    // A fresh wheel drops its angle at once instead of turning back over several frames, so the
    // rim is straightened by hand as well.
    wheel_ = WheelSteering{};
    if (GameObject* rim = wheelRim.get()) rim->transform().SetLocalEulerAngles({0, 0, 0});
    wheelWasHeld_ = false;
    steerOutput = 0;
    wheelAngle = 0;
    DriveInput::ClearTouch();
}

void MobileController::Show(bool shown, int scheme) {
    SetActive(throttle, shown);
    SetActive(brake, shown);
    SetActive(handbrake, shown);
    SetActive(steerLeft, shown && scheme == 0);
    SetActive(steerRight, shown && scheme == 0);
    SetActive(wheel, shown && scheme == 2);
}

float MobileController::WheelSteer(const CarController* car, float dt) {
    // Set on every call because LetGo and the other schemes replace wheel_ with a fresh one. With
    // no car, the lock is 35 * 4 = 140 degrees at the default ratio.
    wheel_.lock = (car ? car->steerAngle : 35.0f) * wheelRatio;
    wheel_.returnSpeed = wheelReturnSpeed;
    bool held = Held(wheel);
    if (held) {
        auto* rt = wheel->gameObject()->GetComponent<RectTransform>();
        Rect r = rt ? rt->ScreenRect(wheel->screenSize) : Rect{};
        Vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        // The first held frame grabs and later ones drag, so wheelWasHeld_ must be updated only
        // after this choice.
        if (!wheelWasHeld_)
            wheel_.Grab(centre, wheel->pointerPosition());
        else
            wheel_.Drag(centre, wheel->pointerPosition());
    } else {
        wheel_.Release();
        wheel_.Update(dt);
    }
    wheelWasHeld_ = held;
    if (GameObject* rim = wheelRim.get())
        rim->transform().SetLocalEulerAngles({0, 0, wheel_.angle()});
    return wheel_.steer();
}

void MobileController::Update() {
    scheme = CarController::controlType;
    // An unknown control type falls back to the buttons.
    if (scheme < 0 || scheme > 2) scheme = 0;
    ClassState& cs = State();
    // A tap on the driving area may go down and up within one frame: count presses.
    bool pressed = drivingArea && drivingArea->pressCount != areaPresses_;
    if (drivingArea) areaPresses_ = drivingArea->pressCount;
    for (const Tinted& t : tinted_)
        pressed = pressed || Held(t.control);
    if (pressed) cs.last = LastInput::Pointer;
    bool show =
        alwaysShow || cs.last == LastInput::Pointer || (cs.last == LastInput::None && touchScreen);
    // Runs only on the change from shown to hidden. The early return below then skips SetTouch, so
    // the cleared input stays cleared.
    if (shown && !show) LetGo();
    shown = show;
    Show(show, scheme);
    if (!show) return;

    CarController* car = CarController::FindPlayer();
    cs.tilt.deadZone = tiltDeadZone;
    cs.tilt.fullTurn = tiltFullTurn;
    cs.tilt.sensitivity = tiltSensitivity;
    float raw = 0;
    switch (scheme) {
        case 0:
            // Holding both buttons cancels out to 0.
            raw = (Held(steerRight) ? 1.0f : 0.0f) - (Held(steerLeft) ? 1.0f : 0.0f);
            break;
        case 1:
            raw = cs.tilt.steer();
            break;
        default:
            // Unscaled time lets the wheel return at its own rate whatever the game's time scale.
            raw = WheelSteer(car, Time::unscaledDeltaTime());
            break;
    }
    if (scheme != 2) {
        wheel_ = WheelSteering{};
        wheelWasHeld_ = false;
    }
    // Built anew each frame, so changed easing fields act at once; without a car the speed counts
    // as 0.
    TouchSteerEasing easing{steerFullUpTo, steerEasedAt, steerAtSpeed};
    steerOutput = easing.Apply(raw, car ? car->speed : 0.0f);
    wheelAngle = wheel_.angle();
    // The brake wins over the throttle; at a standstill it reverses.
    float pedal = Held(brake) ? -1.0f : (Held(throttle) ? 1.0f : 0.0f);
    DriveInput::SetTouch(pedal, steerOutput, Held(handbrake));
    for (const Tinted& t : tinted_)
        if (Image* img = t.image.get()) img->color = Held(t.control) ? pressedColor : t.normal;
}

}  // namespace th
