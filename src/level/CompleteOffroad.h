#pragma once
// The finish line of off-road and trolley levels; in the trolley mode it waits for the hitched
// trolley. It neither retags the vehicle nor takes its controls: the vehicle freezes a second
// after crossing.
#include "platform/engine/Registry.h"

namespace th {

class CompleteOffroad : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    static void Reflect(Fields<CompleteOffroad>&) {}

private:
    Routine Sequence();
};

}  // namespace th
