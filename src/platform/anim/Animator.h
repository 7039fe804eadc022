#pragma once
// A small animator: named triggers start clips that move and turn the object by a set amount
// over a set time (game time), and fire the clip's bound calls when they end. Enough for lifts,
// barriers and doors made of primitives.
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

class Animator : public Component {
public:
    std::vector<AnimClip> clips;

    // Starts the first clip with that trigger; unknown triggers are ignored.
    void SetTrigger(std::string name);
    bool isPlaying() const { return playing_ >= 0; }
    void Update() override;

    static void Reflect(Fields<Animator>& f) {
        f.field("clips", &Animator::clips).op("SetTrigger", &Animator::SetTrigger);
    }

private:
    int playing_ = -1;
    float elapsed_ = 0;
    Vec3 fromPos_;
    Quat fromRot_;
};

void RegisterAnimTypes();

}  // namespace th
