/*
 * Runs a signal head as a clock over one cycle: the time within the cycle picks the state, and the
 * state picks the lamp. Control can pass to a holder object or to the held flag, and while either
 * applies the clock stands still. Release sets the clock to match the state shown, so cycling goes
 * on without a jump.
 */
#include "platform/traffic/TrafficSignal.h"

#include <cmath>

#include "platform/engine/Time.h"

namespace th {

SignalState TrafficSignal::StateAt(float t) const {
    if (t < redTime) return SignalState::Red;
    if (t < redTime + greenTime) return SignalState::Green;
    return SignalState::Amber;
}

void TrafficSignal::Show(SignalState s) {
    state = static_cast<int>(s);
    if (GameObject* g = redLamp.get()) g->SetActive(s == SignalState::Red);
    if (GameObject* g = greenLamp.get()) g->SetActive(s == SignalState::Green);
    if (GameObject* g = amberLamp.get()) g->SetActive(s == SignalState::Amber);
}

void TrafficSignal::Release() {
    held = false;
    // Resume at the start of the state shown, so a hand-set green gets its full green time.
    switch (signalState()) {
        case SignalState::Red:
            cycleTime = 0;
            break;
        case SignalState::Green:
            cycleTime = redTime;
            break;
        case SignalState::Amber:
            cycleTime = redTime + greenTime;
            break;
    }
}

void TrafficSignal::Awake() {
    float len = cycleLength();
    // The double fmod brings a negative offset into the cycle: with 17, 12 and 3 seconds, an
    // offset of -5 gives -5, then 27, which is green. A cycle of no length stays at 0.
    cycleTime = len > 0 ? std::fmod(std::fmod(offset, len) + len, len) : 0;
    Show(held ? signalState() : StateAt(cycleTime));
}

void TrafficSignal::Update() {
    GameObject* h = holder.get();
    bool byHolder = h && h->activeInHierarchy();
    // Acts only on the change, so the lamps are not forced back to red every frame while the
    // holder switches them.
    if (byHolder != held_by_holder_) {
        held_by_holder_ = byHolder;
        if (byHolder) {
            Show(SignalState::Red);
        } else {
            Release();
        }
    }
    if (byHolder) {
        // Whoever holds it switches the lamps; the state follows what is shown.
        if (GameObject* g = greenLamp.get(); g && g->activeSelf())
            state = static_cast<int>(SignalState::Green);
        else if (GameObject* a = amberLamp.get(); a && a->activeSelf())
            state = static_cast<int>(SignalState::Amber);
        else
            state = static_cast<int>(SignalState::Red);
        return;
    }
    if (held) return;
    float len = cycleLength();
    if (len <= 0) return;
    cycleTime = std::fmod(cycleTime + Time::deltaTime(), len);
    SignalState s = StateAt(cycleTime);
    if (static_cast<int>(s) != state) Show(s);
}

}  // namespace th
