#pragma once
// Ground with relief: the object's HeightFieldCollider holds the grid (it is what vehicles
// drive on), and on Awake the grid is handed to the HeightFieldRenderer on the same object, so
// what is drawn is exactly what is driven on and the scene file lists the heights once.
#include "platform/engine/Registry.h"

namespace th {

class Terrain : public Component {
public:
    void Awake() override;

    static void Reflect(Fields<Terrain>&) {}
};

}  // namespace th
