// The window draws a real picture: a small scene from text (ground, a red box standing in for a
// vehicle, camera, sun, a canvas with a button and a label) rendered and read back from a
// screenshot. Also what the sun's shadows and the fog do to it, and how missing sprites show.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "RenderFixture.h"
#include "platform/engine/Log.h"
#include "platform/render/Atmosphere.h"
#include "platform/render/Light.h"
#include "platform/render/ModelFile.h"
#include "platform/render/SpriteAtlas.h"

namespace th {
namespace {

using rendertest::RenderTest;

const char* const kScene = R"({"name": "Picture", "objects": [
  {"name": "Main Camera", "position": [0, 3, -9], "rotation": [12, 0, 0],
   "components": [{"type": "Camera", "fieldOfView": 55}]},
  {"name": "Sun", "components": [{"type": "Light", "direction": [-0.7, -0.75, 0.45]}]},
  {"name": "Sky", "components": [{"type": "Atmosphere", "fogStart": 20, "fogEnd": 120}]},
  {"name": "Ground", "components": [{"type": "MeshRenderer", "shape": "plane", "size": [300, 1, 300],
    "material": {"color": [0.45, 0.6, 0.35]}}]},
  {"name": "Car", "position": [0, 0.75, 0], "rotation": [0, 25, 0],
   "components": [{"type": "MeshRenderer", "shape": "box", "size": [2, 1.5, 4],
    "material": {"color": [0.85, 0.08, 0.06], "smoothness": 0.5}}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [800, 600]}],
   "children": [
    {"name": "Play", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [20, 500], "sizeDelta": [220, 70]},
      {"type": "Image", "color": [1, 0.78, 0.1]},
      {"type": "Button"}],
     "children": [{"name": "Label", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Text", "text": "Play", "fontSize": 40, "alignment": 4, "color": [0.1, 0.1, 0.1]}]}]},
    {"name": "Title", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
       "anchoredPosition": [0, 16], "sizeDelta": [-40, 60]},
      {"type": "Text", "text": "Trailhead", "fontSize": 48, "alignment": 1, "color": [1, 1, 1]}]}
  ]}
]})";

struct Rgb {
    int r, g, b;
};
Rgb At(const PixelImage& img, int x, int y) {
    const auto* p = img.at(x, y);
    return {p[0], p[1], p[2]};
}
bool Reddish(Rgb c) {
    return c.r > 90 && c.r > 2 * c.g && c.r > 2 * c.b;
}
int Luma(Rgb c) {
    return (c.r * 3 + c.g * 6 + c.b) / 10;
}

// Pixels in [x0, x1) x [y0, y1) that pass `f`.
template <class F>
int Count(const PixelImage& img, int x0, int y0, int x1, int y1, F f) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += f(At(img, x, y)) ? 1 : 0;
    return n;
}

TEST_F(RenderTest, SceneAndInterfaceMakeARealPicture) {
    ASSERT_NO_FATAL_FAILURE(Load(kScene));
    Frames(3);
    PixelImage img = Shot("picture.png");
    ASSERT_EQ(img.width, rendertest::kWidth);
    ASSERT_EQ(img.height, rendertest::kHeight);

    std::set<int> colours;
    for (int y = 0; y < img.height; y += 2)
        for (int x = 0; x < img.width; x += 2) {
            Rgb c = At(img, x, y);
            colours.insert((c.r >> 2) << 12 | (c.g >> 2) << 6 | (c.b >> 2));
        }
    EXPECT_GT(colours.size(), 100u) << "a flat or blank picture";

    // The red box sits in the middle of the view, lit on one side more than the other.
    int red = Count(img, 300, 200, 500, 400, Reddish);
    EXPECT_GT(red, 4000);
    int brightRed = Count(img, 300, 200, 500, 400, [](Rgb c) { return Reddish(c) && c.r > 170; });
    int darkRed = Count(img, 300, 200, 500, 400, [](Rgb c) { return Reddish(c) && c.r < 150; });
    EXPECT_GT(brightRed, 300) << "no sunlit face";
    EXPECT_GT(darkRed, 300) << "no face turned from the sun";
    EXPECT_EQ(Count(img, 0, 0, 800, 120, Reddish), 0) << "red above the box";

    // Sky above (blue over red), the green ground below.
    Rgb sky = At(img, 400, 70);
    EXPECT_GT(sky.b, sky.r + 20);
    Rgb ground = At(img, 650, 560);
    EXPECT_GT(ground.g, ground.r + 15);
    EXPECT_GT(ground.g, ground.b + 15);

    // The button is its yellow with dark label text on it; the title is white text on the sky.
    int yellow =
        Count(img, 20, 500, 240, 570, [](Rgb c) { return c.r > 220 && c.g > 160 && c.b < 60; });
    int ink = Count(img, 20, 500, 240, 570, [](Rgb c) { return Luma(c) < 60; });
    EXPECT_GT(yellow, 8000);
    EXPECT_GT(ink, 150) << "no label on the button";
    EXPECT_LT(ink, 4000);
    int white =
        Count(img, 250, 16, 550, 76, [](Rgb c) { return c.r > 235 && c.g > 235 && c.b > 235; });
    EXPECT_GT(white, 200) << "no title";
}

