// The game in a window without a display (SDL's offscreen driver): a parking level driven for a
// few seconds, a screenshot that is a real picture with the vehicle in it, and a button pressed
// through real pointer events.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "platform/render/PngFile.h"
#include "support/RunGame.h"

namespace th {
namespace {

using test::RunGame;
using test::TempDir;

TEST(WindowPlayTest, AParkingLevelDrawsTheVehicleAndTakesAClick) {
    TempDir dir("window");
    std::string shot = dir.str() + "/parking.png";
    // The pause button sits at (110, 90) of the 1920x1080 canvas: (73, 60) in a 1280x720 window.
    auto r = RunGame(
        "set GameManager.ModeSelected 0\n"
        "set GameManager.LevelSelected 0\n"
        "scene New Scene\n"
        "wait 5.5\n"
        "drive 0.5 0 0\n"
        "wait 2\n"
        "drive 0 0 1\n"
        "wait 0.5\n"
        "screenshot " +
            shot +
            "\n"
            "expect UIManager.Panels[0].active == true\n"
            "pointer click 73 60\n"
            "frames 2\n"
            "expect UIManager.Panels[1].active == true\n",
        // Mesa keeps allocations until exit; leak reports of a sanitizer build are not ours here.
        dir.str(), "", "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0", /*headless=*/false);
    if (r.output.find("no window") != std::string::npos)
        GTEST_SKIP() << "no OpenGL here: " << r.output;
    ASSERT_EQ(r.status, 0) << r.output;

    PixelImage img;
    std::string err;
    ASSERT_TRUE(ReadPng(shot, &img, &err)) << err;
    ASSERT_GT(img.width, 0);
    std::set<unsigned> colours;
    int body = 0;  // the pickup's red paint, in the middle third of the picture
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const std::uint8_t* p = img.at(x, y);
            colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
            bool middle = x > img.width / 3 && x < 2 * img.width / 3 && y > img.height / 4 &&
                          y < 3 * img.height / 4;
            if (middle && p[0] > 140 && p[1] < 110 && p[2] < 90) ++body;
        }
    EXPECT_GT(colours.size(), 200u) << "a real picture, not a blank or flat one";
    EXPECT_GT(body, 2000) << "the vehicle is in view";
}

}  // namespace
}  // namespace th
