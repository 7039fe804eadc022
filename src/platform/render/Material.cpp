/*
 * Lets scripts reach a material's properties by shader name. Reserved names map to the struct's
 * own fields; other colours and floats go into two lists of pairs, searched in order and appended
 * to on the first set. Reading a name does not add it.
 */
#include "platform/render/Material.h"

#include "platform/render/RenderTexture.h"

namespace th {

namespace {
// The result points into the vector, so use it before anything is appended.
template <class T>
T* Named(std::vector<std::pair<std::string, T>>& list, const std::string& name) {
    for (auto& [n, v] : list)
        if (n == name) return &v;
    return nullptr;
}
template <class T>
const T* Named(const std::vector<std::pair<std::string, T>>& list, const std::string& name) {
    for (const auto& [n, v] : list)
        if (n == name) return &v;
    return nullptr;
}
}  // namespace

Material Material::Brush() {
    Material m;
    m.color = {1, 0, 0, 0};
    m.SetFloat(Material::kStrength, 1);
    m.SetFloat(Material::kSize, 8);
    return m;
}

bool Material::SetTextureOffset(const std::string& name, Vec2 offset) {
    if (name != "_MainTex") return false;
    textureOffset = offset;
    return true;
}

Vec2 Material::GetTextureOffset(const std::string& name) const {
    // An unsupported name reads the same as an unshifted texture.
    return name == "_MainTex" ? textureOffset : Vec2{};
}

void Material::SetColor(const std::string& name, Color c) {
    if (name == "_Color") {
        color = c;
        return;
    }
    if (Color* v = Named(vectors, name))
        *v = c;
    else
        vectors.emplace_back(name, c);
}

Color Material::GetColor(const std::string& name) const {
    if (name == "_Color") return color;
    const Color* v = Named(vectors, name);
    return v ? *v : Color{0, 0, 0, 0};
}

// Floats and colours are separate lists, so one name can hold both.
void Material::SetFloat(const std::string& name, float v) {
    if (float* f = Named(floats, name))
        *f = v;
    else
        floats.emplace_back(name, v);
}

float Material::GetFloat(const std::string& name) const {
    const float* f = Named(floats, name);
    return f ? *f : 0.0f;
}

bool Material::SetTexture(const std::string& name, std::shared_ptr<RenderTexture> t) {
    if (name != "_Splat") return false;
    // The material shares ownership of the texture; a null pointer removes the splat map.
    splat = std::move(t);
    return true;
}

}  // namespace th
