#pragma once
// A small animator: named triggers start clips that move and turn the object by a set amount
// over a set time (game time), and fire the clip's bound calls when they end. Enough for lifts,
// barriers and doors made of primitives.
//
// Bool parameters (SetBool / GetBool) are kept by name. Play(state) makes that the current state
// and starts the clip of that trigger; entering the state that plays already keeps it running.
// A disabled animator keeps its parameters and moves nothing.
#include <string>
#include <vector>

#include "platform/engine/Registry.h"

namespace th {

struct AnimParameter {
    std::string name;
    bool value = false;
    static void Reflect(Fields<AnimParameter>& f) {
        f.field("name", &AnimParameter::name).field("value", &AnimParameter::value);
    }
};

struct AnimClip {
    std::string trigger;  // SetTrigger(trigger) or Play(trigger) starts the clip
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

class Animator : public Component {
public:
    std::vector<AnimClip> clips;
    std::vector<AnimParameter> parameters;
    std::string currentState;  // the state last entered with Play

    // Starts the first clip with that trigger; unknown triggers are ignored.
    void SetTrigger(std::string name);
    void SetBool(const std::string& name, bool value);
    // False for a parameter never set.
    bool GetBool(const std::string& name) const;
    // Starts the state's clip unless that state is already the current one.
    void Play(std::string stateName);
    bool isPlaying() const { return playing_ >= 0; }
    void Update() override;

    static void Reflect(Fields<Animator>& f) {
        f.field("clips", &Animator::clips)
            .field("parameters", &Animator::parameters)
            .field("currentState", &Animator::currentState)
            .op("SetTrigger", &Animator::SetTrigger)
            .op("Play", &Animator::Play);
    }

private:
    void StartClip(size_t k);
    int playing_ = -1;
    float elapsed_ = 0;
    Vec3 fromPos_;
    Quat fromRot_;
};

void RegisterAnimTypes();

}  // namespace th
