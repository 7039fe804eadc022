#pragma once
// The touch controls of the player's car, on the driving screen. The touch-control type
// (CarController::controlType) picks the scheme:
//   0 buttons         throttle, brake (and reverse), steer left, steer right, handbrake
//   1 tilt            steering from the device's accelerometer (TiltSteering, calibrated to the
//                     holding angle whenever the controls come up: a level's start, a resume);
//                     throttle, brake and handbrake on screen
//   2 steering wheel  a wheel turned by dragging round its centre (WheelSteering), up to the
//                     vehicle's lock (its steerAngle times wheelRatio) and back to the centre
//                     when let go; throttle, brake and handbrake on screen
// Every control is a PointerHoldable, so each finger (or the mouse) holds one and several are
// held at once. What they give goes to DriveInput every frame while they show, steering eased
// with speed (TouchSteerEasing); the car takes it like keys, only while it may be controlled.
//
// The controls show on a touch screen, after a press on them or on `drivingArea` (an invisible
// zone under the rest of the driving screen), and always when `alwaysShow` is set; driving with
// keys or a pad (NoteKeysOrPad) hides them until the next press. Hidden, or when this component
// is disabled (a pause hides the driving panel), every control lets go and the touch input is
// cleared. A held control is tinted `pressedColor`.
#include "platform/engine/Registry.h"
#include "platform/ui/PointerHoldable.h"
#include "platform/vehicle/TouchSteering.h"

namespace th {

class CarController;
class Image;

class MobileController : public Component {
public:
    Handle<PointerHoldable> throttle;
    Handle<PointerHoldable> brake;
    Handle<PointerHoldable> steerLeft;
    Handle<PointerHoldable> steerRight;
    Handle<PointerHoldable> handbrake;
    Handle<PointerHoldable> wheel;
    Handle<GameObject> wheelRim;  // the picture turned with the wheel
    Handle<PointerHoldable> drivingArea;
    Color pressedColor{1.0f, 0.72f, 0.2f, 1};
    float wheelRatio = 4;  // degrees of the wheel per degree of the front wheels
    float wheelReturnSpeed = 600;
    float tiltDeadZone = 3;
    float tiltFullTurn = 25;
    float steerFullUpTo = 20;  // km/h
    float steerEasedAt = 90;   // km/h
    float steerAtSpeed = 0.55f;

    // Class-wide: the settings' "always show" and tilt sensitivity, and what the device has.
    static bool alwaysShow;
    static float tiltSensitivity;
    static bool touchScreen;
    // Driving with keys or a pad hides the controls (unless alwaysShow).
    static void NoteKeysOrPad();
    // An accelerometer reading (m/s², device axes), as it comes in.
    static void FeedTilt(Vec3 reading);
    static const TiltSteering& tilt();
    // Back to the starting state (tests, a new game).
    static void ResetClassSettings();

    // What the controls give now (read by tests and the console).
    bool shown = false;
    int scheme = 0;
    float steerOutput = 0;
    float wheelAngle = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Reflect(Fields<MobileController>& f) {
        f.field("throttle", &MobileController::throttle)
            .field("brake", &MobileController::brake)
            .field("steerLeft", &MobileController::steerLeft)
            .field("steerRight", &MobileController::steerRight)
            .field("handbrake", &MobileController::handbrake)
            .field("wheel", &MobileController::wheel)
            .field("wheelRim", &MobileController::wheelRim)
            .field("drivingArea", &MobileController::drivingArea)
            .field("pressedColor", &MobileController::pressedColor)
            .field("wheelRatio", &MobileController::wheelRatio)
            .field("wheelReturnSpeed", &MobileController::wheelReturnSpeed)
            .field("tiltDeadZone", &MobileController::tiltDeadZone)
            .field("tiltFullTurn", &MobileController::tiltFullTurn)
            .field("steerFullUpTo", &MobileController::steerFullUpTo)
            .field("steerEasedAt", &MobileController::steerEasedAt)
            .field("steerAtSpeed", &MobileController::steerAtSpeed)
            .field("shown", &MobileController::shown)
            .field("scheme", &MobileController::scheme)
            .field("steerOutput", &MobileController::steerOutput)
            .field("wheelAngle", &MobileController::wheelAngle);
    }

private:
    struct Tinted {
        Handle<PointerHoldable> control;
        Handle<Image> image;
        Color normal;
    };
    void Show(bool shown, int scheme);
    float WheelSteer(const CarController* car, float dt);
    void LetGo();

    std::vector<Tinted> tinted_;
    WheelSteering wheel_;
    bool wheelWasHeld_ = false;
    int areaPresses_ = 0;
};

}  // namespace th
