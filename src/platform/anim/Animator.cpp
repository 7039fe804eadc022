/*
 * Moves an object, or named children of it, by one-off clips and by a state machine, both driven
 * from Update. A frame first advances the running clip, then takes at most one transition, then
 * poses the current state and fires the events its clock has passed. Clip and state write the same
 * local transform, so a state that poses the object itself overrides a clip in that frame. Poses
 * are computed from stored rest or start poses rather than added up frame by frame, so those must
 * be captured before anything is moved.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace th {

void Animator::Awake() {
    // The rest pose is taken once: waking again after the object has moved must not shift the base
    // of its states.
    if (!rested_) {
        rested_ = true;
        restPos_ = transform().localPosition;
        restRot_ = transform().localRotation;
    }
    if (currentState.empty() && !entry.empty()) Enter(entry);
}

// Tests that fail do so every frame, so each text is logged once per animator.
void Animator::Warn(const std::string& what) {
    if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return;
    warned_.push_back(what);
    Log::Warning("Animator on '" + gameObject()->name + "': " + what);
}

AnimParameter* Animator::Param(const std::string& name) {
    for (auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

const AnimParameter* Animator::Param(const std::string& name) const {
    for (auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

AnimState* Animator::State(const std::string& name) {
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

void Animator::StartClip(const std::string& trigger) {
    for (size_t k = 0; k < clips.size(); ++k) {
        if (clips[k].trigger != trigger) continue;
        playing_ = static_cast<int>(k);
        elapsed_ = 0;
        // The clip is relative to where the object stands now. Restarting a clip that moves up by
        // 4 when it has reached 2 ends at 6, not 4. Only the first clip of a trigger is found, and
        // an unknown trigger leaves a running clip going.
        fromPos_ = transform().localPosition;
        fromRot_ = transform().localRotation;
        return;
    }
}

void Animator::SetTrigger(std::string name) {
    // Unlike SetBool, this does not add an undeclared parameter; the clip starts either way.
    if (AnimParameter* p = Param(name)) p->value = true;
    StartClip(name);
}

void Animator::ResetTrigger(const std::string& name) {
    if (AnimParameter* p = Param(name); p && p->trigger) p->value = false;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (AnimParameter* p = Param(name))
        p->value = value;
    else
        parameters.push_back({name, false, value});
}

bool Animator::GetBool(const std::string& name) const {
    const AnimParameter* p = Param(name);
    return p && p->value;
}

void Animator::Play(std::string stateName) {
    // Lets callers repeat Play every frame without restarting the state's clock or its clip.
    if (stateName == currentState) return;
    if (State(stateName)) {
        Enter(stateName);
        return;
    }
    // A state without a pose: it is named, and a clip of that trigger plays.
    currentState = stateName;
    stateTime = 0;
    StartClip(stateName);
}

void Animator::Enter(const std::string& name) {
    if (!State(name)) {
        Warn("no state '" + name + "'");
        return;
    }
    currentState = name;
    stateTime = 0;
    // A state that does not loop blends from this pose, so interrupting another state halfway
    // causes no jump.
    statePos_ = transform().localPosition;
    stateRot_ = transform().localRotation;
}

bool Animator::Holds(const AnimTransition& t) {
    if (!t.from.empty() && t.from != currentState) return false;
    // Without this, a transition from any state would re-enter its own target each frame and hold
    // stateTime near 0.
    if (t.from.empty() && t.to == currentState) return false;
    for (auto& c : t.conditions) {
        const AnimParameter* p = Param(c.parameter);
        if (!p) {
            Warn("no parameter '" + c.parameter + "'");
            return false;
        }
        // A trigger ignores the condition's `value` and only has to be set; a bool must equal it,
        // so `value` false holds while the bool is false. A transition without conditions holds at
        // once.
        if (p->trigger ? !p->value : p->value != c.value) return false;
    }
    return true;
}

// The longest track sets the length for all of them, so shorter tracks hold their last key until
// the loop restarts and the parts stay in step.
float AnimState::TrackLength() const {
    float end = 0;
    for (const AnimTrack& t : tracks)
        for (const AnimKey& k : t.keys)
            end = std::max(end, k.time);
    return end;
}

// The returned pointer leads into partRests_ and is good only until the next call, which may grow
// the vector.
Animator::PartRest* Animator::Rest(const std::string& path) {
    for (PartRest& r : partRests_)
        if (r.path == path) return r.part ? &r : nullptr;
    Transform* t = transform().Find(path);
    if (!t) {
        Warn("no part '" + path + "'");
        // The miss is remembered with an empty handle, so the search is not repeated; a child
        // added later under this path is not picked up.
        partRests_.push_back({path, nullptr, {}, {}});
        return nullptr;
    }
    partRests_.push_back(
        {path, Handle<GameObject>(t->gameObject()), t->localPosition, t->localRotation});
    return &partRests_.back();
}

void Animator::PoseTracks(const AnimState& s) {
    float length = s.TrackLength();
    float at = stateTime;
    // With a length of 0.6, a stateTime of 1.5 poses the parts as at 0.3.
    if (s.loop && length > 0) at = std::fmod(stateTime, length);
    for (const AnimTrack& track : s.tracks) {
        if (track.keys.empty()) continue;
        PartRest* rest = Rest(track.part);
        if (!rest) continue;
        // The keys either side of `at` (keys are in time order); before the first or after the
        // last, that key alone.
        const AnimKey* a = &track.keys.front();
        const AnimKey* b = &track.keys.back();
        for (const AnimKey& k : track.keys) {
            if (k.time <= at) a = &k;
            if (k.time >= at) {
                b = &k;
                break;
            }
        }
        float span = b->time - a->time;
        // Keys at 0.3 and 0.6 with `at` 0.45 give 0.5. When both pointers name one key the span is
        // 0, and the test avoids dividing by it.
        float t = span > 1e-6f ? Clamp01((at - a->time) / span) : 0.0f;
        Transform& part = rest->part->transform();
        part.localPosition = rest->pos + Vec3::Lerp(a->offset, b->offset, t);
        part.localRotation =
            rest->rot * Quat::Slerp(Quat::Euler(a->rotation), Quat::Euler(b->rotation), t);
        part.Touch();
    }
}

void Animator::PoseState(float dt) {
    AnimState* s = State(currentState);
    if (!s) return;
    float before = stateTime;
    stateTime += dt;
    if (!s->tracks.empty()) {
        PoseTracks(*s);
    } else {
        PoseObject(*s);
    }
    // Events come after the pose, so bound calls see this frame's position.
    FireEvents(*s, before, dt);
}

void Animator::PoseObject(const AnimState& st) {
    const AnimState* s = &st;
    Vec3 targetPos = restPos_ + s->offset;
    Quat targetRot = restRot_ * Quat::Euler(s->rotation);
    if (s->loop && s->duration > 0) {
        // A triangle wave: rest to pose in `duration`, back in `duration`.
        float phase = std::fmod(stateTime, 2 * s->duration) / s->duration;
        float t = phase <= 1 ? phase : 2 - phase;
        transform().localPosition = Vec3::Lerp(restPos_, targetPos, t);
        transform().localRotation = Quat::Slerp(restRot_, targetRot, t);
    } else {
        float t = s->duration > 0 ? Clamp01(stateTime / s->duration) : 1.0f;
        transform().localPosition = Vec3::Lerp(statePos_, targetPos, t);
        transform().localRotation = Quat::Slerp(stateRot_, targetRot, t);
    }
    transform().Touch();
}

void Animator::FireEvents(AnimState& st, float before, float dt) {
    AnimState* s = &st;
    // Events fire when the state's clock passes their time; a looping state repeats them every
    // swing there and back (every run through its keys, for keyframed parts).
    float period = s->loop && s->duration > 0 ? 2 * s->duration : 0;
    if (!s->tracks.empty()) period = s->loop ? s->TrackLength() : 0;
    std::string entered = currentState;
    for (auto& e : s->events) {
        bool due = false;
        if (period > 0) {
            float a = before, b = stateTime;
            // Only the latest firing time is tested, so an event fires at most once a frame,
            // however long the frame. With time 0.3 and period 0.6, a step from 0.85 to 0.95 gives
            // k = 1 and `at` 0.9, which is due. The last test keeps an event at 1.0 from firing
            // early at 0.4.
            float k = std::floor((b - e.time) / period);
            float at = e.time + k * period;  // the latest firing time not after b
            due = at > a && at <= b && at >= e.time;
        } else {
            due = before < e.time && stateTime >= e.time;
            // An event at time 0 has no earlier moment to cross, so it fires on the first step
            // that moves the clock; `dt` > 0 keeps it from repeating while game time stands still.
            if (e.time <= 0 && before == 0 && dt > 0) due = true;
        }
        if (due) {
            e.fire.Invoke();
            // The remaining events belong to the state just left, and stateTime has started again.
            if (currentState != entered) return;  // the event changed state
        }
    }
}

void Animator::Update() {
    if (playing_ >= 0) {
        AnimClip& c = clips[static_cast<size_t>(playing_)];
        elapsed_ += Time::deltaTime();
        float t = c.duration > 0 ? Clamp01(elapsed_ / c.duration) : 1.0f;
        transform().localPosition = fromPos_ + c.moveBy * t;
        // Scaling the angles, rather than blending two rotations, lets a clip turn past 180
        // degrees: a `rotateBy` of 360 is at 180 halfway.
        transform().localRotation = fromRot_ * Quat::Euler(c.rotateBy * t);
        transform().Touch();
        if (t >= 1.0f) {
            // Cleared before the call, so that a bound call can start the next clip without having
            // it cancelled here.
            playing_ = -1;
            c.onEnd.Invoke();
        }
    }
    if (states.empty()) return;
    for (auto& t : transitions) {
        if (!Holds(t)) continue;
        // Only the triggers this transition names are used up; others stay set for a later one,
        // and bools keep their value.
        for (auto& c : t.conditions)
            if (AnimParameter* p = Param(c.parameter); p && p->trigger) p->value = false;
        Enter(t.to);
        break;
    }
    if (!currentState.empty()) PoseState(Time::deltaTime());
}

void RegisterAnimTypes() {
    Registry::Get().Add<Animator>("Animator");
}

}  // namespace th
