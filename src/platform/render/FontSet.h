#pragma once
// The interface font (DejaVu Sans, regular and bold) baked into the Dear ImGui atlas at a few
// sizes. Text of any size is drawn from the nearest baked size at or above it, scaled down, so it
// stays sharp.
#include <string>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace th {

class FontSet {
public:
    // Adds the fonts to `atlas` (before the backend builds its texture). Looks for
    // content/fonts/DejaVuSans.ttf, then the system's DejaVu Sans; without either the ImGui
    // default font serves every size and `*note` says so. The bold weight comes from
    // DejaVuSans-Bold.ttf beside the regular one; without it bold text is drawn regular.
    void Load(ImFontAtlas& atlas, const std::string& contentDir, std::string* note);
    // The baked font to draw `pixelSize` text with.
    ImFont* For(float pixelSize, bool bold = false) const;
    bool hasBold() const { return !bold_.empty(); }
    // The font of the console and the overlay.
    ImFont* ui() const { return ui_; }
    bool hasTrueType() const { return trueType_; }

    static constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kSystemBoldFont =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    struct Baked {
        float size;
        ImFont* font;
    };

private:
    std::vector<Baked> fonts_;  // ascending size
    std::vector<Baked> bold_;   // the same sizes in bold, or empty
    ImFont* ui_ = nullptr;
    bool trueType_ = false;
};

}  // namespace th
