#include "platform/render/FontSet.h"

#include <imgui.h>

#include <filesystem>
#include <initializer_list>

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

namespace {

// The first of `candidates` that is a file, or "".
std::string FirstFile(std::initializer_list<std::string> candidates) {
    std::error_code ec;
    for (const std::string& c : candidates)
        if (std::filesystem::is_regular_file(c, ec)) return c;
    return "";
}

void Bake(ImFontAtlas& atlas, const std::string& path, std::vector<FontSet::Baked>* out) {
    for (float s : kSizes) {
        ImFontConfig c;
        c.OversampleH = s < 30 ? 2 : 1;
        c.OversampleV = 1;
        if (ImFont* f = atlas.AddFontFromFileTTF(path.c_str(), s, &c, kRanges))
            out->push_back({s, f});
    }
}

ImFont* Nearest(const std::vector<FontSet::Baked>& fonts, float pixelSize) {
    for (const FontSet::Baked& b : fonts)
        if (b.size >= pixelSize) return b.font;
    return fonts.empty() ? nullptr : fonts.back().font;
}

}  // namespace

void FontSet::Load(ImFontAtlas& atlas, const std::string& contentDir, std::string* note) {
    fonts_.clear();
    bold_.clear();
    std::string path = FirstFile({contentDir + "/fonts/DejaVuSans.ttf", std::string(kSystemFont)});
    trueType_ = false;
    if (!path.empty()) {
        // The console font comes first: it is ImGui's default.
        ImFontConfig cfg;
        cfg.OversampleH = 2;
        cfg.OversampleV = 1;
        ui_ = atlas.AddFontFromFileTTF(path.c_str(), 16, &cfg, kRanges);
        if (ui_) {
            trueType_ = true;
            Bake(atlas, path, &fonts_);
            std::string bold = FirstFile(
                {std::filesystem::path(path).parent_path().string() + "/DejaVuSans-Bold.ttf",
                 std::string(kSystemBoldFont)});
            if (!bold.empty()) Bake(atlas, bold, &bold_);
        }
    }
    if (!trueType_) {
        ui_ = atlas.AddFontDefault();
        fonts_.push_back({13, ui_});
        *note = "render: DejaVu Sans not found (" + std::string(kSystemFont) +
                "); using the built-in pixel font";
    }
}

ImFont* FontSet::For(float pixelSize, bool bold) const {
    if (bold && !bold_.empty()) return Nearest(bold_, pixelSize);
    ImFont* f = Nearest(fonts_, pixelSize);
    return f ? f : ui_;
}

}  // namespace th
