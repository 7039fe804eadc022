// The game's look in a window without a display, checked by pixels: the follow camera keeps the
// vehicle in the lower two thirds of the picture all through an off-road level with ramps and a
// lift, and each garage vehicle looks like no other, in a level and on the garage's turntable.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/render/PngFile.h"
#include "support/RunGame.h"

namespace th {
namespace {

using test::RunGame;
using test::TempDir;

const char* kEnv = "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0";

// The pickup's red paint (and its red lamps): red well above green and blue. Dirt, planks, mud
// and the warm haze of the off-road light all stay below these ratios.
bool Paint(const std::uint8_t* p) {
    return p[0] > 110 && p[0] > 2.2f * p[1] && p[0] > 2.2f * p[2];
}

struct Found {
    int count = 0;
    float meanX = 0, meanY = 0;
    int topY = 0;  // 3rd percentile of the rows the paint is on: the roof, not a stray pixel
};

Found FindPaint(const PixelImage& img) {
    Found f;
    std::vector<int> rows;
    double sx = 0, sy = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (Paint(img.at(x, y))) {
                rows.push_back(y);
                sx += x;
                sy += y;
            }
    f.count = static_cast<int>(rows.size());
    if (f.count == 0) return f;
    f.meanX = static_cast<float>(sx / f.count);
    f.meanY = static_cast<float>(sy / f.count);
    std::nth_element(rows.begin(), rows.begin() + f.count * 3 / 100, rows.end());
    f.topY = rows[static_cast<size_t>(f.count * 3 / 100)];
    return f;
}

TEST(WindowArtTest, TheOffroadCameraKeepsTheVehicleLowInThePictureOverRampsAndTheLift) {
    TempDir dir("window_art_offroad");
    // Off-road level 10: two ramps, mud, a bridge, logs, a bend, then the lift up to the finish.
    std::string script =
        "draw every 8\n"
        "set GameManager.ModeSelected 2\n"
        "set GameManager.LevelSelected 9\n"
        "scene New Scene\n"
        "wait 5.3\n"
        "autopilot goal\n";
    const int shots = 14;
    for (int k = 0; k < shots; ++k)
        script += "wait 4\nscreenshot " + dir.str() + "/s" + std::to_string(k) + ".png\n";
    // A small window: llvmpipe draws it quickly, and the proportions are what is checked.
    auto r = RunGame(script, dir.str(), "--window 480x270", kEnv, /*headless=*/false);
    if (test::NoWindow(r)) TH_SKIP_WITHOUT_WINDOW(r.output);
    ASSERT_EQ(r.status, 0) << r.output;
    int seen = 0;
    for (int k = 0; k < shots; ++k) {
        PixelImage img;
        std::string err;
        ASSERT_TRUE(ReadPng(dir.str() + "/s" + std::to_string(k) + ".png", &img, &err)) << err;
        Found f = FindPaint(img);
        if (f.count < 150) continue;  // the level over: the result panel covers the view
        ++seen;
        EXPECT_GT(f.topY, img.height / 3) << "shot " << k << ": the vehicle reaches the top third";
        EXPECT_GT(f.meanY, img.height / 2) << "shot " << k;
        EXPECT_GT(f.meanX, img.width / 3) << "shot " << k << ": off to the left";
        EXPECT_LT(f.meanX, 2 * img.width / 3) << "shot " << k << ": off to the right";
    }
    EXPECT_GE(seen, shots / 2) << "the vehicle was out of view in most of the drive";
}

TEST(WindowArtTest, EveryGarageVehicleLooksDifferent) {
    TempDir dir("window_art_garage");
    const int cars = 5;
    std::string script = "draw every 8\n";
    for (int k = 0; k < cars; ++k)
        script += "set GameManager.CarSelected " + std::to_string(k) +
                  "\n"
                  "set GameManager.ModeSelected 0\n"
                  "set GameManager.LevelSelected 2\n"
                  "scene New Scene\n"
                  "wait 5.5\n"
                  "screenshot " +
                  dir.str() + "/car" + std::to_string(k) + ".png\n";
    auto r = RunGame(script, dir.str(), "--window 480x270", kEnv, /*headless=*/false);
    if (test::NoWindow(r)) TH_SKIP_WITHOUT_WINDOW(r.output);
    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<PixelImage> imgs(cars);
    for (int k = 0; k < cars; ++k) {
        std::string err;
        ASSERT_TRUE(ReadPng(dir.str() + "/car" + std::to_string(k) + ".png", &imgs[k], &err))
            << err;
    }
    // The vehicle stands in the middle of the lower half, the level is the same: compare there.
    for (int a = 0; a < cars; ++a)
        for (int b = a + 1; b < cars; ++b) {
            const PixelImage& A = imgs[a];
            const PixelImage& B = imgs[b];
            ASSERT_EQ(A.width, B.width);
            int differ = 0, total = 0;
            for (int y = A.height * 2 / 5; y < A.height * 9 / 10; ++y)
                for (int x = A.width / 3; x < 2 * A.width / 3; ++x) {
                    const std::uint8_t* p = A.at(x, y);
                    const std::uint8_t* q = B.at(x, y);
                    int d = std::max(
                        {std::abs(p[0] - q[0]), std::abs(p[1] - q[1]), std::abs(p[2] - q[2])});
                    differ += d > 40;
                    ++total;
                }
            EXPECT_GT(differ, total / 20) << "vehicles " << a << " and " << b << " look alike";
        }
}

// Share of the pixels in `r` (x0, y0, x1, y1) further than 40 in a channel from b's.
float Differ(const PixelImage& a, const PixelImage& b, const int r[4]) {
    int differ = 0, total = 0;
    for (int y = r[1]; y < r[3]; ++y)
        for (int x = r[0]; x < r[2]; ++x) {
            const std::uint8_t* p = a.at(x, y);
            const std::uint8_t* q = b.at(x, y);
            int d = std::max({std::abs(p[0] - q[0]), std::abs(p[1] - q[1]), std::abs(p[2] - q[2])});
            differ += d > 40;
            ++total;
        }
    return total ? static_cast<float>(differ) / static_cast<float>(total) : 0;
}

// Share of the pixels in `r` further than 40 from the colour at its top-left corner (the
// backdrop): 0 for a flat slot.
float Varied(const PixelImage& img, const int r[4]) {
    const std::uint8_t* c = img.at(r[0], r[1]);
    int differ = 0, total = 0;
    for (int y = r[1]; y < r[3]; ++y)
        for (int x = r[0]; x < r[2]; ++x) {
            const std::uint8_t* p = img.at(x, y);
            differ += std::max({std::abs(p[0] - c[0]), std::abs(p[1] - c[1]),
                                std::abs(p[2] - c[2])}) > 40;
            ++total;
        }
    return total ? static_cast<float>(differ) / static_cast<float>(total) : 0;
}

TEST(WindowArtTest, TheGaragePreviewDrawsEachVehicleLiveOnItsTurntable) {
    TempDir dir("window_art_turntable");
    const int cars = 5;
    // The turntable held still at one angle, so only the vehicle changes between pictures.
    std::string script =
        "scene MainMenu\n"
        "call MenuHandler.EnableRefrence 1\n"
        "frames 2\n"  // the garage starts, showing the vehicle in use
        "set Turntable.degreesPerSecond 0\n";
    for (int k = 0; k < cars; ++k)
        script += "call ShopMenu.ShowCar " + std::to_string(k) +
                  "\nset Turntable.angle 210\nframes 3\nscreenshot " + dir.str() + "/car" +
                  std::to_string(k) + ".png\n";
    script += "call ShopMenu.ShowCar 0\nset Turntable.angle 300\nframes 3\nscreenshot " +
              dir.str() + "/turned.png\n";
    auto r = RunGame(script, dir.str(), "--window 640x360", kEnv, /*headless=*/false);
    if (test::NoWindow(r)) TH_SKIP_WITHOUT_WINDOW(r.output);
    ASSERT_EQ(r.status, 0) << r.output;
    auto read = [&](const std::string& name) {
        PixelImage img;
        std::string err;
        EXPECT_TRUE(ReadPng(dir.str() + "/" + name + ".png", &img, &err)) << err;
        return img;
    };
    std::vector<PixelImage> imgs;
    for (int k = 0; k < cars; ++k)
        imgs.push_back(read("car" + std::to_string(k)));
    PixelImage turned = read("turned");
    ASSERT_EQ(imgs[0].width, 640);
    // The preview picture: 960 x 480 at (130, 160) of the 1920 x 1080 layout, a third of it
    // here; the middle of it, where the vehicle stands.
    const int preview[4] = {80, 70, 330, 205};
    for (int k = 0; k < cars; ++k)
        EXPECT_GT(Varied(imgs[k], preview), 0.15f) << "vehicle " << k << ": a flat picture";
    for (int a = 0; a < cars; ++a)
        for (int b = a + 1; b < cars; ++b)
            EXPECT_GT(Differ(imgs[a], imgs[b], preview), 0.04f)
                << "vehicles " << a << " and " << b << " look alike";
    EXPECT_GT(Differ(imgs[0], turned, preview), 0.04f) << "the turntable does not turn the vehicle";
}

}  // namespace
}  // namespace th
