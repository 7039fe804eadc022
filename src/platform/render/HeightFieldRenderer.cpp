/*
 * Turns a band of rows of a height grid into a triangle mesh with normals, texture coordinates and
 * ground colours. BuildHeightFieldBand checks the grid, trims the row range, writes one vertex per
 * corner and then two triangles per cell. Heights are read from the whole grid, so corners shared
 * by two bands come out identical in both.
 */
#include "platform/render/HeightFieldRenderer.h"

#include <algorithm>
#include <cmath>

namespace th {

bool HeightFieldRenderer::Valid() const {
    return columns >= 2 && rows >= 2 && spacing > 0 &&
           heights.size() >= static_cast<size_t>(columns) * static_cast<size_t>(rows);
}

namespace {
float Linear(float c) {
    // A 2.2 power approximates the step from authored sRGB to linear light: 0.5 becomes about
    // 0.22.
    return std::pow(Clamp01(c), 2.2f);
}
Color Mix(const Color& a, const Color& b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), 1};
}
}  // namespace

MeshData BuildHeightFieldBand(const std::vector<float>& heights, int columns, int rows,
                              float spacing, int firstRow, int lastRow,
                              const HeightFieldLook& look) {
    MeshData mesh;
    if (columns < 2 || rows < 2 || spacing <= 0 ||
        heights.size() < static_cast<size_t>(columns) * static_cast<size_t>(rows))
        return mesh;
    firstRow = std::max(firstRow, 0);
    // A last band may run past the grid: with 20 rows, 16 to 32 is cut to 16 to 19.
    lastRow = std::min(lastRow, rows - 1);
    if (lastRow <= firstRow) return mesh;
    auto h = [&](int i, int j) {
        i = std::clamp(i, 0, columns - 1);
        j = std::clamp(j, 0, rows - 1);
        return heights[static_cast<size_t>(j) * static_cast<size_t>(columns) +
                       static_cast<size_t>(i)];
    };
    // Centres the grid: 5 columns 2 m apart start at -4 and end at 4.
    const float x0 = -0.5f * static_cast<float>(columns - 1) * spacing;
    const float z0 = -0.5f * static_cast<float>(rows - 1) * spacing;
    const int bandRows = lastRow - firstRow + 1;
    mesh.vertices.reserve(static_cast<size_t>(bandRows * columns));
    for (int j = firstRow; j <= lastRow; ++j)
        for (int i = 0; i < columns; ++i) {
            // Central differences (one-sided at the grid's edges).
            int il = std::max(i - 1, 0), ir = std::min(i + 1, columns - 1);
            int jd = std::max(j - 1, 0), ju = std::min(j + 1, rows - 1);
            // The index distance is 2 inside the grid and 1 at its edges; it cannot be 0, since
            // there are at least two columns and rows.
            float dx = (h(ir, j) - h(il, j)) / (static_cast<float>(ir - il) * spacing);
            float dz = (h(i, ju) - h(i, jd)) / (static_cast<float>(ju - jd) * spacing);
            MeshVertex v;
            v.position = {x0 + static_cast<float>(i) * spacing, h(i, j),
                          z0 + static_cast<float>(j) * spacing};
            // A surface y = h(x, z) has the normal (-dh/dx, 1, -dh/dz) before scaling to unit
            // length.
            v.normal = Vec3{-dx, 1, -dz}.Normalized();
            v.uv = {static_cast<float>(i) / static_cast<float>(columns - 1),
                    static_cast<float>(j) / static_cast<float>(rows - 1)};
            // Rise over run in the steepest direction. With thresholds 0.25 and 0.7, a slope of
            // 0.475 is half steep; when steepFull is not above steepStart, the blend becomes a
            // hard step and avoids dividing by zero.
            float slope = std::sqrt(dx * dx + dz * dz);
            float steep =
                look.steepFull > look.steepStart
                    ? Clamp01((slope - look.steepStart) / (look.steepFull - look.steepStart))
                    : (slope >= look.steepStart ? 1.0f : 0.0f);
            Color c = look.flatColor;
            if (look.highHeight > 0) c = Mix(c, look.highColor, v.position.y / look.highHeight);
            // Applied after the height tint, so a fully steep corner takes steepColor at any
            // height.
            c = Mix(c, look.steepColor, steep);
            v.color = {Linear(c.r), Linear(c.g), Linear(c.b), 1};
            mesh.vertices.push_back(v);
        }
    mesh.indices.reserve(static_cast<size_t>((bandRows - 1) * (columns - 1) * 6));
    auto at = [&](int i, int j) {
        // Indices count from the band's own first row, because each band has its own vertex list.
        return static_cast<std::uint32_t>((j - firstRow) * columns + i);
    };
    for (int j = firstRow; j < lastRow; ++j)
        for (int i = 0; i + 1 < columns; ++i) {
            // Wound so cross(b - a, c - a) points up.
            std::uint32_t a = at(i, j), b = at(i, j + 1), c = at(i + 1, j), d = at(i + 1, j + 1);
            // With 3 columns, the first cell has a=0, b=3, c=1, d=4 and gives triangles 0,3,1 and
            // 1,3,4.
            mesh.indices.insert(mesh.indices.end(), {a, b, c, c, b, d});
        }
    return mesh;
}

}  // namespace th
