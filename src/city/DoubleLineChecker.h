#pragma once
// A double line: each crossing by the player's vehicle is fined.
#include "city/BodyTouch.h"
#include "platform/engine/Registry.h"

namespace th {

class DoubleLineChecker : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Reflect(Fields<DoubleLineChecker>&) {}

private:
    BodyTouch touch_;
};

}  // namespace th
