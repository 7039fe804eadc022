#pragma once
// Draws a height grid as ground: `rows` x `columns` heights (row-major, rows along Z, columns
// along X), `spacing` metres apart, centred on the object in X and Z, heights in metres above it
// - the layout of the physics layer's HeightFieldCollider, so one grid serves both. Each corner
// is tinted by its ground: `flatColor` where level, `steepColor` on slopes from `steepStart`
// (rise over run) to `steepFull`, and towards `highColor` as it climbs to `highHeight`. The
// material's texture repeats textureScale times across the whole grid. The grid is drawn in
// bands of kHeightFieldBandRows rows, each culled on its own. After editing the grid at run
// time, call MarkChanged(). Without a window it is only data.
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/render/Material.h"
#include "platform/render/MeshData.h"

namespace th {

// How a grid's corners are tinted (authored sRGB colours).
struct HeightFieldLook {
    Color flatColor{1, 1, 1, 1};
    Color steepColor{1, 1, 1, 1};
    Color highColor{1, 1, 1, 1};
    float steepStart = 0.25f;
    float steepFull = 0.7f;
    float highHeight = 0;
};

class HeightFieldRenderer : public Component {
public:
    std::vector<float> heights;
    int columns = 0;
    int rows = 0;
    float spacing = 1.0f;
    Material material;
    Color flatColor{1, 1, 1, 1};
    Color steepColor{1, 1, 1, 1};
    Color highColor{1, 1, 1, 1};
    float steepStart = 0.25f;
    float steepFull = 0.7f;
    float highHeight = 0;      // 0: no change with height
    bool castShadows = false;  // ground takes shadows; its own are mostly hidden in itself

    void MarkChanged() { ++version_; }
    unsigned version() const { return version_; }
    // At least 2 x 2 heights, all of them there, a spacing above 0.
    bool Valid() const;
    HeightFieldLook Look() const {
        return {flatColor, steepColor, highColor, steepStart, steepFull, highHeight};
    }

    static void Reflect(Fields<HeightFieldRenderer>& f) {
        f.field("heights", &HeightFieldRenderer::heights)
            .field("columns", &HeightFieldRenderer::columns)
            .field("rows", &HeightFieldRenderer::rows)
            .field("spacing", &HeightFieldRenderer::spacing)
            .field("material", &HeightFieldRenderer::material)
            .field("flatColor", &HeightFieldRenderer::flatColor)
            .field("steepColor", &HeightFieldRenderer::steepColor)
            .field("highColor", &HeightFieldRenderer::highColor)
            .field("steepStart", &HeightFieldRenderer::steepStart)
            .field("steepFull", &HeightFieldRenderer::steepFull)
            .field("highHeight", &HeightFieldRenderer::highHeight)
            .field("castShadows", &HeightFieldRenderer::castShadows);
    }

private:
    unsigned version_ = 0;
};

constexpr int kHeightFieldBandRows = 16;

// Rows firstRow..lastRow (inclusive) of a grid as triangles in the object's space: normals from
// the neighbouring heights (across band edges too, so bands meet without a seam), texture
// coordinates 0..1 over the whole grid, corner colours (linear) from `look`. Empty for a grid
// that is not usable or a range outside it.
MeshData BuildHeightFieldBand(const std::vector<float>& heights, int columns, int rows,
                              float spacing, int firstRow, int lastRow,
                              const HeightFieldLook& look);

}  // namespace th
