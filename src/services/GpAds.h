#pragma once
// Placed on panels that show a medium rectangle: while the panel is up the medium rectangle
// replaces the banner, and the banner comes back when it closes.
#include "platform/engine/Registry.h"

namespace th {

class GpAds : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(Fields<GpAds>&) {}
};

}  // namespace th
