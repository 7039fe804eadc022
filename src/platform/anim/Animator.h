#pragma once
// A small animator for objects made of primitives (lifts, barriers, doors, people, signs).
//
// Clips: named triggers start clips that move and turn the object by a set amount over a set
// time (game time), and fire the clip's bound calls when they end.
//
// States: an animator can also hold named states, each a pose (offset and Euler turn from the
// object's rest pose, taken when the animator first wakes) reached over `duration` seconds from
// wherever the object is; a looping state swings back and forth between the rest pose and its
// pose. Bool and trigger parameters drive transitions between states; `Play(name)` jumps to a
// state at once. Animation events fire bound calls at set times after a state is entered.
//
//   {"type": "Animator", "parameters": [{"name": "isWalk"}, {"name": "Open", "trigger": true}],
//    "entry": "Idle",
//    "states": [{"name": "Idle"}, {"name": "Walk", "offset": [0, 0.1, 0], "duration": 0.3,
//                "loop": true, "events": [{"time": 0.3, "fire": [{"call": "X.Step"}]}]}],
//    "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "isWalk"}]},
//                    {"from": "Walk", "to": "Idle",
//                     "conditions": [{"parameter": "isWalk", "value": false}]}]}
//
// Transitions are tested every Update in their listed order; the first whose `from` matches
// the current state (an empty `from` matches any state but the target) and whose conditions
// all hold is taken. A trigger condition holds while the trigger is set and is used up by the
// transition that takes it. SetBool keeps a parameter of any name (one not declared is added);
// Play of a name with no state makes it the current state and starts the clip of that trigger.
// A transition naming an unknown parameter is never taken (logged once). A disabled animator
// keeps its parameters and moves nothing.
//
// Keyframed parts: a state with `tracks` poses children of the animator's object instead of the
// object itself (an animal's legs, head and tail, while its object walks the world): each track
// names a child by path and lists keys (time, offset and Euler turn from the child's rest pose);
// poses between keys are blended linearly, a looping state starts over after its last key, and
// a state that does not loop holds its last key. Parts a state does not name keep their pose.
//
//   {"name": "Walk", "loop": true, "tracks": [{"part": "Leg FL", "keys": [
//       {"time": 0, "rotation": [25, 0, 0]}, {"time": 0.3, "rotation": [-25, 0, 0]},
//       {"time": 0.6, "rotation": [25, 0, 0]}]}]}
#include <string>
#include <vector>

#include "platform/engine/Registry.h"

