#pragma once
// The hidden component through which the local ad network joins a running engine: while it
// lives the network runs as an engine module (its timed steps at the start of every frame).
#include "platform/engine/Registry.h"

namespace th {

class AdNetworkClock : public Component {
public:
    void Awake() override;
    void OnDestroy() override;
    static void Reflect(Fields<AdNetworkClock>&) {}
};

}  // namespace th