// Turning one feature off changes the picture where, and how, it should.
struct FeatureCase {
    const char* name;
    void (*turnOff)(Engine&);
    int x0, y0, x1, y1;  // the region to compare
    bool offIsBrighter;  // shadows darken; fog (towards a pale colour) brightens the far ground
};

TEST_F(RenderTest, ShadowsDarkenAndFogPalesTheRightPixels) {
    const FeatureCase cases[] = {
        {"shadows", [](Engine& e) { e.FindObjectOfType<Light>()->shadows = false; }, 0, 300, 800,
         600, true},
        {"fog", [](Engine& e) { e.FindObjectOfType<Atmosphere>()->fog = false; }, 0, 195, 800, 235,
         false},
    };
    for (const FeatureCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Load(kScene));
        Frames(2);
        PixelImage on = Shot(std::string(c.name) + "-on.png");
        c.turnOff(*engine);
        PixelImage off = Shot(std::string(c.name) + "-off.png");
        int changed = 0, wrongWay = 0;
        for (int y = c.y0; y < c.y1; ++y)
            for (int x = c.x0; x < c.x1; ++x) {
                int d = Luma(At(off, x, y)) - Luma(At(on, x, y));
                if (!c.offIsBrighter) d = -d;
                if (d > 12) ++changed;
                if (d < -12) ++wrongWay;
            }
        EXPECT_GT(changed, 800);
        EXPECT_LT(wrongWay, changed / 20);
    }
}

TEST_F(RenderTest, MissingSpriteDrawsItsColourAndIsLoggedOnce) {
    // One sprite on disk (a 2x2 checker of blue and white), one missing.
    PixelImage sprite;
    sprite.width = sprite.height = 2;
    sprite.rgba = {0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 255, 255};
    std::string error;
    ASSERT_TRUE(WritePng((content / "sprites" / "check.png").string(), sprite, &error)) << error;
    LogCapture log;
    Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas",
        "referenceResolution": [800, 600]}], "children": [
      {"name": "Found", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
        "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [0, 0], "sizeDelta": [400, 300]},
        {"type": "Image", "sprite": "check"}]},
      {"name": "Lost", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
        "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [400, 300], "sizeDelta": [400, 300]},
        {"type": "Image", "sprite": "no-such-sprite", "color": [0, 0.8, 0]}]}]}]})");
    Frames(3);
    PixelImage img = Shot("sprites.png");
    int blue = Count(img, 0, 0, 400, 300, [](Rgb c) { return c.b > 200 && c.r < 120; });
    int whiteish = Count(img, 0, 0, 400, 300, [](Rgb c) { return c.r > 200 && c.b > 200; });
    EXPECT_GT(blue, 10000);
    EXPECT_GT(whiteish, 10000);
    Rgb lost = At(img, 600, 450);
    EXPECT_NEAR(lost.g, 204, 3);
    EXPECT_LT(lost.r + lost.b, 10);
    int mentions = 0;
    for (const std::string& l : log.lines())
        mentions += l.find("no-such-sprite") != std::string::npos ? 1 : 0;
    EXPECT_EQ(mentions, 1);
}

