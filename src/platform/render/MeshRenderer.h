#pragma once
// Draws a primitive shape with a material at the object's transform:
//   {"type": "MeshRenderer", "shape": "box", "size": [2, 1, 4],
//    "material": {"color": [0.8, 0.1, 0.1]}}
// The object's scale multiplies `size`. An unknown shape name draws a box and is logged once.
// Without a window a MeshRenderer is only data.
#include <string>

#include "platform/engine/Registry.h"
#include "platform/render/Material.h"
#include "platform/render/MeshShape.h"

namespace th {

class MeshRenderer : public Component {
public:
    std::string shape = "box";
    Vec3 size = Vec3::One();
    Material material;
    bool castShadows = true;  // roads and lines never cast shadows

    // The shape `shape` names (Box for an unknown name, logged once per renderer).
    MeshShape ParsedShape();

    void SetColor(const Color& c) { material.color = c; }
    // The texture coordinates (0..1 over the face) of a world point on the top face of a box or
    // a plane, as the face is drawn; false for another shape or a point outside the face.
    bool TextureCoordAt(Vec3 world, Vec2* uv);

    static void Reflect(Fields<MeshRenderer>& f) {
        f.field("shape", &MeshRenderer::shape)
            .field("size", &MeshRenderer::size)
            .field("material", &MeshRenderer::material)
            .field("castShadows", &MeshRenderer::castShadows);
    }

private:
    std::string parsedName_;
    MeshShape parsed_ = MeshShape::Box;
    bool parsedOnce_ = false;
};

}  // namespace th
