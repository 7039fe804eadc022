#pragma once
// A signal head at a stop line. It cycles red -> green -> amber -> red on its authored timings
// (game time), starting `offset` seconds into the cycle, and shows exactly the lamp object of its
// state. Checkers read `state` or whether `redLamp` is active. A held signal stops cycling and
// keeps the state it was last given (SetRed / SetGreen / SetAmber); Release resumes the cycle
// from the start of the state it shows. A signal with a `holder` turns red and is held while that
// object is active in the scene (a cut-scene switches its lamps by hand meanwhile: the state
// follows the lamp shown); when the holder goes, the signal cycles on from the state it shows.
#include "platform/engine/Registry.h"

namespace th {

enum class SignalState { Red = 0, Green = 1, Amber = 2 };

class TrafficSignal : public Component {
public:
    float redTime = 17;
    float greenTime = 12;
    float amberTime = 3;
    float offset = 0;
    bool held = false;
    Handle<GameObject> holder;
    Handle<GameObject> redLamp;
    Handle<GameObject> amberLamp;
    Handle<GameObject> greenLamp;

    // State: 0 red, 1 green, 2 amber; `cycleTime` runs from 0 to the cycle's length.
    int state = 0;
    float cycleTime = 0;

    SignalState signalState() const { return static_cast<SignalState>(state); }
    bool isRed() const { return state == 0; }
    bool isGreen() const { return state == 1; }
    float cycleLength() const { return redTime + greenTime + amberTime; }

    void SetRed() { Show(SignalState::Red); }
    void SetGreen() { Show(SignalState::Green); }
    void SetAmber() { Show(SignalState::Amber); }
    void Hold() { held = true; }
    void Release();

    void Awake() override;
    void Update() override;

    static void Reflect(Fields<TrafficSignal>& f) {
        f.field("redTime", &TrafficSignal::redTime)
            .field("greenTime", &TrafficSignal::greenTime)
            .field("amberTime", &TrafficSignal::amberTime)
            .field("offset", &TrafficSignal::offset)
            .field("held", &TrafficSignal::held)
            .field("holder", &TrafficSignal::holder)
            .field("redLamp", &TrafficSignal::redLamp)
            .field("amberLamp", &TrafficSignal::amberLamp)
            .field("greenLamp", &TrafficSignal::greenLamp)
            .field("state", &TrafficSignal::state)
            .field("cycleTime", &TrafficSignal::cycleTime)
            .op("SetRed", &TrafficSignal::SetRed)
            .op("SetGreen", &TrafficSignal::SetGreen)
            .op("SetAmber", &TrafficSignal::SetAmber)
            .op("Hold", &TrafficSignal::Hold)
            .op("Release", &TrafficSignal::Release);
    }

private:
    void Show(SignalState s);
    SignalState StateAt(float t) const;
    bool held_by_holder_ = false;
};

}  // namespace th
