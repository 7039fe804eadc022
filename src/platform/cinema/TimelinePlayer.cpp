/*
 * Drives a cut-scene from one clock compared with authored times. Play resets the clock and the
 * per-item state, Update advances it, then ApplyTracks switches objects and cameras before FireDue
 * runs the calls that have come due. Those calls may stop or skip the timeline, so isPlaying is
 * checked again after each one.
 */
#include "platform/cinema/TimelinePlayer.h"

#include <algorithm>

#include "platform/cinema/VirtualCamera.h"
#include "platform/engine/Time.h"

namespace th {

void TimelinePlayer::Start() {
    // A Play that came before Start is left running, not restarted.
    if (playOnAwake && !isPlaying) Play();
}

void TimelinePlayer::Play() {
    time = 0;
    isPlaying = true;
    signalFired_.assign(signals.size(), 0);
    captionFired_.assign(captions.size(), 0);
    // Forcing sets every target, whatever state an earlier play left. Items at time 0 wait for the
    // next Update.
    ApplyTracks(0, true);
}

void TimelinePlayer::Stop() {
    isPlaying = false;
}

void TimelinePlayer::Skip() {
    // Skip may come before any Play, when these lists are still empty.
    if (signalFired_.size() != signals.size()) signalFired_.assign(signals.size(), 0);
    if (captionFired_.size() != captions.size()) captionFired_.assign(captions.size(), 0);
    std::fill(signalFired_.begin(), signalFired_.end(), 1);
    std::fill(captionFired_.begin(), captionFired_.end(), 1);
    time = duration;
    ApplyTracks(time, actState_.size() != activations.size());
    isPlaying = false;
    onSkip.Invoke();
    onFinished.Invoke();
}

void TimelinePlayer::ApplyTracks(float t, bool force) {
    // -1 matches neither wanted value, so every item is set below.
    if (force || actState_.size() != activations.size()) actState_.assign(activations.size(), -1);
    if (force || shotState_.size() != shots.size()) shotState_.assign(shots.size(), -1);
    for (size_t i = 0; i < activations.size(); ++i) {
        const auto& a = activations[i];
        // The end is exclusive: with start 0 and end 8, t = 8 is already off.
        char want = t >= a.start && t < a.end;
        if (want == actState_[i]) continue;
        actState_[i] = want;
        if (GameObject* g = a.target.get()) g->SetActive(want);
    }
    // Shots off first, then on, so a camera in two back-to-back shots stays enabled.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < shots.size(); ++i) {
            const auto& s = shots[i];
            char want = t >= s.start && t < s.end;
            if (want != pass || want == shotState_[i]) continue;
            shotState_[i] = want;
            if (VirtualCamera* c = s.camera.get()) c->SetEnabled(want);
        }
    // Covers overlapping shots of one camera: with 0 to 5 and 3 to 8, the first disables it at 5
    // while the second, already on, is skipped above.
    for (size_t i = 0; i < shots.size(); ++i)
        if (shotState_[i] == 1)
            if (VirtualCamera* c = shots[i].camera.get(); c && !c->enabled()) c->SetEnabled(true);
}

void TimelinePlayer::FireDue(float t) {
    // Repeatedly take the earliest unfired item due by t, so that calls made by one item (which
    // may stop or skip the timeline) are seen before the next fires.
    while (isPlaying) {
        int sig = -1, cap = -1;
        for (size_t i = 0; i < signals.size(); ++i)
            if (!signalFired_[i] && signals[i].time <= t &&
                (sig < 0 || signals[i].time < signals[static_cast<size_t>(sig)].time))
                sig = static_cast<int>(i);
        for (size_t i = 0; i < captions.size(); ++i)
            if (!captionFired_[i] && captions[i].time <= t &&
                (cap < 0 || captions[i].time < captions[static_cast<size_t>(cap)].time))
                cap = static_cast<int>(i);
        if (sig < 0 && cap < 0) return;
        // On equal times the signal goes before the caption.
        bool takeSignal = sig >= 0 && (cap < 0 || signals[static_cast<size_t>(sig)].time <=
                                                      captions[static_cast<size_t>(cap)].time);
        if (takeSignal) {
            signalFired_[static_cast<size_t>(sig)] = 1;
            signals[static_cast<size_t>(sig)].fire.Invoke();
        } else {
            captionFired_[static_cast<size_t>(cap)] = 1;
            onCaption.Invoke(captions[static_cast<size_t>(cap)].text);
        }
    }
}

void TimelinePlayer::Update() {
    if (!isPlaying) return;
    // Clamped so that the last step lands on duration and items at exactly that time still fire.
    time = std::min(duration, time + Time::deltaTime());
    ApplyTracks(time, false);
    FireDue(time);
    // A call that skipped the timeline has already run onFinished; this check avoids a second run.
    if (isPlaying && time >= duration) {
        isPlaying = false;
        onFinished.Invoke();
    }
}

void RegisterCinemaTypes() {
    auto& r = Registry::Get();
    r.Add<VirtualCamera>("VirtualCamera");
    r.Add<CameraBrain>("CameraBrain");
    r.Add<TimelinePlayer>("TimelinePlayer");
}

}  // namespace th