// A 16x16 frame sprite: a red ring 4 pixels wide round a white middle.
PixelImage RingSprite() {
    PixelImage sprite;
    sprite.width = sprite.height = 16;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            bool ring = x < 4 || y < 4 || x >= 12 || y >= 12;
            sprite.rgba.insert(sprite.rgba.end(), {255, static_cast<std::uint8_t>(ring ? 0 : 255),
                                                   static_cast<std::uint8_t>(ring ? 0 : 255), 255});
        }
    return sprite;
}

struct SliceCase {
    const char* name;
    float border;
    int ringAcross;  // red pixels from the left edge along the middle row, as drawn
};

class NineSliceTest : public RenderTest, public ::testing::WithParamInterface<SliceCase> {};

TEST_P(NineSliceTest, BordersKeepTheirSizeWhileTheMiddleStretches) {
    const SliceCase& c = GetParam();
    std::string error;
    ASSERT_TRUE(WritePng((content / "sprites" / "ring.png").string(), RingSprite(), &error))
        << error;
    // A 400x40 frame on black.
    Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas",
        "referenceResolution": [800, 600]}], "children": [
      {"name": "Backdrop", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
        "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image", "color": [0, 0, 0]}]},
      {"name": "Wide", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
        "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [100, 100], "sizeDelta": [400, 40]},
        {"type": "Image", "sprite": "ring", "border": )" +
         std::to_string(c.border) + R"(}]}]}]})");
    Frames(3);
    PixelImage img = Shot("slice.png");
    int red = 0;
    for (int x = 100; x < 300; ++x)
        red += Reddish(At(img, x, 120)) ? 1 : 0;
    EXPECT_NEAR(red, c.ringAcross, 2) << c.name;
    // Top edge: red across the whole width whatever the slicing.
    EXPECT_TRUE(Reddish(At(img, 300, 101))) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Frames, NineSliceTest,
    ::testing::Values(
        // Stretched whole: the 4-pixel ring becomes 400/16*4 = 100 pixels wide at the sides.
        SliceCase{"no border", 0, 100},
        // Sliced at the ring: the sides stay 4 canvas units wide.
        SliceCase{"border 4", 4, 4},
        // A border past half the sprite is taken as half: 8 sprite pixels drawn 8 wide.
        SliceCase{"border 12 taken as 8", 12, 4}),
    [](const ::testing::TestParamInfo<SliceCase>& i) {
        std::string n = i.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(RenderTest, ScreenshotReportsAnUnwritablePath) {
    ASSERT_NO_FATAL_FAILURE(Load(kScene));
    module->RequestScreenshot("/proc/trailhead-cannot-write-here/shot.png");
    EXPECT_TRUE(module->screenshotPending());
    Frames(1);
    EXPECT_FALSE(module->screenshotPending());
    const ScreenshotResult& r = module->lastScreenshot();
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("shot.png"), std::string::npos) << r.error;
}

// What stood still long enough to join the kept shadow map and then moves or goes must take its
// shadow along: the picture matches a scene built with the box where it ended up.
struct LateChangeCase {
    const char* name;
    void (*change)(Engine&);
    std::string (*expected)(std::string);  // the scene text as it should look afterwards
};

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

TEST_F(RenderTest, ShadowsFollowWhatMovesOrGoesAfterStandingStill) {
    const LateChangeCase cases[] = {
        {"moved",
         [](Engine& e) {
             e.Find("Car")->transform().SetPosition({3.5f, 0.75f, 1});
         },
         [](std::string t) { return Replaced(t, "[0, 0.75, 0]", "[3.5, 0.75, 1]"); }},
        {"hidden", [](Engine& e) { e.Find("Car")->SetActive(false); },
         [](std::string t) {
             return Replaced(t, R"("name": "Car",)", R"("name": "Car", "active": false,)");
         }},
    };
    for (const LateChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Load(c.expected(kScene)));
        Frames(40);
        PixelImage want = Shot(std::string(c.name) + "-expected.png");
        ASSERT_NO_FATAL_FAILURE(Load(kScene));
        Frames(40);
        c.change(*engine);
        Frames(1);
        PixelImage got = Shot(std::string(c.name) + "-after.png");
        int differ = 0;
        for (int y = 300; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if (std::abs(Luma(At(got, x, y)) - Luma(At(want, x, y))) > 12) ++differ;
        EXPECT_LT(differ, 100) << "the ground keeps a shadow that is no longer cast";
    }
}

