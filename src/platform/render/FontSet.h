#pragma once
// The interface font (DejaVu Sans) baked into the Dear ImGui atlas at a few sizes. Text of any
// size is drawn from the nearest baked size at or above it, scaled down, so it stays sharp.
#include <string>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace th {

class FontSet {
public:
    // Adds the fonts to `atlas` (before the backend builds its texture). Looks for
    // content/fonts/DejaVuSans.ttf, then the system's DejaVu Sans; without either the ImGui
    // default font serves every size and `*note` says so.
    void Load(ImFontAtlas& atlas, const std::string& contentDir, std::string* note);
    // The baked font to draw `pixelSize` text with.
    ImFont* For(float pixelSize) const;
    // The font of the console and the overlay.
    ImFont* ui() const { return ui_; }
    bool hasTrueType() const { return trueType_; }

    static constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

private:
    struct Baked {
        float size;
        ImFont* font;
    };
    std::vector<Baked> fonts_;  // ascending size
    ImFont* ui_ = nullptr;
    bool trueType_ = false;
};

}  // namespace th
