#pragma once
// The garage's turntable: turns its object about the vertical axis at degreesPerSecond of real
// time (so a paused or slowed game still shows the vehicle turning). The vehicles on it are its
// children; the garage shows one at a time.
#include "platform/engine/Registry.h"

namespace th {

class Turntable : public Component {
public:
    float degreesPerSecond = 20;
    float angle = 0;  // degrees about the vertical axis, kept in 0..360

    void Update() override;
    // Turns by `seconds` worth of rotation and places the object at the new angle.
    void Advance(float seconds);

    static void Reflect(Fields<Turntable>& f) {
        f.field("degreesPerSecond", &Turntable::degreesPerSecond).field("angle", &Turntable::angle);
    }
};

}  // namespace th
