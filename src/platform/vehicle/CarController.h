#pragma once
// The player's car (and, driven by an AIDriver, any other car): engine, gearbox, brakes and
// steering over the car's WheelColliders. Needs a Rigidbody on the same object and the wheels
// under it.
//
// Gears: `currentGear` 0 is first gear, 1 second and so on up to gearRatios.size() - 1; -1 is
// reverse. `NGear` is neutral: the engine is disconnected whatever gear is selected, so it revs
// freely with the throttle and drives nothing. The gearbox is automatic while the class-wide
// `automaticGear` is true (it shifts by engine speed and goes into reverse when the car stands
// and the player holds the brake); otherwise GearShiftUp / GearShiftDown shift by hand. A shift
// takes `gearShiftingDelay` seconds with the clutch open; meanwhile GearShiftUp does nothing.
//
// Input: ApplyInput(throttle, steer, handbrake), throttle -1..1 (against the direction of
// travel it brakes), steer -1..1 (positive right). The player's car reads DriveInput (or the
// autopilot) itself each fixed step; an enabled AIDriver on the same object drives it instead.
// With no throttle at walking pace the brakes hold the car, so a parked car stays put.
#include <functional>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Registry.h"
#include "platform/vehicle/WheelCollider.h"

namespace th {

class Rigidbody;
class CarController;

// A class-wide tap on the player's car, for recording a run and playing one back. Input sees the
// drive each fixed step after the car read it (and after shut controls cleared it) and may note
// or replace it; BeforeStep comes first in the step, where a played-back press is made; Pressed
// tells of a shift pressed from outside the fixed step (a button), which the next step carries.
// Hold, asked first, may drop such a press (while a recorded run plays, its presses are the run's).
class DriveTap {
public:
    virtual ~DriveTap() = default;
    virtual void BeforeStep(CarController&) {}
    virtual void Input(CarController&, float& throttle, float& steer, bool& handbrake) = 0;
    virtual void Pressed(CarController&, int shift) = 0;  // +1 up, -1 down
    virtual bool Hold(CarController&, int /*shift*/) { return false; }
};

class CarController : public Component {
public:
    // Class-wide settings.
    static bool lightsOn;
    static bool automaticGear;
    static int controlType;  // touch controls: 0 buttons, 1 tilt, 2 steering wheel

    // Engine.
    bool engineRunning = true;
    bool canControl = true;
    float minEngineRPM = 800;  // idle
    float maxEngineRPM = 6000;
    float maxEngineTorque = 350;  // N·m at the top of the torque curve
    float engineInertia = 0.25f;  // kg·m² of the engine and flywheel, felt through the gears
    // (engine speed as a fraction of maxEngineRPM, torque as a fraction of maxEngineTorque)
    std::vector<Vec2> torqueCurve{
        {0.0f, 0.55f}, {0.3f, 0.85f}, {0.55f, 1.0f}, {0.8f, 0.95f}, {1.0f, 0.8f}};
    float rawEngineRPM = 0;  // what the engine turns at now
    float engineRPM = 0;     // smoothed, for gauges and sound

    // Gearbox.
    bool NGear = false;
    int currentGear = 0;
    std::vector<float> gearRatios{3.8f, 2.2f, 1.5f, 1.1f, 0.88f, 0.72f};
    float reverseGearRatio = 3.5f;
    float finalDriveRatio = 3.7f;
    float gearShiftingDelay = 0.3f;  // seconds
    float gearShiftUpRPM = 5200;     // automatic gearbox
    float gearShiftDownRPM = 2400;
    int driveType = 0;  // driven wheels: 0 rear, 1 front, 2 all

    // Speed, km/h.
    float speed = 0;
    float maxspeed = 160;

    // Steering, degrees: steerAngle at low speed easing to highspeedsteerAngle at
    // highspeedsteerAngleAtspeed km/h and above.
    float steerAngle = 35;
    float highspeedsteerAngle = 10;
    float highspeedsteerAngleAtspeed = 100;
    float steeringSpeed = 180;  // degrees per second the front wheels turn

