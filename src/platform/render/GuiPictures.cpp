/*
 * Turns each picture of the interface pass into one tinted, textured rectangle, added in list
 * order so later ones cover earlier ones. Names starting with '@' are only looked up among the
 * cached textures; others are tried in the atlas, then as a PNG under the content directory. A
 * picture without a texture is skipped.
 */
#include "platform/render/GuiPictures.h"

#include <imgui.h>

#include <cstdint>

#include "platform/engine/Time.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/ImmediateGui.h"

namespace th {

void DrawGuiPictures(ImDrawList* list, TextureCache& textures, const SpriteAtlas& atlas,
                     const std::string& contentDir) {
    // A pass that drew nothing since leaves nothing on screen.
    if (ImmediateGui::frame() < Time::frameCount() - 1) return;
    for (const GuiPicture& p : ImmediateGui::pictures()) {
        bool rendered = !p.texture.empty() && p.texture[0] == '@';
        const GpuTexture* tex = nullptr;
        if (rendered)
            tex = textures.Find(p.texture);
        else if (!p.texture.empty() && !(tex = atlas.Find(p.texture)))
            tex = textures.Get(contentDir + "/sprites/" + p.texture + ".png", false,
                               "sprite '" + p.texture + "'", "drawing nothing");
        if (!tex || !tex->id) continue;
        ImVec2 lo{p.rect.x, p.rect.y}, hi{p.rect.xMax(), p.rect.yMax()};
        // Swapping v0 and v1 flips a rendered picture, whose rows run bottom up.
        ImVec2 uv0{tex->u0, rendered ? tex->v1 : tex->v0},
            uv1{tex->u1, rendered ? tex->v0 : tex->v1};
        // Clamped first, as a channel above 255 would spill into its neighbours in the packed
        // colour.
        auto c = IM_COL32(
            static_cast<int>(Clamp01(p.tint.r) * 255), static_cast<int>(Clamp01(p.tint.g) * 255),
            static_cast<int>(Clamp01(p.tint.b) * 255), static_cast<int>(Clamp01(p.tint.a) * 255));
        list->AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(tex->id)), lo, hi,
                       uv0, uv1, c);
    }
}

}  // namespace th
