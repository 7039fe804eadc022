#pragma once
// A double line: each crossing by the player's vehicle is fined.
#include "platform/engine/Registry.h"

namespace th {

class DoubleLineChecker : public Component {
public:
    void OnTriggerEnter(Collider& other) override;

    static void Reflect(Fields<DoubleLineChecker>&) {}
};

}  // namespace th
