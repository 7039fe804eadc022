#pragma once
// The six planes of a view-projection's clip volume, for skipping objects that cannot be seen
// (by the camera, or by the sun's shadow map).
#include "platform/render/Mat4.h"

namespace th {

class Frustum {
public:
    explicit Frustum(const Mat4& viewProj);
    // False only when the sphere lies wholly outside one of the planes.
    bool SphereVisible(Vec3 center, float radius) const;

private:
    float planes_[6][4];  // a, b, c, d with (a, b, c) of unit length, pointing inwards
};

// The bounding sphere of a unit-box mesh drawn with `model` (centred on `localCenter`).
void BoundingSphere(const Mat4& model, Vec3 localCenter, Vec3* center, float* radius);

}  // namespace th
