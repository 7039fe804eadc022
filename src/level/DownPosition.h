#pragma once
#include <vector>

#include "platform/engine/Registry.h"

namespace th {

// See UpPosition: leaving this volume shows the "down" marker.
class DownPosition : public Component {
public:
    std::vector<Handle<GameObject>> PosShow;  // 0 the "up" marker, 1 the "down" marker
    void OnTriggerExit(Collider& other) override;
    static void Reflect(Fields<DownPosition>& f) { f.field("PosShow", &DownPosition::PosShow); }
};

}  // namespace th
