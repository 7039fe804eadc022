#pragma once
// A trigger volume along the intro route. When the intro vehicle (tagged "Player") enters, it
// sets the indicator, holds the vehicle until the timeline releases it, or ends the intro.
#include "platform/engine/Registry.h"
#include "platform/vehicle/AIDriver.h"

namespace th {

class StopPoints : public Component {
public:
    enum class StopPointType {
        LeftIndicator = 0,
        RightIndicator = 1,
        SignalPoint = 2,
        ZebraCrossing = 3,
        EndPoint = 4
    };

    int Stoptype = 0;  // a StopPointType
    Handle<AIDriver> carAI;

    void OnTriggerEnter(Collider& other) override;

    static void Reflect(Fields<StopPoints>& f) {
        f.field("Stoptype", &StopPoints::Stoptype).field("carAI", &StopPoints::carAI);
    }

private:
    // A vehicle touches with several colliders at once; the end point starts play only once.
    bool ended_ = false;
};

using StopPointType = StopPoints::StopPointType;

}  // namespace th