    // Brakes, N·m per wheel.
    float brakeTorque = 2500;
    float handbrakeTorque = 4000;
    float handbrakeGrip = 0.55f;  // rear sideways grip while the handbrake is on
    float airDrag = 0.45f;        // N per (m/s)²

    // Sound, for the audio layer.
    float minEngineSoundVolume = 0.35f;
    float maxEngineSoundVolume = 1.0f;
    float minEngineSoundPitch = 0.8f;
    float maxEngineSoundPitch = 2.0f;
    float engineSoundVolume = 0;
    float engineSoundPitch = 1;

    // Indicator states, the values of indicatorsOn; VehicleLights blinks the lamps to match.
    enum IndicatorState : int {
        IndicatorsOff = 0,
        IndicatorRight = 1,
        IndicatorLeft = 2,
        IndicatorsAll = 3
    };
    int indicatorsOn = IndicatorsOff;
    bool playerControlled = true;

    // Wheels; when both lists are empty the wheels under the car are found at Start, those
    // ahead of the centre of mass being the front ones.
    std::vector<Handle<WheelCollider>> frontWheels;
    std::vector<Handle<WheelCollider>> rearWheels;

    // Run at the end of every GearShiftUp that shifted, with the gear being left.
    Event<int> onGearShiftUp;
    // Run by PerfectShift and Late_EarlyShift after their velocity change.
    Event<> onPerfectShift;
    Event<> onLateEarlyShift;
    // Class-wide shift hook: run at the end of every GearShiftUp that shifted, with the gearbox
    // state being left (gear and neutral flag). A game installs it once; empty, nothing runs.
    static std::function<void(CarController&, int leavingGear, bool leavingNeutral)> shiftHook;
    // Class-wide tap on the player's car (see DriveTap); null, nothing is tapped.
    static DriveTap* tap;

    void StartEngine();
    void KillEngine();
    void GearShiftUp();
    void GearShiftDown();
    // A judged upshift: an instant change of the body's world velocity, (0, 0, -5) m/s for a
    // good one and (0, 0, +5) m/s for an early or late one. World space on purpose: a drag strip
    // runs along world -Z, so the first speeds the car up and the second slows it down.
    void PerfectShift();
    void Late_EarlyShift();
    void SetLightsOn(bool on) { lightsOn = on; }
    void SetIndicators(int mode) { indicatorsOn = mode; }
    // The engine sound's volume at idle and at the redline.
    void SetEngineSoundVolumeRange(float minVolume, float maxVolume) {
        minEngineSoundVolume = minVolume;
        maxEngineSoundVolume = maxVolume;
    }
    void ApplyInput(float throttle, float steer, bool handbrake);

    bool isShifting() const { return shiftTimer_ > 0; }
    bool isBraking() const { return braking_; }
    bool isReversing() const { return currentGear < 0; }
    // Signed speed along the car's forward direction, km/h.
    float forwardSpeed() const { return forwardSpeed_; }
    float throttleInput() const { return throttle_; }
    float steerInput() const { return steer_; }
    bool handbrakeInput() const { return handbrake_; }
    const std::vector<WheelCollider*>& wheels() const { return wheels_; }
    // Distance between the front and rear axles, metres (0 before Start).
    float wheelbase() const { return wheelbase_; }

    // The player's car: the first active one that is player controlled.
    static CarController* FindPlayer();
    // Back to the defaults of the class-wide settings (tests, a new game).
    static void ResetClassSettings();

    void Start() override;
    void FixedUpdate() override;

