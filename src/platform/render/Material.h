#pragma once
// How a surface looks: a record inside MeshRenderer, authored in level and vehicle files as
//   "material": {"color": [0.8, 0.1, 0.1], "texture": "asphalt", "textureScale": [1, 20]}
// `texture` names content/textures/<name>.png; it is multiplied by `color`. A texture that does
// not load draws the plain colour (logged once). Transparent materials blend by color.a times
// the texture's alpha and are drawn after everything opaque, farthest first.
//
// Scripts set properties by name each frame, as the shaders call them: "_MainTex" (the texture's
// offset: a conveyor, water, arrows), "_Color" (the colour) and "_Splat" (a RenderTexture whose
// red channel the surface shows as ruts: darker, pressed-in ground). Other names keep floats and
// vectors for a draw shader: the splat brush (Material::Brush) reads "_Coordinate", "_Strength",
// "_Size" and "_Color".
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Registry.h"

namespace th {

class RenderTexture;

struct Material {
    // The property names the splat brush's figures go under.
    static constexpr const char* kCoordinate = "_Coordinate";
    static constexpr const char* kStrength = "_Strength";
    static constexpr const char* kSize = "_Size";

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
    // The splat map of a deformable surface ("_Splat"), read over each face's own 0..1
    // coordinates; null for none.
    std::shared_ptr<RenderTexture> splat;

    // The material of the splat brush shader: "_Color" red, "_Strength" 1, "_Size" 8 texels.
    static Material Brush();

    // "_MainTex" only; false (and nothing set) for another name.
    bool SetTextureOffset(const std::string& name, Vec2 offset);
    Vec2 GetTextureOffset(const std::string& name) const;
    // "_Color" is `color`; other names are kept for draw shaders.
    void SetColor(const std::string& name, Color c);
    void SetVector(const std::string& name, Color v) { SetColor(name, v); }
    // A name never set reads as (0, 0, 0, 0).
    Color GetColor(const std::string& name) const;
    Color GetVector(const std::string& name) const { return GetColor(name); }
    void SetFloat(const std::string& name, float v);
    float GetFloat(const std::string& name) const;  // 0 for a name never set
    // "_Splat" only; false for another name.
    bool SetTexture(const std::string& name, std::shared_ptr<RenderTexture> t);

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

    // The named values other than the ones above (go through the Set/Get calls).
    std::vector<std::pair<std::string, Color>> vectors;
    std::vector<std::pair<std::string, float>> floats;
};

}  // namespace th
