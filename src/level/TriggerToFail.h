#pragma once
#include "platform/engine/Registry.h"

namespace th {

// A fail volume that acts only while the stored mode identifier is "Mode2".
class TriggerToFail : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    static void Reflect(Fields<TriggerToFail>&) {}
};

}  // namespace th
