#pragma once
// The mini-map camera: every LateUpdate it takes the x and z position of MiniMapTarget[i], i
// being the stored "CurrentTarvo" (the chosen vehicle; 0 when absent), and keeps its own height
// and rotation. A missing target leaves it where it is.
#include <vector>

#include "platform/engine/Registry.h"

namespace th {

class miniCameraScript : public Component {
public:
    std::vector<Handle<GameObject>> MiniMapTarget;

    void LateUpdate() override;

    static void Reflect(Fields<miniCameraScript>& f) {
        f.field("MiniMapTarget", &miniCameraScript::MiniMapTarget);
    }
};

}  // namespace th
