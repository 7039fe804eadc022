#pragma once
// A collider's geometry in its object's local space (before the object's scale), as the physics
// world reads it. Colliders describe themselves with this; the world builds its own shapes from
// it and rebuilds them when the description changes.
#include <cstddef>
#include <vector>

#include "platform/engine/Math.h"

namespace th {

struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh, HeightField };

    Kind kind = Kind::Box;
    Vec3 center;
    Vec3 size;          // Box: full extents
    float radius = 0;   // Sphere, Capsule
    float height = 0;   // Capsule: end to end, caps included
    int direction = 1;  // Capsule: axis 0 = X, 1 = Y, 2 = Z
    // Mesh: triangle list; HeightField: rows * columns heights, row-major (row = Z, column = X).
    const std::vector<Vec3>* vertices = nullptr;
    const std::vector<int>* triangles = nullptr;
    const std::vector<float>* heights = nullptr;
    int columns = 0;
    int rows = 0;
    float spacing = 1;  // HeightField: distance between grid points
    size_t dataSize = 0;
    unsigned dataVersion = 0;

    bool operator==(const ColliderShape&) const = default;
};

}  // namespace th
