/*
 * Turns a clip matrix into six planes and tests spheres against them. The test errs towards
 * visible: a sphere outside near a corner can still pass.
 */
#include "platform/render/Frustum.h"

#include <cmath>

namespace th {

Frustum::Frustum(const Mat4& m) {
    // Gribb and Hartmann: each plane is the last row of the matrix plus or minus another row.
    for (int i = 0; i < 6; ++i) {
        // Planes 0 and 1 take row 0 with plus and minus (left and right), 2 and 3 row 1, 4 and 5
        // row 2.
        int row = i / 2;
        float sign = i % 2 == 0 ? 1.0f : -1.0f;
        float len = 0;
        for (int k = 0; k < 4; ++k) {
            planes_[i][k] = m.at(3, k) + sign * m.at(row, k);
            if (k < 3) len += planes_[i][k] * planes_[i][k];
        }
        len = std::sqrt(len);
        // Unit normals make the sum in SphereVisible a true distance, comparable with the radius.
        if (len > 1e-12f)
            for (float& v : planes_[i])
                v /= len;
    }
}

bool Frustum::SphereVisible(Vec3 c, float r) const {
    for (const auto& p : planes_)
        if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
    return true;
}

void BoundingSphere(const Mat4& model, Vec3 localCenter, Vec3* center, float* radius) {
    *center = model.TransformPoint(localCenter);
    // Squared column lengths add up to the squared diagonal: a 2 x 1 x 2 box gives sqrt(9) / 2 =
    // 1.5.
    float sum = 0;
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            sum += model.at(row, col) * model.at(row, col);
    *radius = 0.5f * std::sqrt(sum);
}

}  // namespace th
