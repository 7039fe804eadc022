#pragma once
// Triangles on the CPU, ready to upload: positions, normals, texture coordinates, a colour and
// surface values per vertex, three indices per triangle. Every triangle is wound so that cross(b -
// a, c - a) points out of the surface (clockwise as seen from outside in the left-handed world).
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

namespace th {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    // Linear albedo multiplier; alpha is how much the material colour tints it (1 for paint a
    // level recolours, 0 for parts that keep their own colour). Primitives leave it white.
    Color color{1, 1, 1, 1};
    // x: glow (0 lit .. 1 shines by itself, lamps); y: smoothness, below 0 for the material's.
    Vec2 surface{0, -1};
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

}  // namespace th
