// Every shape draws where it stands, in its colour: box, cylinder, sphere, ramp, plane, road with
// a parking line on it, a see-through pane, a textured crate and particles. Each sits in its own
// column of the view, so a shape that fails to draw (or draws somewhere else) shows.
#include <array>
#include <cmath>
#include <string>

#include "RenderFixture.h"
#include "platform/render/ParticleSystem.h"

namespace th {
namespace {

using rendertest::RenderTest;

// A single rendered picture of a fixed scene is judged by counting pixels. Six shapes stand 3
// units apart along X at nearly the same depth, so each one gets its own range of screen columns.
// The test writes the crate's texture, loads the scene, runs some frames and takes the shot, then
// counts matching pixels for each shape, for the road and its line, and by hue for the confetti.
// The pixel ranges depend on the camera and the object positions, so a change to either means
// measuring them again.
const char* const kGallery = R"({"name": "Gallery", "objects": [
  {"name": "Main Camera", "position": [0, 5, -17], "rotation": [13, 0, 0],
   "components": [{"type": "Camera", "fieldOfView": 50}]},
  {"name": "Sun", "components": [{"type": "Light", "direction": [-0.55, -0.8, 0.45]}]},
  {"name": "Sky", "components": [{"type": "Atmosphere"}]},
  {"name": "Ground", "components": [{"type": "MeshRenderer", "shape": "plane", "size": [400, 1, 400],
    "material": {"color": [0.5, 0.5, 0.48]}}]},
  {"name": "Road", "position": [0, 0, 4], "components": [{"type": "MeshRenderer", "shape": "road",
    "size": [40, 1, 6], "material": {"color": [0.2, 0.2, 0.22]}}]},
  {"name": "Line", "position": [0, 0, 4], "components": [{"type": "MeshRenderer", "shape": "line",
    "size": [36, 1, 0.25], "material": {"color": [1, 1, 1]}}]},
  {"name": "Box", "position": [-7.5, 1, 0], "rotation": [0, 30, 0], "components": [
    {"type": "MeshRenderer", "shape": "box", "size": [2, 2, 2], "material": {"color": [0.9, 0.1, 0.1]}}]},
  {"name": "Cylinder", "position": [-4.5, 1, 0], "components": [
    {"type": "MeshRenderer", "shape": "cylinder", "size": [1.8, 2, 1.8], "material": {"color": [0.1, 0.75, 0.15]}}]},
  {"name": "Sphere", "position": [-1.5, 1, 0], "components": [
    {"type": "MeshRenderer", "shape": "sphere", "size": [2, 2, 2], "material": {"color": [0.15, 0.3, 0.95], "smoothness": 0.8}}]},
  {"name": "Ramp", "position": [1.5, 1, 0], "rotation": [0, 0, 0], "components": [
    {"type": "MeshRenderer", "shape": "ramp", "size": [2, 2, 3], "material": {"color": [0.95, 0.85, 0.1]}}]},
  {"name": "Crate", "position": [4.5, 1, 0], "rotation": [0, -20, 0], "components": [
    {"type": "MeshRenderer", "shape": "box", "size": [2, 2, 2], "material": {"texture": "crate", "color": [1, 1, 1]}}]},
  {"name": "Glass", "position": [7.5, 1.2, -1], "components": [
    {"type": "MeshRenderer", "shape": "box", "size": [2.2, 2.4, 0.2],
     "material": {"color": [0.2, 0.9, 1, 0.35], "transparent": true}}]},
  {"name": "Confetti", "position": [0, 4.2, 0], "components": [{"type": "ParticleSystem",
    "emissionRate": 0, "burstCount": 300, "loop": false, "duration": 0.1, "startSpeed": 5,
    "spread": 70, "gravity": 0.3, "drag": 0.8, "lifetime": 5, "startSize": 0.22, "endSize": 0.22,
    "randomColors": true, "squares": true, "spinSpeed": 200, "endColor": [1, 1, 1, 1], "seed": 7}]}
]})";

struct Rgb {
    int r, g, b;
};
// Drops alpha and adds no bounds check of its own, so callers keep x and y inside the picture.
Rgb At(const PixelImage& img, int x, int y) {
    const auto* p = img.at(x, y);
    return {p[0], p[1], p[2]};
}

// An 8x8 checker of brown and cream, as the crate's texture.
void WriteCrateTexture(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    PixelImage t;
    t.width = t.height = 64;
    t.rgba.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The parity of the square's column plus its row picks the shade: pixel (0, 0) sums to
            // 0 and is brown, (8, 0) sums to 1 and is cream, (8, 8) sums to 2 and is brown again.
            bool dark = ((x / 8) + (y / 8)) % 2 == 0;
            auto* p = t.at(x, y);
            p[0] = dark ? 120 : 235;
            p[1] = dark ? 70 : 215;
            p[2] = dark ? 30 : 170;
            p[3] = 255;
        }
    std::string error;
    // A failed ASSERT returns from this helper only, so the test wraps the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(WritePng((dir / "crate.png").string(), t, &error)) << error;
}

