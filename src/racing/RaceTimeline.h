#pragma once
// A small cut-scene player: when played (on enable, unless told otherwise) it runs its signals
// at their times in game time. A signal shows and hides objects, starts an animator clip and
// fires its bound calls. The race's intro, its countdown and its result animation are made of
// these; they are kept to what a timeline asset would hold so they can move onto one.
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/engine/Registry.h"

namespace th {

struct TimelineSignal {
    float time = 0;  // seconds after the start
    std::vector<Handle<GameObject>> show;
    std::vector<Handle<GameObject>> hide;
    Handle<Animator> animator;  // SetTrigger(trigger) when both are set
    std::string trigger;
    Event<> onSignal;
    static void Reflect(Fields<TimelineSignal>& f) {
        f.field("time", &TimelineSignal::time)
            .field("show", &TimelineSignal::show)
            .field("hide", &TimelineSignal::hide)
            .field("animator", &TimelineSignal::animator)
            .field("trigger", &TimelineSignal::trigger)
            .field("onSignal", &TimelineSignal::onSignal);
    }
};

class RaceTimeline : public Component {
public:
    std::vector<TimelineSignal> signals;
    bool playOnEnable = true;
    bool isPlaying = false;

    void Play();
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Fields<RaceTimeline>& f) {
        f.field("signals", &RaceTimeline::signals)
            .field("playOnEnable", &RaceTimeline::playOnEnable)
            .field("isPlaying", &RaceTimeline::isPlaying)
            .op("Play", &RaceTimeline::Play);
    }

private:
    Routine Run();
};

}  // namespace th
