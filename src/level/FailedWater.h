#pragma once
// A water volume: the level fails as soon as the player's vehicle enters it.
#include "platform/engine/Registry.h"

namespace th {

class FailedWater : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    static void Reflect(Fields<FailedWater>&) {}
};

}  // namespace th
