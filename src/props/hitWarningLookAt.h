#pragma once
// The hit-warning sign: each frame it turns to look at the level scene's follow camera.
#include "platform/engine/Registry.h"

namespace th {

class hitWarningLookAt : public Component {
public:
    void Update() override;
    static void Reflect(Fields<hitWarningLookAt>&) {}
};

}  // namespace th
