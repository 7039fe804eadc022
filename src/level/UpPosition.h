#pragma once
// Two-state position markers: leaving the volume shows the "up" marker (UpPosition) or the
// "down" marker (DownPosition) and hides the other.
#include <vector>

#include "platform/engine/Registry.h"

namespace th {

class UpPosition : public Component {
public:
    std::vector<Handle<GameObject>> PosShow;  // 0 the "up" marker, 1 the "down" marker
    void OnTriggerExit(Collider& other) override;
    static void Reflect(Fields<UpPosition>& f) { f.field("PosShow", &UpPosition::PosShow); }
};

}  // namespace th
