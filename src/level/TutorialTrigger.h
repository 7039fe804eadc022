#pragma once
#include "platform/engine/Registry.h"

namespace th {

// Marks an object for the tutorial level; it has no behaviour.
class TutorialTrigger : public Component {
public:
    static void Reflect(Fields<TutorialTrigger>&) {}
};

}  // namespace th
