/*
 * Turns authored shape names into MeshShape values and maps world points to texture coordinates on
 * a top face. One table serves lookups by name and by shape. TextureCoordAt asks ParsedShape for
 * the kind, which parses again when the string has changed.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace th {

namespace {

struct ShapeName {
    const char* name;
    MeshShape shape;
};

constexpr ShapeName kShapeNames[] = {
    {"box", MeshShape::Box},     {"cylinder", MeshShape::Cylinder}, {"sphere", MeshShape::Sphere},
    {"plane", MeshShape::Plane}, {"ramp", MeshShape::Ramp},         {"road", MeshShape::Road},
    {"line", MeshShape::Line},
};

}  // namespace

// Matching is exact, case included. On failure *out is left untouched, so the caller supplies its
// own fallback.
bool ParseMeshShape(const std::string& name, MeshShape* out) {
    for (const auto& s : kShapeNames)
        if (name == s.name) {
            *out = s.shape;
            return true;
        }
    return false;
}

const char* MeshShapeName(MeshShape shape) {
    for (const auto& s : kShapeNames)
        if (s.shape == shape) return s.name;
    return "box";
}

bool MeshRenderer::TextureCoordAt(Vec3 world, Vec2* uv) {
    MeshShape s = ParsedShape();
    if (s != MeshShape::Box && s != MeshShape::Plane) return false;
    // The unit shape's own coordinates: the top face spans -0.5..0.5 in x and z, u along x and
    // v against z (see Primitives.cpp).
    Vec3 local = transform().InverseTransformPoint(world);
    // Guards the divisions below. With size.x 4, a local x of 1 becomes 0.25 and u 0.75. Height is
    // not tested, so pass a point already on the face.
    if (size.x == 0 || size.z == 0) return false;
    float x = local.x / size.x, z = local.z / size.z;
    if (x < -0.5f || x > 0.5f || z < -0.5f || z > 0.5f) return false;
    *uv = {x + 0.5f, 0.5f - z};
    return true;
}

MeshShape MeshRenderer::ParsedShape() {
    if (parsedOnce_ && parsedName_ == shape) return parsed_;
    parsedOnce_ = true;
    parsedName_ = shape;
    if (!ParseMeshShape(shape, &parsed_)) {
        parsed_ = MeshShape::Box;
        Log::Warning("MeshRenderer on '" + gameObject()->Path() + "': unknown shape '" + shape +
                     "', drawing a box");
    }
    return parsed_;
}

}  // namespace th
