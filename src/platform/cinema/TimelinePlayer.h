#pragma once
// Plays an authored cut-scene in game time. Tracks:
// - activations: each target is active from `start` to `end` seconds and inactive outside;
// - shots: each virtual camera is enabled from `start` to `end` and disabled outside (the
//   camera brain shows the live one of highest priority);
// - captions: at `time` the caption's text is passed to `onCaption` (bound in the scene);
// - signals: at `time` the signal's bound calls run.
// Tracks set an object only when their wanted state changes, so others may change it between.
// Signals and captions fire once per play, in time order (list order on a tie), including those
// at time 0 on the first frame. At `duration` playback ends (`onFinished`).
// Skip() jumps to the end: the tracks take their end state, the signals and captions it jumps
// over do not fire, then `onSkip` and `onFinished` run.
//
//   {"type": "TimelinePlayer", "duration": 30, "playOnAwake": true,
//    "shots": [{"camera": {"ref": "Rig/Cam A"}, "start": 0, "end": 8}],
//    "captions": [{"time": 2, "text": "Indicate before you turn"}],
//    "onCaption": [{"call": "Intro.SetText"}],
//    "signals": [{"time": 12, "fire": [{"call": "Intro.ReleaseCar"}]}]}
#include <string>
#include <vector>

#include "platform/cinema/VirtualCamera.h"
#include "platform/engine/Registry.h"

namespace th {

struct TimelineActivation {
    Handle<GameObject> target;
    float start = 0;
    float end = 1;
    static void Reflect(Fields<TimelineActivation>& f) {
        f.field("target", &TimelineActivation::target)
            .field("start", &TimelineActivation::start)
            .field("end", &TimelineActivation::end);
    }
};

struct TimelineShot {
    Handle<VirtualCamera> camera;
    float start = 0;
    float end = 1;
    static void Reflect(Fields<TimelineShot>& f) {
        f.field("camera", &TimelineShot::camera)
            .field("start", &TimelineShot::start)
            .field("end", &TimelineShot::end);
    }
};

struct TimelineCaption {
    float time = 0;
    std::string text;
    static void Reflect(Fields<TimelineCaption>& f) {
        f.field("time", &TimelineCaption::time).field("text", &TimelineCaption::text);
    }
};

struct TimelineSignal {
    float time = 0;
    Event<> fire;
    static void Reflect(Fields<TimelineSignal>& f) {
        f.field("time", &TimelineSignal::time).field("fire", &TimelineSignal::fire);
    }
};

class TimelinePlayer : public Component {
public:
    float duration = 10;
    bool playOnAwake = true;
    std::vector<TimelineActivation> activations;
    std::vector<TimelineShot> shots;
    std::vector<TimelineCaption> captions;
    std::vector<TimelineSignal> signals;
    Event<std::string> onCaption;
    Event<> onSkip;
    Event<> onFinished;

    // State, readable by the console.
    float time = 0;
    bool isPlaying = false;

    // Plays from the start.
    void Play();
    // Stops where it is; objects keep the state the tracks gave them.
    void Stop();
    void Skip();

    void Start() override;
    void Update() override;

    static void Reflect(Fields<TimelinePlayer>& f) {
        f.field("duration", &TimelinePlayer::duration)
            .field("playOnAwake", &TimelinePlayer::playOnAwake)
            .field("activations", &TimelinePlayer::activations)
            .field("shots", &TimelinePlayer::shots)
            .field("captions", &TimelinePlayer::captions)
            .field("signals", &TimelinePlayer::signals)
            .field("onCaption", &TimelinePlayer::onCaption)
            .field("onSkip", &TimelinePlayer::onSkip)
            .field("onFinished", &TimelinePlayer::onFinished)
            .field("time", &TimelinePlayer::time)
            .field("isPlaying", &TimelinePlayer::isPlaying)
            .op("Play", &TimelinePlayer::Play)
            .op("Stop", &TimelinePlayer::Stop)
            .op("Skip", &TimelinePlayer::Skip);
    }

private:
    // Sets the tracks' objects for time t; `force` sets every one, not only the changed.
    void ApplyTracks(float t, bool force);
    // Fires the signals and captions due up to t, in time order.
    void FireDue(float t);

    std::vector<char> actState_, shotState_;  // -1 unknown, 0 off, 1 on
    std::vector<char> signalFired_, captionFired_;
};

void RegisterCinemaTypes();

}  // namespace th