namespace th {

struct AnimClip {
    std::string trigger;  // SetTrigger(trigger) starts the clip
    Vec3 moveBy;          // local offset reached at the end
    Vec3 rotateBy;        // local Euler degrees reached at the end
    float duration = 1;   // seconds of game time
    Event<> onEnd;        // calls bound in the scene (animation events)
    static void Reflect(Fields<AnimClip>& f) {
        f.field("trigger", &AnimClip::trigger)
            .field("moveBy", &AnimClip::moveBy)
            .field("rotateBy", &AnimClip::rotateBy)
            .field("duration", &AnimClip::duration)
            .field("onEnd", &AnimClip::onEnd);
    }
};

struct AnimParameter {
    std::string name;
    bool trigger = false;  // a trigger is set by SetTrigger and used up by a transition
    bool value = false;
    static void Reflect(Fields<AnimParameter>& f) {
        f.field("name", &AnimParameter::name)
            .field("trigger", &AnimParameter::trigger)
            .field("value", &AnimParameter::value);
    }
};

struct AnimEvent {
    float time = 0;  // seconds after the state was entered
    Event<> fire;
    static void Reflect(Fields<AnimEvent>& f) {
        f.field("time", &AnimEvent::time).field("fire", &AnimEvent::fire);
    }
};

struct AnimKey {
    float time = 0;  // seconds after the state was entered
    Vec3 offset;     // local offset from the part's rest pose
    Vec3 rotation;   // local Euler degrees from the part's rest pose
    static void Reflect(Fields<AnimKey>& f) {
        f.field("time", &AnimKey::time)
            .field("offset", &AnimKey::offset)
            .field("rotation", &AnimKey::rotation);
    }
};

struct AnimTrack {
    std::string part;  // a child's path from the animator's object
    std::vector<AnimKey> keys;
    static void Reflect(Fields<AnimTrack>& f) {
        f.field("part", &AnimTrack::part).field("keys", &AnimTrack::keys);
    }
};

struct AnimState {
    std::string name;
    Vec3 offset;         // local offset from the rest pose
    Vec3 rotation;       // local Euler degrees from the rest pose
    float duration = 0;  // seconds to reach the pose (0: at once)
    bool loop = false;   // swing between the rest pose and the pose, `duration` each way
    std::vector<AnimEvent> events;
    std::vector<AnimTrack> tracks;  // keyframed parts (then the object itself is not posed)
    static void Reflect(Fields<AnimState>& f) {
        f.field("name", &AnimState::name)
            .field("offset", &AnimState::offset)
            .field("rotation", &AnimState::rotation)
            .field("duration", &AnimState::duration)
            .field("loop", &AnimState::loop)
            .field("events", &AnimState::events)
            .field("tracks", &AnimState::tracks);
    }
    // The time of the last key of any track (0 without tracks).
    float TrackLength() const;
};

struct AnimCondition {
    std::string parameter;
    bool value = true;  // a bool parameter must equal this; a trigger must be set
    static void Reflect(Fields<AnimCondition>& f) {
        f.field("parameter", &AnimCondition::parameter).field("value", &AnimCondition::value);
    }
};

struct AnimTransition {
    std::string from;  // empty: any state
    std::string to;
    std::vector<AnimCondition> conditions;
    static void Reflect(Fields<AnimTransition>& f) {
        f.field("from", &AnimTransition::from)
            .field("to", &AnimTransition::to)
            .field("conditions", &AnimTransition::conditions);
    }
};

class Animator : public Component {
public:
    std::vector<AnimClip> clips;
    std::vector<AnimParameter> parameters;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    std::string entry;  // the state entered on waking (none when empty)

    // State, readable by the console.
    std::string currentState;
    float stateTime = 0;  // seconds in the current state

    // Starts the first clip with that trigger and sets the trigger parameter of that name.
    void SetTrigger(std::string name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    // False for a parameter never set.
    bool GetBool(const std::string& name) const;
    // Enters the state at once (entering the state that plays already keeps it running).
    void Play(std::string stateName);
    bool isPlaying() const { return playing_ >= 0; }

    void Awake() override;
    void Update() override;

    static void Reflect(Fields<Animator>& f) {
        f.field("clips", &Animator::clips)
            .field("parameters", &Animator::parameters)
            .field("states", &Animator::states)
            .field("transitions", &Animator::transitions)
            .field("entry", &Animator::entry)
            .field("currentState", &Animator::currentState)
            .field("stateTime", &Animator::stateTime)
            .op("SetTrigger", &Animator::SetTrigger)
            .op("Play", &Animator::Play);
    }

private:
    AnimParameter* Param(const std::string& name);
    const AnimParameter* Param(const std::string& name) const;
    AnimState* State(const std::string& name);
    void Enter(const std::string& name);
    void StartClip(const std::string& trigger);
    bool Holds(const AnimTransition& t);
    void PoseState(float dt);
    void PoseObject(const AnimState& s);
    void PoseTracks(const AnimState& s);
    void FireEvents(AnimState& s, float before, float dt);
    struct PartRest {
        std::string path;
        Handle<GameObject> part;
        Vec3 pos;
        Quat rot;
    };
    PartRest* Rest(const std::string& path);
    void Warn(const std::string& what);

    int playing_ = -1;
    float elapsed_ = 0;
    Vec3 fromPos_;
    Quat fromRot_;
    // Rest pose, and where the current state started from.
    bool rested_ = false;
    Vec3 restPos_;
    Quat restRot_;
    Vec3 statePos_;
    Quat stateRot_;
    std::vector<std::string> warned_;
    std::vector<PartRest> partRests_;
};

void RegisterAnimTypes();

}  // namespace th
