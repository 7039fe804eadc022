#pragma once
// A 4x4 matrix for the renderer, column-major like OpenGL (m[column * 4 + row]). Built for the
// engine's left-handed, Y-up world: cameras look along +Z in view space, and the projections map
// that view space straight into OpenGL clip space.
#include "platform/engine/Math.h"

namespace th {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    Mat4 operator*(const Mat4& o) const;
    // The point with w = 1, divided by the resulting w.
    Vec3 TransformPoint(Vec3 p) const;
    Vec3 TransformDirection(Vec3 d) const;
    // The general inverse; the identity for a singular matrix.
    Mat4 Inverse() const;

    static Mat4 Identity() { return {}; }
    // Translation * rotation * scale.
    static Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);
    // The view matrix of an eye at `position` turned by `rotation` (no scale).
    static Mat4 View(Vec3 position, Quat rotation);
    // Perspective with a vertical field of view in degrees; view-space z in [near, far] maps to
    // depth -1..1.
    static Mat4 Perspective(float fovYDeg, float aspect, float near, float far);
    static Mat4 Ortho(float left, float right, float bottom, float top, float near, float far);
};

// The upper 3x3 of the inverse transpose of `model`, column-major, for transforming normals of
// scaled objects.
void NormalMatrix(const Mat4& model, float out[9]);

}  // namespace th
