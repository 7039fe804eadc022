/*
 * Simulates a car's drivetrain one fixed step at a time, turning pedal and steering input into
 * motor torque, brake torque and steer angles on the wheels. A step measures speed, takes input,
 * lets the gearbox react, then derives engine speed from the wheels and torque from engine speed.
 * The gearbox therefore judges by the geared engine speed left from the step before. A shift
 * changes currentGear at once and starts a timer, and the clutch stays open until it runs out.
 * Start has to run first, since a step without a body does nothing.
 */
#include "platform/vehicle/CarController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/AIDriver.h"
#include "platform/vehicle/Autopilot.h"
#include "platform/vehicle/DriveInput.h"
#include "platform/vehicle/MobileController.h"
#include "platform/vehicle/ThrottleButton.h"

namespace th {

namespace {
constexpr float kHoldSpeed = 3.0f;       // km/h: below this, with no drive, the brakes hold
constexpr float kStandstill = 1.5f;      // km/h: stopped, for going into or out of reverse
constexpr float kLaunchRevs = 0.35f;     // of the rev range: where the clutch slips pulling away
constexpr float kEngineBraking = 0.05f;  // of the engine torque, off the throttle in gear
constexpr float kRevResponse = 8.0f;     // 1/s: how quickly engineRPM follows rawEngineRPM
constexpr float kDrivetrain = 0.85f;     // share of the engine's torque that reaches the wheels
}  // namespace

bool CarController::lightsOn = false;
bool CarController::automaticGear = true;
int CarController::controlType = 0;
std::function<void(CarController&, int, bool)> CarController::shiftHook;
DriveTap* CarController::tap = nullptr;

// shiftHook and tap stay installed; they are not settings.
void CarController::ResetClassSettings() {
    lightsOn = false;
    automaticGear = true;
    controlType = 0;
    MobileController::ResetClassSettings();
}

CarController* CarController::FindPlayer() {
    if (!Engine::Exists()) return nullptr;
    for (CarController* c : Engine::Get().FindObjectsOfType<CarController>())
        if (c->playerControlled && c->isActiveAndEnabled()) return c;
    return nullptr;
}

void CarController::StartEngine() {
    engineRunning = true;
}

// The next step finds the clutch open, so drive and engine braking both stop, while engineRPM
// eases down to zero.
void CarController::KillEngine() {
    engineRunning = false;
}

void CarController::GearShiftUp() {
    if (isShifting()) return;
    // The tap hears of a press before the gear limits are checked, so one in top gear is still
    // reported, while one made during a shift is not.
    if (tap && !stepping_ && playerControlled) {
        if (tap->Hold(*this, 1)) return;
        tap->Pressed(*this, 1);
    }
    if (NGear) {
        // Out of neutral into the selected gear.
        NGear = false;
        shiftTimer_ = gearShiftingDelay;
        onGearShiftUp.Invoke(currentGear);
        if (shiftHook) shiftHook(*this, currentGear, true);
        return;
    }
    int top = static_cast<int>(gearRatios.size()) - 1;
    if (currentGear >= top) return;
    int leaving = currentGear;
    currentGear = leaving < 0 ? 0 : leaving + 1;
    shiftTimer_ = gearShiftingDelay;
    onGearShiftUp.Invoke(leaving);
    if (shiftHook) shiftHook(*this, leaving, false);
}

void CarController::PerfectShift() {
    // body_ is null until Start has run, so an earlier call looks the body up; with no body at all
    // the event still runs.
    Rigidbody* rb = body_ ? body_ : gameObject()->GetComponent<Rigidbody>();
    if (rb) rb->AddForce(Vec3{0, 0, -5}, ForceMode::VelocityChange);
    onPerfectShift.Invoke();
}

void CarController::Late_EarlyShift() {
    Rigidbody* rb = body_ ? body_ : gameObject()->GetComponent<Rigidbody>();
    if (rb) rb->AddForce(Vec3{0, 0, 5}, ForceMode::VelocityChange);
    onLateEarlyShift.Invoke();
}

void CarController::GearShiftDown() {
    if (isShifting()) return;
    if (tap && !stepping_ && playerControlled) {
        if (tap->Hold(*this, -1)) return;
        tap->Pressed(*this, -1);
    }
    // First goes to reverse only below 4.5 km/h, three times the automatic gearbox's limit.
    // Otherwise first and reverse stay as they are and no timer starts. Unlike an upshift, this
    // runs no event or hook.
    if (currentGear > 0) {
        --currentGear;
    } else if (currentGear == 0 && speed < kStandstill * 3) {
        currentGear = -1;
    } else {
        return;
    }
    shiftTimer_ = gearShiftingDelay;
}

void CarController::ApplyInput(float throttle, float steer, bool handbrake) {
    throttle_ = Clamp(throttle, -1, 1);
    steer_ = Clamp(steer, -1, 1);
    handbrake_ = handbrake;
}

void CarController::Start() {
    // The body comes first because FindWheels uses its centre of mass to tell front wheels from
    // rear.
    body_ = gameObject()->GetComponent<Rigidbody>();
    FindWheels();
}

void CarController::FindWheels() {
    wheels_ = gameObject()->GetComponentsInChildren<WheelCollider>(true);
    // The other lists hold raw pointers, which would dangle once a wheel is destroyed; these
    // handles let FixedUpdate notice and rebuild them all before use.
    watch_.assign(wheels_.begin(), wheels_.end());
    front_.clear();
    rear_.clear();
    auto resolve = [](const std::vector<Handle<WheelCollider>>& list,
                      std::vector<WheelCollider*>& out) {
        for (auto& h : list)
            if (h) out.push_back(h.get());
    };
    resolve(frontWheels, front_);
    resolve(rearWheels, rear_);
    // Sorting by position happens only when neither list gave a wheel. With just one list filled
    // the other axle stays empty and the wheelbase is 0.
    if (front_.empty() && rear_.empty()) {
        float comZ = body_ ? body_->centerOfMass.z : 0;
        for (WheelCollider* w : wheels_) {
            float z = transform().InverseTransformPoint(w->transform().position()).z;
            (z > comZ ? front_ : rear_).push_back(w);
        }
    }
    driven_ = driveType == 1 ? front_ : (driveType == 2 ? wheels_ : rear_);
    auto meanZ = [&](const std::vector<WheelCollider*>& ws) {
        float s = 0;
        for (auto* w : ws)
            s += transform().InverseTransformPoint(w->transform().position()).z;
        return ws.empty() ? 0.0f : s / static_cast<float>(ws.size());
    };
    wheelbase_ = front_.empty() || rear_.empty() ? 0.0f : std::fabs(meanZ(front_) - meanZ(rear_));
}

float CarController::TorqueAt(float rpm) const {
    if (torqueCurve.empty()) return 1.0f;
    float x = maxEngineRPM > 0 ? rpm / maxEngineRPM : 0;
    if (x <= torqueCurve.front().x) return torqueCurve.front().y;
    for (size_t i = 1; i < torqueCurve.size(); ++i) {
        const Vec2& a = torqueCurve[i - 1];
        const Vec2& b = torqueCurve[i];
        if (x <= b.x) return b.x > a.x ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : b.y;
    }
    return torqueCurve.back().y;
}

float CarController::DrivenWheelRPM() const {
    if (driven_.empty()) return 0;
    float sum = 0;
    for (auto* w : driven_)
        sum += w->rpm;
    return sum / static_cast<float>(driven_.size());
}

void CarController::ReadInput() {
    // The first driver that applies wins. A car with none of them keeps the input last given to
    // ApplyInput.
    auto* ai = gameObject()->GetComponent<AIDriver>();
    if (ai && ai->isActiveAndEnabled()) {
        ai->Drive(*this);
    } else if (Autopilot::IsDriving(this)) {
        Autopilot::Drive(*this);
    } else if (playerControlled) {
        float throttle = DriveInput::throttle();
        float buttons = 0;
        if (ThrottleButton::AnyPressed(&buttons)) throttle = buttons;
        ApplyInput(throttle, DriveInput::steer(), DriveInput::handbrake());
    }
    // This comes after whichever driver ran, so it stops AI cars too, and before the tap, which
    // has the last word on the player's car.
    if (!canControl) ApplyInput(0, 0, false);
    if (tap && playerControlled && !(ai && ai->isActiveAndEnabled()))
        tap->Input(*this, throttle_, steer_, handbrake_);
}

void CarController::UpdateGearbox(float dt) {
    if (shiftTimer_ > 0) shiftTimer_ = std::max(0.0f, shiftTimer_ - dt);
    if (!automaticGear || !engineRunning || isShifting()) return;
    int top = static_cast<int>(gearRatios.size()) - 1;
    bool stopped = speed < kStandstill;
    // These two changes set the gear directly, so leaving reverse this way runs no upshift event
    // or hook.
    if (currentGear >= 0 && throttle_ < -0.1f && stopped) {
        currentGear = -1;
        shiftTimer_ = gearShiftingDelay;
    } else if (currentGear < 0 && throttle_ > 0.1f && stopped) {
        currentGear = 0;
        shiftTimer_ = gearShiftingDelay;
    } else if (currentGear >= 0 && !NGear) {
        // Driven wheels spinning in the air can reach the shift point without the car gaining
        // speed, so at least one must be on the ground.
        bool grip =
            std::any_of(driven_.begin(), driven_.end(), [](auto* w) { return w->isGrounded; });
        if (gearedRPM_ >= gearShiftUpRPM && currentGear < top && throttle_ > 0 && grip) {
            GearShiftUp();
        } else if (currentGear > 0 && gearedRPM_ < gearShiftDownRPM) {
            // Only when the lower gear would not over-rev.
            float lower = gearedRPM_ * gearRatios[static_cast<size_t>(currentGear - 1)] /
                          gearRatios[static_cast<size_t>(currentGear)];
            // At 2300 rpm in second, the default ratios give 2300 * 3.8 / 2.2, about 3970 rpm in
            // first. That is under 4940, so it shifts. The 5% margin keeps the lower gear from
            // calling for an upshift straight away.
            if (lower < gearShiftUpRPM * 0.95f) GearShiftDown();
        }
    }
}

void CarController::FixedUpdate() {
    if (!body_) return;
    // The destructor clears the flag on every way out. It is set before BeforeStep, so a shift the
    // tap makes there is not reported back to it as a press.
    struct Stepping {
        bool& flag;
        explicit Stepping(bool& f) : flag(f) { flag = true; }
        ~Stepping() { flag = false; }
    } stepping(stepping_);
    auto* driver = gameObject()->GetComponent<AIDriver>();
    if (tap && playerControlled && !(driver && driver->isActiveAndEnabled()))
        tap->BeforeStep(*this);
    if (std::any_of(watch_.begin(), watch_.end(),
                    [](const Handle<WheelCollider>& h) { return !h; }))
        FindWheels();
    const float dt = Time::fixedDeltaTime();
    Vec3 v = body_->velocity();
    forwardSpeed_ = Vec3::Dot(v, transform().forward()) * 3.6f;
    speed = v.Length() * 3.6f;

    ReadInput();
    UpdateGearbox(dt);
    // The ratio lookup below needs a valid index, even with an empty list or a gear set from
    // outside.
    if (gearRatios.empty()) gearRatios.push_back(1.0f);
    currentGear = std::clamp(currentGear, -1, static_cast<int>(gearRatios.size()) - 1);

    // Pedals: in reverse the throttle's sense flips in an automatic car.
    bool reverse = currentGear < 0;
    // In automatic reverse, throttle -1 gives drive 1 and no brake. With manual shifting, +1
    // drives backwards and -1 brakes.
    float flip = reverse && automaticGear ? -1.0f : 1.0f;
    float drive = std::max(0.0f, throttle_ * flip);
    float brakePedal = std::max(0.0f, -throttle_ * flip);

    // Engine speed: what the wheels turn it at through the gears, no lower than idle; pulling
    // away in first or reverse the clutch slips and lets it rev up with the throttle; out of
    // gear (neutral) it revs freely; during a shift it falls to the new gear's speed.
    float ratio = reverse ? reverseGearRatio : gearRatios[static_cast<size_t>(currentGear)];
    bool clutch = engineRunning && !NGear && !isShifting();
    float range = std::max(0.0f, maxEngineRPM - minEngineRPM);
    gearedRPM_ = std::fabs(DrivenWheelRPM()) * ratio * finalDriveRatio;
    float raw = 0;
    if (!engineRunning) {
        raw = 0;
    } else if (NGear) {
        raw = minEngineRPM + std::max(0.0f, throttle_) * range;
    } else {
        raw = std::max(gearedRPM_, minEngineRPM);
        // With the defaults, full throttle lifts a standing engine to 800 + 0.35 * 5200 = 2620
        // rpm, where the torque curve gives more than at idle.
        if (clutch && currentGear <= 0)
            raw = std::max(raw, minEngineRPM + drive * kLaunchRevs * range);
    }
    rawEngineRPM = std::clamp(raw, 0.0f, maxEngineRPM * 1.05f);
    // A 0.02 s step closes 16% of the gap; the cap at 1 keeps a long step from overshooting.
    engineRPM += (rawEngineRPM - engineRPM) * std::min(1.0f, dt * kRevResponse);

    // Torque to the driven wheels, with a soft limit at maxspeed and the rev limiter.
    float wheelTorque = 0;
    if (clutch && drive > 0 && rawEngineRPM < maxEngineRPM) {
        // With maxspeed at 160, half the torque is left at 157.5 km/h and none from 160 on.
        float limit = std::clamp((maxspeed - speed) / 5.0f, 0.0f, 1.0f);
        wheelTorque = maxEngineTorque * TorqueAt(rawEngineRPM) * drive * ratio * finalDriveRatio *
                      kDrivetrain * limit;
        // Part of it goes into spinning the engine up with the car: in low gears the engine's
        // inertia, geared up, weighs like extra mass.
        float radius = driven_.empty() ? 0.4f : std::max(0.1f, driven_.front()->radius);
        // In first gear with default ratios and a 0.38 m wheel this is 37, so the engine weighs
        // like 0.25 * 37 * 37 = 342 kg more. An 1800 kg car keeps 1800 / 2142 of its torque, about
        // 84%.
        float geared = ratio * finalDriveRatio / radius;
        float mass = std::max(1.0f, body_->mass);
        wheelTorque *= mass / (mass + std::max(0.0f, engineInertia) * geared * geared);
        if (reverse) wheelTorque = -wheelTorque;
    }
    float n = driven_.empty() ? 1.0f : static_cast<float>(driven_.size());
    float engineBrake = clutch && drive == 0
                            ? kEngineBraking * maxEngineTorque * ratio * finalDriveRatio *
                                  (engineRPM / std::max(1.0f, maxEngineRPM)) / n
                            : 0.0f;

    // Brakes; with nothing driving the wheels at walking pace they hold the car.
    float brake = brakePedal * brakeTorque;
    // Only the pedal counts here, so a car held at rest does not report braking.
    braking_ = brake > 0;
    bool hold = wheelTorque == 0 && speed < kHoldSpeed;
    for (WheelCollider* w : wheels_) {
        bool driven = std::find(driven_.begin(), driven_.end(), w) != driven_.end();
        w->motorTorque = driven ? wheelTorque / n : 0;
        w->brakeTorque = brake + (hold ? brakeTorque : 0) + (driven ? engineBrake : 0);
    }
    // This must follow the loop above, which overwrites brakeTorque. Grip is written every step so
    // that it returns to 1 when the handbrake is released.
    for (WheelCollider* w : rear_) {
        if (handbrake_) w->brakeTorque += handbrakeTorque;
        w->sidewaysGripScale = handbrake_ ? handbrakeGrip : 1.0f;
    }

    // Steering eases off with speed.
    float t = highspeedsteerAngleAtspeed > 0 ? Clamp01(speed / highspeedsteerAngleAtspeed) : 1;
    // With the defaults, full lock at 50 km/h is 35 - 25 * 0.5 = 22.5 degrees, approached by at
    // most 3.6 degrees in a 0.02 s step.
    float target = steer_ * (steerAngle + (highspeedsteerAngle - steerAngle) * t);
    float step = steeringSpeed * dt;
    currentSteer_ += std::clamp(target - currentSteer_, -step, step);
    for (WheelCollider* w : front_)
        w->steerAngle = currentSteer_;

    // The force opposes the motion and grows with speed squared: 0.45 * 30 * 30 = 405 N at 30 m/s.
    if (airDrag > 0) body_->AddForce(v * (-airDrag * v.Length()));

    float revs = range > 0 ? Clamp01((engineRPM - minEngineRPM) / range) : 0;
    engineSoundPitch = minEngineSoundPitch + (maxEngineSoundPitch - minEngineSoundPitch) * revs;
    // The larger of pedal and half the revs sets the volume, so a car coasting at high revs is
    // still heard.
    engineSoundVolume = engineRunning
                            ? minEngineSoundVolume + (maxEngineSoundVolume - minEngineSoundVolume) *
                                                         std::max(drive, revs * 0.5f)
                            : 0.0f;
}

}  // namespace th