// x0 is inside the range and x1 is just past it. The colour check is a plain function pointer, so
// the lambdas stored in it can't capture anything.
struct Column {
    const char* name;
    int x0, x1;  // screen columns it covers, in an 800 wide picture
    bool (*is)(Rgb);
};

TEST_F(RenderTest, EveryShapeDrawsInItsPlace) {
    ASSERT_NO_FATAL_FAILURE(WriteCrateTexture(content / "textures"));
    ASSERT_NO_FATAL_FAILURE(Load(kGallery));
    Frames(20);  // let the confetti spread
    PixelImage img = Shot("gallery.png");
    // The checks mostly compare channels with each other, which tolerates lit and shaded faces
    // better than fixed colours would. A box pixel of 150, 40, 40 passes because 150 > 120, while
    // 150, 60, 60 fails.
    const Column columns[] = {
        {"box", 60, 180, [](Rgb c) { return c.r > 100 && c.r > 3 * c.g && c.r > 3 * c.b; }},
        {"cylinder", 195, 272, [](Rgb c) { return c.g > 80 && c.g > 2 * c.r && c.g > 2 * c.b; }},
        {"sphere", 305, 385, [](Rgb c) { return c.b > 100 && c.b > 2 * c.r && c.b > c.g + 40; }},
        {"ramp", 415, 502, [](Rgb c) { return c.r > 120 && c.g > 100 && c.b < c.g / 3; }},
        {"crate", 512, 625,
         [](Rgb c) {
             // Must accept both checker shades: 120, 70, 30 and 235, 215, 170 pass every term. The
             // last term rejects a strong yellow like the ramp's: 242, 217, 26 gives 130, which is
             // not above 242.
             return c.r > 60 && c.g < c.r && c.b < c.g && c.r - c.b > 40 && c.b * 5 > c.r;
         }},
        {"glass", 645, 748, [](Rgb c) { return c.b > c.r + 30 && c.g > c.r + 30; }},
    };
    for (const Column& col : columns) {
        SCOPED_TRACE(col.name);
        int in = 0, elsewhere = 0;
        for (int y = 240; y < 370; ++y)
            for (int x = 0; x < 800; ++x) {
                bool hit = col.is(At(img, x, y));
                // A margin of 30 pixels on both sides counts for neither sum. For the box, 60 to
                // 179 is inside, 30 to 59 and 180 to 209 are skipped, and the rest is elsewhere.
                if (x >= col.x0 && x < col.x1)
                    in += hit;
                else if (x < col.x0 - 30 || x >= col.x1 + 30)
                    elsewhere += hit;
            }
        EXPECT_GT(in, 1500);
        EXPECT_LT(elsewhere, in / 4);
    }
    // The road is dark and the line along it white, in the band behind the shapes.
    int road = 0, line = 0;
    for (int x = 0; x < 800; ++x) {
        for (int y = 280; y < 335; ++y) {
            Rgb c = At(img, x, y);
            // Each comparison adds 0 or 1, so these are pixel counts over the full width of the
            // band.
            road += c.r < 90 && c.g < 90 && c.b < 100;
            line += c.r > 190 && c.g > 190 && c.b > 190;
        }
    }
    // 2000 pixels equal about 36 full columns of this 55 row band, so the shapes in front may hide
    // much of the road.
    EXPECT_GT(road, 2000);
    EXPECT_GT(line, 150);
    // Confetti: many small pieces of many colours above the shapes.
    auto* confetti = engine->FindObjectOfType<ParticleSystem>();
    // No frame is run between the shot and this check, so both counts describe the same moment.
    EXPECT_EQ(module->drawStats().particles, confetti->particleCount());
    std::array<int, 6> hues{};
    for (int y = 20; y < 230; ++y)
        for (int x = 0; x < 800; ++x) {
            Rgb c = At(img, x, y);
            int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
            // The contrast limit also keeps the divisor hi - lo well above zero in the hue sums
            // below.
            if (hi < 120 || hi - lo < 100) continue;  // sky and greys
            // Hue on a scale of 0 to 6, where red is 0, green 2 and blue 4. Adding 6 before fmod
            // wraps negative values: 200, 50, 100 gives -0.33 and becomes 5.67, which lands in the
            // last bin.
            float h = 0;
            if (hi == c.r)
                h = std::fmod(static_cast<float>(c.g - c.b) / (hi - lo) + 6, 6.0f);
            else if (hi == c.g)
                h = static_cast<float>(c.b - c.r) / (hi - lo) + 2;
            else
                h = static_cast<float>(c.r - c.g) / (hi - lo) + 4;
            ++hues[static_cast<size_t>(std::min(5.0f, h))];
        }
    int present = 0;
    // A hue needs at least 21 pixels to count, so a few stray ones don't make it present.
    for (int n : hues)
        present += n > 20;
    EXPECT_GE(present, 4) << "confetti should show most hues";
}

}  // namespace
}  // namespace th