    static void Reflect(Fields<CarController>& f) {
        f.field("engineRunning", &CarController::engineRunning)
            .field("canControl", &CarController::canControl)
            .field("minEngineRPM", &CarController::minEngineRPM)
            .field("maxEngineRPM", &CarController::maxEngineRPM)
            .field("maxEngineTorque", &CarController::maxEngineTorque)
            .field("engineInertia", &CarController::engineInertia)
            .field("torqueCurve", &CarController::torqueCurve)
            .field("rawEngineRPM", &CarController::rawEngineRPM)
            .field("engineRPM", &CarController::engineRPM)
            .field("NGear", &CarController::NGear)
            .field("currentGear", &CarController::currentGear)
            .field("gearRatios", &CarController::gearRatios)
            .field("reverseGearRatio", &CarController::reverseGearRatio)
            .field("finalDriveRatio", &CarController::finalDriveRatio)
            .field("gearShiftingDelay", &CarController::gearShiftingDelay)
            .field("gearShiftUpRPM", &CarController::gearShiftUpRPM)
            .field("gearShiftDownRPM", &CarController::gearShiftDownRPM)
            .field("driveType", &CarController::driveType)
            .field("speed", &CarController::speed)
            .field("maxspeed", &CarController::maxspeed)
            .field("steerAngle", &CarController::steerAngle)
            .field("highspeedsteerAngle", &CarController::highspeedsteerAngle)
            .field("highspeedsteerAngleAtspeed", &CarController::highspeedsteerAngleAtspeed)
            .field("steeringSpeed", &CarController::steeringSpeed)
            .field("brakeTorque", &CarController::brakeTorque)
            .field("handbrakeTorque", &CarController::handbrakeTorque)
            .field("handbrakeGrip", &CarController::handbrakeGrip)
            .field("airDrag", &CarController::airDrag)
            .field("minEngineSoundVolume", &CarController::minEngineSoundVolume)
            .field("maxEngineSoundVolume", &CarController::maxEngineSoundVolume)
            .field("minEngineSoundPitch", &CarController::minEngineSoundPitch)
            .field("maxEngineSoundPitch", &CarController::maxEngineSoundPitch)
            .field("engineSoundVolume", &CarController::engineSoundVolume)
            .field("engineSoundPitch", &CarController::engineSoundPitch)
            .field("indicatorsOn", &CarController::indicatorsOn)
            .field("playerControlled", &CarController::playerControlled)
            .field("frontWheels", &CarController::frontWheels)
            .field("rearWheels", &CarController::rearWheels)
            .field("onGearShiftUp", &CarController::onGearShiftUp)
            .field("onPerfectShift", &CarController::onPerfectShift)
            .field("onLateEarlyShift", &CarController::onLateEarlyShift)
            .op("StartEngine", &CarController::StartEngine)
            .op("KillEngine", &CarController::KillEngine)
            .op("GearShiftUp", &CarController::GearShiftUp)
            .op("GearShiftDown", &CarController::GearShiftDown)
            .op("PerfectShift", &CarController::PerfectShift)
            .op("Late_EarlyShift", &CarController::Late_EarlyShift)
            .op("SetLightsOn", &CarController::SetLightsOn)
            .op("SetIndicators", &CarController::SetIndicators);
    }

private:
    void FindWheels();
    void ReadInput();
    void UpdateGearbox(float dt);
    float TorqueAt(float rpm) const;
    float DrivenWheelRPM() const;

    Rigidbody* body_ = nullptr;
    std::vector<WheelCollider*> wheels_;
    std::vector<Handle<WheelCollider>> watch_;  // tells when a wheel has gone
    std::vector<WheelCollider*> front_;
    std::vector<WheelCollider*> rear_;
    std::vector<WheelCollider*> driven_;
    float wheelbase_ = 0;
    float throttle_ = 0;
    float steer_ = 0;
    bool handbrake_ = false;
    float shiftTimer_ = 0;
    float forwardSpeed_ = 0;
    float gearedRPM_ = 0;  // engine speed the driven wheels give in the selected gear
    float currentSteer_ = 0;
    bool braking_ = false;
    bool stepping_ = false;  // inside FixedUpdate: a shift there is not a press
};

}  // namespace th
