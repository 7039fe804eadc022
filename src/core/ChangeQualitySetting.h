#pragma once
// Picks the graphics quality from the device's memory when its scene starts: 1500 MB or less
// level 0, up to 2200 MB level 1, more level 2.
#include "platform/engine/Registry.h"

namespace th {

class ChangeQualitySetting : public Component {
public:
    void Start() override;
    static void Reflect(Fields<ChangeQualitySetting>&) {}
};

}  // namespace th
