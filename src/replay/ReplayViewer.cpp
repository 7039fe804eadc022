#include "replay/ReplayViewer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Trace.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/FollowCamera.h"
#include "replay/ReplayDirector.h"

namespace th {

namespace {

constexpr const char* kCameraNames[kViewerCameras] = {"follow", "orbit", "right",
                                                      "left",   "top",   "trackside"};

// The watch's state lives across the level's reloads (a seek back loads it again).
struct WatchState {
    std::optional<Recording> recording;
    bool paused = false;
    float speed = 1;
    ViewerCamera camera = ViewerCamera::Follow;
    std::optional<double> pendingSeek;
};

WatchState& State() {
    static WatchState state;
    return state;
}

void ApplyTimeScale() {
    const WatchState& s = State();
    Time::SetTimeScale(s.paused ? 0.0f : s.speed);
}

// The car's heading on the ground (its nose with the pitch taken out) and its right hand.
void Flat(const Pose& car, Vec3* forward, Vec3* right) {
    Vec3 f = car.rotation * Vec3::Forward();
    f.y = 0;
    if (f.Length() < 1e-4f) f = Vec3::Forward();
    *forward = f.Normalized();
    *right = Vec3::Cross(Vec3::Up(), *forward).Normalized();
}

Pose Looking(Vec3 from, Vec3 at, Vec3 up = Vec3::Up()) {
    return {from, Quat::LookRotation(at - from, up)};
}

}  // namespace

const char* ViewerCameraName(ViewerCamera c) {
    return kCameraNames[static_cast<int>(c)];
}

std::optional<ViewerCamera> ViewerCameraNamed(const std::string& name) {
    for (int i = 0; i < kViewerCameras; ++i)
        if (name == kCameraNames[i]) return static_cast<ViewerCamera>(i);
    return std::nullopt;
}

Pose ViewerCameraPose(ViewerCamera view, const Pose& car, ViewerRig& rig, float dt) {
    Vec3 forward, right;
    Flat(car, &forward, &right);
    const Vec3 aim = car.position + Vec3::Up() * 0.8f;
    switch (view) {
        case ViewerCamera::Follow:
            return Looking(car.position - forward * 6.5f + Vec3::Up() * 2.4f, aim);
        case ViewerCamera::Orbit: {
            // Once round the car every 20 seconds of game time.
            rig.orbitDegrees = std::fmod(rig.orbitDegrees + 18.0f * dt, 360.0f);
            const float a = rig.orbitDegrees * 3.14159265f / 180.0f;
            const Vec3 around = forward * std::cos(a) + right * std::sin(a);
            return Looking(car.position + around * 8.0f + Vec3::Up() * 3.0f, aim);
        }
        case ViewerCamera::Right:
        case ViewerCamera::Left: {
            // From where the door mirror looks, stood off the flank so the whole car shows.
            const float side = view == ViewerCamera::Left ? -1.0f : 1.0f;
            return Looking(
                car.position + right * (side * 4.5f) - forward * 1.5f + Vec3::Up() * 1.4f, aim);
        }
        case ViewerCamera::Top:
            // Straight down from high above, the car's nose at the top of the picture.
            return Looking(car.position + Vec3::Up() * 13.0f, car.position, forward);
        case ViewerCamera::Trackside:
            // A camera by the way ahead: the car drives past it, and once it is far off the
            // camera moves on to a new spot ahead of the car.
            if (!rig.tracksidePlaced ||
                (rig.trackside - car.position).Length() > ViewerRig::kTracksideReach) {
                rig.trackside = car.position + forward * 18.0f + right * 6.0f + Vec3::Up() * 1.8f;
                rig.tracksidePlaced = true;
            }
            return Looking(rig.trackside, aim);
    }
    return Looking(car.position - forward * 6.5f + Vec3::Up() * 2.4f, aim);
}

bool ReplayViewer::Watch(const std::string& bytes, std::string* why) {
    std::optional<Recording> r = ReplayDirector::Open(bytes, why);
    if (!r) return false;
    if (!Engine::Exists()) {
        if (why) *why = "no engine to play the recording in";
        return false;
    }
    Watch(std::move(*r));
    return true;
}

void ReplayViewer::Watch(Recording r) {
    WatchState& s = State();
    s.recording = r;
    s.paused = false;
    s.pendingSeek.reset();
    ApplyTimeScale();
    Trace::Emit("replay", "watching");
    ReplayDirector::Get().Watch(std::move(r));
}

bool ReplayViewer::watching() {
    return State().recording && ReplayDirector::Get().watching();
}

const Recording* ReplayViewer::recording() {
    return watching() ? &*State().recording : nullptr;
}

void ReplayViewer::SetPaused(bool paused) {
    State().paused = paused;
    if (watching()) ApplyTimeScale();
}

bool ReplayViewer::paused() {
    return State().paused;
}

void ReplayViewer::SetSpeed(float speed) {
    float best = kSpeeds[0];
    for (float s : kSpeeds)
        if (std::fabs(s - speed) < std::fabs(best - speed)) best = s;
    State().speed = best;
    if (watching()) ApplyTimeScale();
}

float ReplayViewer::speed() {
    return State().speed;
}

void ReplayViewer::SetCamera(ViewerCamera c) {
    State().camera = c;
}

ViewerCamera ReplayViewer::camera() {
    return State().camera;
}

double ReplayViewer::seconds() {
    const ReplayDirector& d = ReplayDirector::Get();
    return d.waiting() ? 0.0 : d.step() * static_cast<double>(Time::fixedDeltaTime());
}

double ReplayViewer::length() {
    const Recording* r = recording();
    return r ? r->steps.size() * static_cast<double>(Time::fixedDeltaTime()) : 0.0;
}

bool ReplayViewer::Seek(Engine& engine, double seconds) {
    if (!watching()) return false;
    WatchState& s = State();
    ReplayDirector& d = ReplayDirector::Get();
    const double dt = engine.time().fixedDeltaTime;
    const int target = static_cast<int>(
        std::clamp(std::lround(seconds / dt), 0L, static_cast<long>(s.recording->steps.size())));
    if (d.waiting() || target < d.step()) d.Watch(*s.recording);  // from the start
    const bool wasHeadless = engine.headless();
    engine.SetHeadless(true);
    Time::SetTimeScale(1);
    // Long frames while far from the target (a frame covers at most maximumDeltaTime), one
    // fixed step a frame for the last few, so the seek stops on the target step.
    for (int guard = 0; guard < 1000000 && (d.waiting() || d.step() < target); ++guard) {
        const int left = d.waiting() ? 1 : target - d.step();
        const float frame = left > 20 ? engine.time().maximumDeltaTime : static_cast<float>(dt);
        engine.Frame(frame);
    }
    engine.SetHeadless(wasHeadless);
    ApplyTimeScale();
    return true;
}

void ReplayViewer::RunPendingSeek(Engine& engine) {
    WatchState& s = State();
    if (!s.pendingSeek) return;
    const double to = *s.pendingSeek;
    s.pendingSeek.reset();
    Seek(engine, to);
}

void ReplayViewer::Update() {
    const bool on = watching();
    if (GameObject* o = overlay.get(); o && o->activeSelf() != on) o->SetActive(on);
    if (!on) {
        if (State().recording) {
            // Left the watched run (another level, a retry): the game's own time again.
            State() = WatchState{};
            Time::SetTimeScale(1);
        }
        return;
    }
    if (Text* t = label.get()) {
        char line[96];
        std::snprintf(line, sizeof line, "%s   %s   %gx   %d:%02d / %d:%02d",
                      ViewerCameraName(camera()), paused() ? "PAUSED" : "PLAYING", speed(),
                      static_cast<int>(seconds()) / 60, static_cast<int>(seconds()) % 60,
                      static_cast<int>(length()) / 60, static_cast<int>(length()) % 60);
        t->text = line;
    }
}

void ReplayViewer::LateUpdate() {
    // The watch ends only with a new scene, whose follow camera is its own again: switched off
    // here, it stays off for the rest of the watched run.
    if (!watching()) return;
    Camera* cam = Camera::main();
    CarController* car = CarController::FindPlayer();
    if (!cam || !car) return;
    if (FollowCamera* follow = Engine::Get().FindObjectOfType<FollowCamera>();
        follow && follow->enabled())
        follow->SetEnabled(false);
    const Pose at{car->transform().position(), car->transform().rotation()};
    const Pose p = ViewerCameraPose(camera(), at, rig_, Time::deltaTime());
    cam->transform().SetPositionAndRotation(p.position, p.rotation);
}

void ReplayViewer::WatchLast() {
    if (const Recording* r = ReplayDirector::Get().CurrentOrLast()) Watch(*r);
}

void ReplayViewer::NextCamera() {
    SetCamera(static_cast<ViewerCamera>((static_cast<int>(camera()) + 1) % kViewerCameras));
}

void ReplayViewer::TogglePause() {
    SetPaused(!paused());
}

void ReplayViewer::Faster() {
    const float* s = std::upper_bound(std::begin(kSpeeds), std::end(kSpeeds), speed());
    if (s != std::end(kSpeeds)) SetSpeed(*s);
}

void ReplayViewer::Slower() {
    const float* s = std::lower_bound(std::begin(kSpeeds), std::end(kSpeeds), speed());
    if (s != std::begin(kSpeeds)) SetSpeed(*(s - 1));
}

void ReplayViewer::Back() {
    State().pendingSeek = std::max(0.0, seconds() - kSkipSeconds);
}

void ReplayViewer::Forward() {
    State().pendingSeek = seconds() + kSkipSeconds;
}

}  // namespace th
