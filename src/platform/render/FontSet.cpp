#include "platform/render/FontSet.h"

#include <imgui.h>

#include <filesystem>

namespace th {

namespace {

// Latin text plus the punctuation, currency and symbols the menus use (stars, arrows, check).
const ImWchar kRanges[] = {
    0x0020, 0x00FF,  // Basic Latin, Latin-1
    0x0100, 0x017F,  // Latin Extended-A
    0x2010, 0x2027,  // dashes, quotes, bullet, ellipsis
    0x20AC, 0x20AC,  // euro
    0x2190, 0x2193,  // arrows
    0x2605, 0x2606,  // stars
    0x2713, 0x2714,  // check marks
    0,
};

constexpr float kSizes[] = {14, 20, 28, 40, 56, 80};

}  // namespace

void FontSet::Load(ImFontAtlas& atlas, const std::string& contentDir, std::string* note) {
    fonts_.clear();
    std::string path;
    std::error_code ec;
    for (std::string candidate : {contentDir + "/fonts/DejaVuSans.ttf", std::string(kSystemFont)})
        if (std::filesystem::is_regular_file(candidate, ec)) {
            path = candidate;
            break;
        }
    trueType_ = false;
    if (!path.empty()) {
        // The console font comes first: it is ImGui's default.
        ImFontConfig cfg;
        cfg.OversampleH = 2;
        cfg.OversampleV = 1;
        ui_ = atlas.AddFontFromFileTTF(path.c_str(), 16, &cfg, kRanges);
        if (ui_) {
            trueType_ = true;
            for (float s : kSizes) {
                ImFontConfig c;
                c.OversampleH = s < 30 ? 2 : 1;
                c.OversampleV = 1;
                if (ImFont* f = atlas.AddFontFromFileTTF(path.c_str(), s, &c, kRanges))
                    fonts_.push_back({s, f});
            }
        }
    }
    if (!trueType_) {
        ui_ = atlas.AddFontDefault();
        fonts_.push_back({13, ui_});
        *note = "render: DejaVu Sans not found (" + std::string(kSystemFont) +
                "); using the built-in pixel font";
    }
}

ImFont* FontSet::For(float pixelSize) const {
    for (const Baked& b : fonts_)
        if (b.size >= pixelSize) return b.font;
    return fonts_.empty() ? ui_ : fonts_.back().font;
}

}  // namespace th
