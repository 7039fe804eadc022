#pragma once
// A wheel's suspension spring: `spring` N/m, `damper` N·s/m, and `targetPosition`, the point
// along the travel where the spring starts to push (0: fully extended, the usual choice).
#include "platform/engine/Registry.h"

namespace th {

struct JointSpring {
    float spring = 35000.0f;
    float damper = 4500.0f;
    float targetPosition = 0.0f;

    static void Reflect(Fields<JointSpring>& f) {
        f.field("spring", &JointSpring::spring)
            .field("damper", &JointSpring::damper)
            .field("targetPosition", &JointSpring::targetPosition);
    }
};

}  // namespace th
