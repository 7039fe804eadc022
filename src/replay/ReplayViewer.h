#pragma once
// Watching a recorded run: the director plays it back as a run that pays nothing and is kept
// nowhere, and the viewer adds what a viewer wants - a choice of camera, pause, speed from 0.25x
// to 4x, and seeking. A seek plays the recording again from the start of the level with the
// screen not drawn (headless frames) up to the wanted step: the simulation is deterministic, so
// that lands exactly where playing through would, and no snapshot of the world is needed.
//
// The ReplayViewer component sits in the gameplay canvas: it shows its overlay while a run is
// watched, writes the overlay's line, and places the main camera for the chosen view. Its
// buttons' seeks wait for the end of the frame (RunPendingSeek, called by the app's loop).
#include <optional>
#include <string>

#include "platform/engine/Registry.h"
#include "platform/ui/Text.h"
#include "replay/Recording.h"

namespace th {

class Engine;

enum class ViewerCamera { Follow, Orbit, Right, Left, Top, Trackside };
constexpr int kViewerCameras = 6;
const char* ViewerCameraName(ViewerCamera c);
std::optional<ViewerCamera> ViewerCameraNamed(const std::string& name);

// What a camera remembers between frames: the orbit's angle, the trackside camera's spot.
struct ViewerRig {
    float orbitDegrees = 0;
    bool tracksidePlaced = false;
    Vec3 trackside;
    // The trackside camera moves on once the car is this far from it.
    static constexpr float kTracksideReach = 30;
};

// Where the camera stands and how it turns for a view of the car at `car`, `dt` seconds after
// the last placing.
Pose ViewerCameraPose(ViewerCamera view, const Pose& car, ViewerRig& rig, float dt);

class ReplayViewer : public Component {
public:
    static constexpr bool kViewOnly = true;  // its LateUpdate only places the camera
    static constexpr float kSpeeds[] = {0.25f, 0.5f, 1, 2, 4};
    static constexpr double kSkipSeconds = 10;

    Handle<GameObject> overlay;
    Handle<Text> label;

    // Watches a recording (after checking it as a played one is); false, with the reason, when
    // refused.
    static bool Watch(const std::string& bytes, std::string* why);
    static void Watch(Recording r);
    // A run is being watched.
    static bool watching();
    static const Recording* recording();

    static void SetPaused(bool paused);
    static bool paused();
    // The nearest of kSpeeds.
    static void SetSpeed(float speed);
    static float speed();
    static void SetCamera(ViewerCamera c);
    static ViewerCamera camera();

    // Seconds of the watched run played so far, and its length.
    static double seconds();
    static double length();
    // Plays the watched run from its start to `seconds` (clamped to the run) without drawing,
    // or on from where it is when that lies ahead. Runs whole frames, so call it between
    // frames. False when nothing is watched.
    static bool Seek(Engine& engine, double seconds);
    // A seek asked for during a frame (the overlay's buttons), done now.
    static void RunPendingSeek(Engine& engine);

    void Update() override;
    void LateUpdate() override;

    // The overlay's buttons, and the result panels' "REPLAY" (the run just finished).
    void WatchLast();
    void NextCamera();
    void TogglePause();
    void Faster();
    void Slower();
    void Back();
    void Forward();

    static void Reflect(Fields<ReplayViewer>& f) {
        f.field("overlay", &ReplayViewer::overlay)
            .field("label", &ReplayViewer::label)
            .op("WatchLast", &ReplayViewer::WatchLast)
            .op("NextCamera", &ReplayViewer::NextCamera)
            .op("TogglePause", &ReplayViewer::TogglePause)
            .op("Faster", &ReplayViewer::Faster)
            .op("Slower", &ReplayViewer::Slower)
            .op("Back", &ReplayViewer::Back)
            .op("Forward", &ReplayViewer::Forward);
    }

private:
    ViewerRig rig_;
};

}  // namespace th