// Small sprites are packed into one texture with the fonts. Each must draw as its own texture
// would: the whole picture, shrunk or stretched, sliced at its borders, and nothing of the
// pictures packed next to it.
PixelImage Solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    PixelImage img;
    img.width = w;
    img.height = h;
    for (int i = 0; i < w * h; ++i)
        img.rgba.insert(img.rgba.end(), {r, g, b, 255});
    return img;
}

TEST_F(RenderTest, PackedSpritesDrawLikeTexturesOfTheirOwn) {
    std::string error;
    ASSERT_TRUE(
        WritePng((content / "sprites" / "red.png").string(), Solid(16, 16, 255, 0, 0), &error));
    ASSERT_TRUE(
        WritePng((content / "sprites" / "green.png").string(), Solid(16, 16, 0, 255, 0), &error));
    ASSERT_TRUE(WritePng((content / "sprites" / "ring.png").string(), RingSprite(), &error));
    ASSERT_TRUE(
        WritePng((content / "sprites" / "wide.png").string(), Solid(300, 8, 0, 0, 255), &error));
    // A module made now finds them (the fixture's was made before they existed).
    module = std::make_unique<RenderModule>(*window);
    ASSERT_TRUE(module->ok()) << module->why();
    engine->AddModule(module.get());
    auto image = [](const char* name, const char* sprite, int x, int y, int w, int h, int border) {
        return std::string(R"({"name": ")") + name +
               R"(", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
          "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [)" +
               std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [)" +
               std::to_string(w) + ", " + std::to_string(h) + R"(]},
          {"type": "Image", "sprite": ")" +
               sprite + R"(", "border": )" + std::to_string(border) + "}]}";
    };
    Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas",
        "referenceResolution": [800, 600]}], "children": [
      {"name": "Backdrop", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
        "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image", "color": [0, 0, 0]}]},)" +
         image("Tiny", "red", 20, 20, 4, 4, 0) + "," + image("Big", "red", 100, 100, 200, 200, 0) +
         "," + image("Next", "green", 400, 100, 200, 200, 0) + "," +
         image("Frame", "ring", 100, 400, 400, 40, 4) + "," +
         image("Strip", "wide", 100, 500, 300, 8, 0) + "]}]}");
    Frames(3);
    const SpriteAtlas& atlas = module->atlas();
    for (const char* packed : {"red", "green", "ring"})
        EXPECT_NE(atlas.Find(packed), nullptr) << packed << " is not packed";
    EXPECT_EQ(atlas.Find("wide"), nullptr) << "wider than a packed picture may be";
    PixelImage img = Shot("packed.png");
    auto red = [](Rgb c) { return c.r > 240 && c.g < 15 && c.b < 15; };
    EXPECT_EQ(Count(img, 100, 100, 300, 300, red), 200 * 200) << "the stretched red sprite";
    EXPECT_EQ(Count(img, 20, 20, 24, 24, red), 16) << "the shrunk red sprite";
    EXPECT_EQ(Count(img, 400, 100, 600, 300, [](Rgb c) { return c.g > 240 && c.r < 15; }),
              200 * 200);
    int ring = 0;
    for (int x = 100; x < 300; ++x)
        ring += Reddish(At(img, x, 420)) ? 1 : 0;
    EXPECT_NEAR(ring, 4, 2) << "the frame's border keeps its 4 units";
    EXPECT_GT(Count(img, 100, 500, 400, 508, [](Rgb c) { return c.b > 240 && c.r < 15; }), 2000)
        << "a picture too big to pack still draws";
}

// A model node "<name> LOD" stands in for "<name>" where the part is small on screen and in the
// sun's shadow map, and is never drawn as a part of its own.
int NodeTriangles(const ModelFile& m, const char* node) {
    const ModelNode* n = m.Find(node);
    return n ? static_cast<int>(n->mesh.indices.size() / 3) : -1;
}

