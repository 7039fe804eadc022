#pragma once
// Draws the pictures of the latest interface pass (ImmediateGui) into an ImGui draw list: over
// the canvases, each in its screen rectangle, "@..." pictures (drawn by the GPU, rows bottom up)
// the right way up.
#include <string>

struct ImDrawList;

namespace th {

class SpriteAtlas;
class TextureCache;

void DrawGuiPictures(ImDrawList* list, TextureCache& textures, const SpriteAtlas& atlas,
                     const std::string& contentDir);

}  // namespace th
