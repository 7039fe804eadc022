#pragma once
// Static terrain from a height grid: `rows` x `columns` heights (row-major, rows along Z,
// columns along X), `spacing` metres apart, centred on the object (plus `center`) in X and Z;
// heights are in metres above the object. Static only, like MeshCollider. After editing the
// heights at run time, call MarkChanged().
#include <vector>

#include "platform/physics/Collider.h"

namespace th {

class HeightFieldCollider : public Collider {
public:
    std::vector<float> heights;
    int columns = 0;
    int rows = 0;
    float spacing = 1.0f;

    void MarkChanged() { ++version_; }
    ColliderShape shape() const override;

    static void Reflect(Fields<HeightFieldCollider>& f) {
        f.base<Collider>()
            .field("heights", &HeightFieldCollider::heights)
            .field("columns", &HeightFieldCollider::columns)
            .field("rows", &HeightFieldCollider::rows)
            .field("spacing", &HeightFieldCollider::spacing);
    }

private:
    unsigned version_ = 0;
};

}  // namespace th
