#pragma once
// How a surface looks: a record inside MeshRenderer, authored in level and vehicle files as
//   "material": {"color": [0.8, 0.1, 0.1], "texture": "asphalt", "textureScale": [1, 20]}
// `texture` names content/textures/<name>.png; it is multiplied by `color`. A texture that does
// not load draws the plain colour (logged once). Transparent materials blend by color.a times
// the texture's alpha and are drawn after everything opaque, farthest first. Game code scrolls a
// texture (a conveyor, water) by writing textureOffset every frame.
#include <string>

#include "platform/engine/Registry.h"

namespace th {

struct Material {
    Color color{0.8f, 0.8f, 0.8f, 1};
    std::string texture;
    bool transparent = false;
    Vec2 textureScale{1, 1};  // repeats of the texture across each face
    Vec2 textureOffset;       // in repeats; 0.5 shifts by half the texture
    float smoothness = 0.2f;  // 0 dull .. 1 glossy highlight
    bool unlit = false;       // ignores the sun and shadows (signs, markers)
    // The texture is laid along the walls in world space, one repeat every textureScale metres
    // (across, up), whatever the mesh's size: facades keep their window size on any block.
    // Faces that look up or down take the texture's corner colour.
    bool textureInWorld = false;

    static void Reflect(Fields<Material>& f) {
        f.field("color", &Material::color)
            .field("texture", &Material::texture)
            .field("transparent", &Material::transparent)
            .field("textureScale", &Material::textureScale)
            .field("textureOffset", &Material::textureOffset)
            .field("smoothness", &Material::smoothness)
            .field("unlit", &Material::unlit)
            .field("textureInWorld", &Material::textureInWorld);
    }
};

}  // namespace th