TEST_F(RenderTest, PlainerVersionOfAPartDrawsWhereItIsSmallAndInShadows) {
    const std::string model = "vehicles/pickup";
    std::filesystem::create_directories(content / "models" / "vehicles");
    std::filesystem::copy_file(
        std::string(TRAILHEAD_TEST_DIR) + "/../content/models/" + model + ".glb",
        content / "models" / (model + ".glb"));
    ModelFile file;
    std::string err;
    ASSERT_TRUE(LoadModelFile((content / "models" / (model + ".glb")).string(), &file, &err))
        << err;
    int wheel = NodeTriangles(file, "Wheel"), plain = NodeTriangles(file, "Wheel LOD");
    ASSERT_GT(plain, 0);
    ASSERT_GT(wheel, plain);
    int whole = NodeTriangles(file, "Body") + NodeTriangles(file, "Glass") +
                NodeTriangles(file, "Lights") + wheel;

    struct Case {
        const char* name;
        const char* node;  // "" draws every part
        float z;           // metres in front of the camera
        bool shadows;
        int triangles;
    };
    const Case cases[] = {
        {"near", "Wheel", 3, false, wheel},
        {"far", "Wheel", 150, false, plain},
        {"whole model, near", "", 6, false, whole},
        {"near, with its shadow", "Wheel", 3, true, wheel + plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string scene = R"({"name": "Lod", "objects": [
  {"name": "Main Camera", "components": [{"type": "Camera", "fieldOfView": 55}]},
  {"name": "Sun", "components": [{"type": "Light", "direction": [-0.5, -0.8, 0.3],
   "shadows": )" + std::string(c.shadows ? "true" : "false") +
                            R"(}]},
  {"name": "Thing", "position": [0, 0, )" +
                            std::to_string(c.z) +
                            R"(], "components": [{"type": "ModelRenderer", "model": ")" + model +
                            R"(", "node": ")" + c.node + R"("}]}
]})";
        ASSERT_NO_FATAL_FAILURE(Load(scene));
        Frames(2);
        EXPECT_EQ(module->drawStats().triangles, c.triangles);
    }
}

}  // namespace
}  // namespace th

namespace th {
namespace {

// Every quality level and render scale draws the same scene over the whole window: a picture of
// the scene's own (multisampled, scaled, or both) is copied to the window's size, and the
// interface over it stays at the window's resolution.
TEST_F(RenderTest, EveryQualityAndScaleFillsTheWindowWithTheSameScene) {
    struct Case {
        int quality;
        float scale;
    };
    ASSERT_NO_FATAL_FAILURE(Load(kScene));
    RenderSettings direct;
    direct.qualityLevel = 1;  // no multisampling, full size: drawn straight into the window
    module->SetSettings(direct);
    Frames(2);
    PixelImage want = Shot("direct.png");
    for (Case c : {Case{2, 1.0f}, Case{1, 0.5f}, Case{2, 0.75f}, Case{0, 0.5f}}) {
        SCOPED_TRACE("quality " + std::to_string(c.quality) + ", scale " + std::to_string(c.scale));
        RenderSettings s;
        s.qualityLevel = c.quality;
        s.renderScale = c.scale;
        module->SetSettings(s);
        Frames(1);
        PixelImage got = Shot("quality" + std::to_string(c.quality) + ".png");
        ASSERT_EQ(got.width, rendertest::kWidth);
        ASSERT_EQ(got.height, rendertest::kHeight);
        EXPECT_EQ(module->sceneWidth(),
                  static_cast<int>(std::lround(rendertest::kWidth * c.scale)));
        long off = 0;
        for (int y = 0; y < got.height; y += 2)
            for (int x = 0; x < got.width; x += 2)
                off += std::abs(Luma(At(got, x, y)) - Luma(At(want, x, y)));
        EXPECT_LT(off / (got.width / 2 * got.height / 2), 6) << "the picture changed";
        int red = Count(got, 300, 200, 500, 400, Reddish);
        EXPECT_NEAR(red, Count(want, 300, 200, 500, 400, Reddish), 1500);
        // The label's dark ink on the button is as sharp as drawn straight into the window.
        auto ink = [](Rgb px) { return Luma(px) < 60; };
        EXPECT_NEAR(Count(got, 20, 500, 240, 570, ink), Count(want, 20, 500, 240, 570, ink), 60);
    }
}

}  // namespace
}  // namespace th
