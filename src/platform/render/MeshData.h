#pragma once
// Triangles on the CPU, ready to upload: positions, normals and texture coordinates per vertex,
// three indices per triangle. Every triangle is wound so that cross(b - a, c - a) points out of
// the surface (clockwise as seen from outside in the left-handed world).
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

namespace th {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

}  // namespace th
