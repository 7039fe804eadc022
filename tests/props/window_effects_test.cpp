// The effects seen in a window, by pixels: a skid mark darkens the tarmac behind a braking
// vehicle and ruts darken the mud it has crossed (each against the same drive with the effect
// turned off, so nothing else differs), and a beacon's light brightens the ground near it at
// night until its blink dims it.
#include <gtest/gtest.h>

#include <string>

#include "app/App.h"
#include "platform/engine/Camera.h"
#include "platform/render/LensFlare.h"
#include "platform/render/Light.h"
#include "platform/render/PngFile.h"
#include "props/LightBlink.h"
#include "render/RenderFixture.h"
#include "support/RunGame.h"

namespace th {
namespace {

using test::RunGame;
using test::TempDir;

const char* kEnv = "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0";

int Luma(const std::uint8_t* p) {
    return (p[0] * 3 + p[1] * 6 + p[2]) / 10;
}

struct Change {
    int darker = 0;    // pixels at least `step` darker with the effect than without
    int brighter = 0;  // and at least 20 brighter
};

// Compares the same drive with and without an effect in the window's lower middle, where the
// ground behind and under the vehicle shows. `off` turns the effect off right after the start.
Change DriveTwice(const std::string& drive, const std::string& off, const std::string& tag,
                  int step) {
    Change c;
    TempDir dir("window_effects_" + tag);
    PixelImage shots[2];
    for (int k = 0; k < 2; ++k) {
        std::string shot = dir.str() + "/" + tag + std::to_string(k) + ".png";
        std::string script = "ads fill off\ndraw every 6\n" + drive;
        size_t at = script.find("#OFF\n");
        script.replace(at, 5, k == 0 ? "" : off);
        script += "screenshot " + shot + "\n";
        auto r = RunGame(script, dir.str(), "--window 480x270", kEnv, /*headless=*/false);
        if (test::NoWindow(r)) {
            c.darker = -1;
            return c;
        }
        EXPECT_EQ(r.status, 0) << r.output;
        std::string err;
        EXPECT_TRUE(ReadPng(shot, &shots[k], &err)) << err;
    }
    const PixelImage& with = shots[0];
    const PixelImage& without = shots[1];
    if (with.width != without.width || with.width == 0) return c;
    for (int y = with.height * 3 / 5; y < with.height; ++y)
        for (int x = with.width / 4; x < with.width * 3 / 4; ++x) {
            int d = Luma(with.at(x, y)) - Luma(without.at(x, y));
            c.darker += d <= -step;
            c.brighter += d >= 20;
        }
    return c;
}

TEST(WindowEffectsTest, ASkidMarkDarkensTheTarmacBehindABrakingVehicle) {
    // Parking level 2: up the lane at full throttle, then the brakes hard until it stops.
    Change c = DriveTwice(
        "set GameManager.ModeSelected 0\nset GameManager.LevelSelected 1\nscene New Scene\n"
        "wait 5.2\n#OFF\ndrive 1 0\nwait 2\ndrive -1 0\nwait 1\ndrive 0 0 1\nwait 0.5\n",
        "set Skidmark.slipStart 999\nset Skidmark.slipFull 1000\n", "skid", 20);
    if (c.darker < 0) TH_SKIP_WITHOUT_WINDOW("no window");
    EXPECT_GT(c.darker, 250) << "the locked wheels left their marks";
    EXPECT_LT(c.brighter, 20) << "nothing else changed";
}

TEST(WindowEffectsTest, RutsDarkenTheMudAVehicleHasCrossed) {
    // Off-road level 1 starts with a stretch of mud: drive well into it and coast (no skid
    // marks over the ruts). Mud is dark already: the ruts take it darker still.
    Change c = DriveTwice(
        "set GameManager.ModeSelected 2\nset GameManager.LevelSelected 0\nscene New Scene\n"
        "wait 5.2\n#OFF\ndrive 0.7 0\nwait 3.4\ndrive 0 0\nwait 0.8\n",
        "set WheelTracks.brushStrength 0\n", "ruts", 8);
    if (c.darker < 0) TH_SKIP_WITHOUT_WINDOW("no window");
    EXPECT_GT(c.darker, 250) << "ruts behind the wheels";
    EXPECT_LT(c.brighter, 20);
}

// A grey floor at night, seen from above.
const char* const kNight = R"({"name": "Night", "objects": [
  {"name": "Main Camera", "position": [0, 12, -9], "rotation": [50, 0, 0],
   "components": [{"type": "Camera", "fieldOfView": 50}]},
  {"name": "Moon", "components": [{"type": "Light", "direction": [-0.3, -1, 0.2], "intensity": 0.08,
    "shadows": false}]},
  {"name": "Sky", "components": [{"type": "Atmosphere", "fog": false, "ambientIntensity": 0.06}]},
  {"name": "Floor", "components": [{"type": "MeshRenderer", "shape": "plane", "size": [60, 1, 60],
    "material": {"color": [0.6, 0.6, 0.6]}}]},
  {"name": "Beacon", "position": [-3, 1.2, 2], "components": [
    {"type": "Light", "lightType": "point", "color": [1, 0.6, 0.15], "intensity": 8, "range": 9},
    {"type": "LensFlare", "brightness": 0.1, "size": 2.5, "color": [1, 0.6, 0.15, 0.9]},
    {"type": "LightBlink", "light": {"ref": "Beacon"}, "flare": {"ref": "Beacon"}}]}
]})";

class WindowBeaconTest : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        RegisterAllTypes();
    }
    float GroundAt(const PixelImage& img, Vec3 world) {
        Vec3 v = Camera::main()->WorldToViewportPoint(world);
        int cx = static_cast<int>(v.x * static_cast<float>(img.width));
        int cy = static_cast<int>(v.y * static_cast<float>(img.height));
        int sum = 0, n = 0;
        for (int y = cy - 5; y <= cy + 5; ++y)
            for (int x = cx - 5; x <= cx + 5; ++x) {
                sum += Luma(img.at(x, y));
                ++n;
            }
        return static_cast<float>(sum) / static_cast<float>(n);
    }
    void RunUntil(float t) {
        while (engine->time().time < t)
            Frames(1);
    }
};

TEST_F(WindowBeaconTest, ABeaconLightsTheGroundNearItAtNightAndItsBlinkDimsIt) {
    ASSERT_NO_FATAL_FAILURE(Load(kNight));
    RunUntil(1.5f);  // restored at 1 s
    PixelImage lit = Shot("beacon_lit.png");
    RunUntil(2.5f);  // dimmed at 2 s
    PixelImage dim = Shot("beacon_dim.png");
    Vec3 under{-3, 0, 2}, beside{-1.5f, 0, 2}, far{8, 0, 2};
    EXPECT_GT(GroundAt(lit, under), GroundAt(lit, far) + 60) << "the lamp lights the ground";
    EXPECT_GT(GroundAt(lit, beside), GroundAt(lit, far) + 30) << "and round it";
    EXPECT_LT(GroundAt(dim, beside), GroundAt(lit, beside) - 30) << "the blink dims it";
    EXPECT_NEAR(GroundAt(dim, far), GroundAt(lit, far), 3) << "far off nothing changes";
    RunUntil(3.5f);
    PixelImage again = Shot("beacon_again.png");
    EXPECT_NEAR(GroundAt(again, beside), GroundAt(lit, beside), 3) << "and back a second later";
}

}  // namespace
}  // namespace th
