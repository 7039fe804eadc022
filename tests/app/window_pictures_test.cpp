// Every picture slot of the menu and of a level's panels shows a picture: screenshots of the main
// menu, the garage, a level grid (with some levels completed and starred), a paused parking level
// and its level-complete panel in a window without a display, and for
// each Image the last frame drew with a sprite (the console's `pictures`), the pixels of its
// rectangle are checked not to be one flat colour, which is how a missing sprite draws. Frames
// (the nine-sliced sprites of content/sprites/slices.json: buttons, cards, bars) are a flat
// colour with rounded corners by design and are left out; their pictures and icons are not.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/PngFile.h"
#include "support/RunGame.h"

namespace th {
namespace {

using test::RunGame;
using test::TempDir;

const char* kEnv = "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0";

struct Slot {
    std::string sprite;
    int x, y, w, h;
};

// The share of a rectangle's pixels in its most common colour (channels in steps of 16).
float FlatShare(const PixelImage& img, const Slot& s) {
    std::map<int, int> bins;
    int total = 0;
    for (int y = std::max(0, s.y); y < std::min(img.height, s.y + s.h); ++y)
        for (int x = std::max(0, s.x); x < std::min(img.width, s.x + s.w); ++x) {
            const std::uint8_t* p = img.at(x, y);
            ++bins[(p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4)];
            ++total;
        }
    int top = 0;
    for (auto& [bin, n] : bins)
        top = std::max(top, n);
    return total ? static_cast<float>(top) / static_cast<float>(total) : 0.0f;
}

struct Screen {
    const char* name;
    const char* open;  // script lines that bring the screen up
    size_t pictures;   // at least this many pictures show
};

TEST(WindowPicturesTest, NoPictureSlotOfTheMenuOrALevelsPanelsIsAFlatRectangle) {
    const Screen screens[] = {
        {"menu", "", 10},
        {"garage", "call MenuHandler.EnableRefrence 1\n", 10},
        {"off-road grid", "call MenuHandler.EnableRefrence 4\n", 10},
        // The driving display's buttons under the pause panel's, then the result's stars and coin.
        // (No advert fills, so none covers the result.)
        {"paused level",
         "ads fill off\nset GameManager.ModeSelected 0\nset GameManager.LevelSelected 2\nscene New "
         "Scene\nwait 1\ncall UIManager.btnPause\nframes 2\n",
         7},
        {"level complete", "call UIManager.btnResume\ncall UIManager.Completed\nwait 3\n", 12},
    };
    TempDir dir("window_pictures");
    // Four off-road levels done, with 3, 2, 1 and 0 stars: done, starred, current and locked
    // tiles all show.
    std::string script =
        "draw every 4\n"
        "store set UnlockLevels2 int 4\n"
        "store set LevelStars string 2:3210\n"
        "scene MainMenu\n"
        "wait 0.5\n";
    for (size_t k = 0; k < std::size(screens); ++k)
        script += std::string(screens[k].open) + "wait 0.3\nscreenshot " + dir.str() + "/s" +
                  std::to_string(k) + ".png\npictures\n";
    auto r = RunGame(script, dir.str(), "--window 960x540", kEnv, /*headless=*/false);
    if (test::NoWindow(r)) TH_SKIP_WITHOUT_WINDOW(r.output);
    ASSERT_EQ(r.status, 0) << r.output;

    std::ifstream slicesFile(std::string(TRAILHEAD_TEST_DIR) + "/../content/sprites/slices.json");
    ASSERT_TRUE(slicesFile) << "content/sprites/slices.json";
    const nlohmann::json frames = nlohmann::json::parse(slicesFile);

    // The slots each screenshot showed: the picture lines after its screenshot line.
    std::vector<std::vector<Slot>> slots(std::size(screens));
    int shot = -1;
    for (const std::string& line : r.lines) {
        if (line.rfind("log: screenshot: ", 0) == 0) ++shot;
        if (line.rfind("picture: ", 0) != 0 || shot < 0) continue;
        std::istringstream in(line.substr(9));
        Slot s;
        ASSERT_TRUE(in >> s.sprite >> s.x >> s.y >> s.w >> s.h) << line;
        slots[static_cast<size_t>(shot)].push_back(s);
    }
    for (size_t k = 0; k < std::size(screens); ++k) {
        SCOPED_TRACE(screens[k].name);
        PixelImage img;
        std::string err;
        ASSERT_TRUE(ReadPng(dir.str() + "/s" + std::to_string(k) + ".png", &img, &err)) << err;
        EXPECT_GE(slots[k].size(), screens[k].pictures) << "too few pictures drawn";
        for (const Slot& s : slots[k]) {
            if (s.w < 8 || s.h < 8 || frames.contains(s.sprite)) continue;
            EXPECT_LT(FlatShare(img, s), 0.97f) << s.sprite << " at " << s.x << "," << s.y << " ("
                                                << s.w << "x" << s.h << ") is one flat colour";
        }
    }
}

}  // namespace
}  // namespace th
