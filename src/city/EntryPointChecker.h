#pragma once
// A junction exit: compares the vehicle's heading with the one stored at the last signal and,
// for a left or right turn, asks CityHandler to judge the indicator.
#include "city/BodyTouch.h"
#include "platform/engine/Registry.h"

namespace th {

class EntryPointChecker : public Component {
public:
    enum class Turn { None, Left, Right };
    // The turn a heading change d (stored heading minus current, degrees, unwrapped) makes:
    // left for 35 < d < 110 or -300 < d < -200, right for 200 < d < 300 or -110 < d < -35, all
    // bounds exclusive; anything else is not judged.
    static Turn Classify(float d);

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Reflect(Fields<EntryPointChecker>&) {}

private:
    BodyTouch touch_;
};

}  // namespace th
