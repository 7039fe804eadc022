// The effects drawn in a real window: point and spot lights light the ground around them (and a
// light at 0 lights nothing), a trail darkens what it lies on where its strength says so, a lens
// flare glows by its brightness, and the splat brush paints only its square with the same result
// as redrawing the whole map (read back from the GPU), shown by the surface as darker ground.
#include <cmath>
#include <memory>
#include <vector>

#include "RenderFixture.h"
#include "platform/engine/Camera.h"
#include "platform/render/LensFlare.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/TrailRenderer.h"

namespace th {
namespace {

using rendertest::RenderTest;

// A grey floor seen from above at night: a faint moon, little ambient light, no fog.
const char* const kNight = R"({"name": "Night", "objects": [
  {"name": "Main Camera", "position": [0, 14, -10], "rotation": [50, 0, 0],
   "components": [{"type": "Camera", "fieldOfView": 50}]},
  {"name": "Moon", "components": [{"type": "Light", "direction": [-0.3, -1, 0.2], "intensity": 0.08,
    "shadows": false}]},
  {"name": "Sky", "components": [{"type": "Atmosphere", "fog": false, "ambientIntensity": 0.06}]},
  {"name": "Floor", "components": [{"type": "MeshRenderer", "shape": "plane", "size": [80, 1, 80],
    "material": {"color": [0.6, 0.6, 0.6]}}]}
]})";

// A grey floor in daylight.
const char* const kDay = R"({"name": "Day", "objects": [
  {"name": "Main Camera", "position": [0, 14, -10], "rotation": [50, 0, 0],
   "components": [{"type": "Camera", "fieldOfView": 50}]},
  {"name": "Sun", "components": [{"type": "Light", "direction": [-0.3, -1, 0.2], "shadows": false}]},
  {"name": "Sky", "components": [{"type": "Atmosphere", "fog": false}]},
  {"name": "Floor", "components": [{"type": "MeshRenderer", "shape": "plane", "size": [80, 1, 80],
    "material": {"color": [0.6, 0.6, 0.6]}}]}
]})";

class RenderEffectsTest : public RenderTest {
protected:
    // Mean luma of the pixels within 6 of where a world point shows.
    float LumaAt(const PixelImage& img, Vec3 world) {
        Vec3 v = Camera::main()->WorldToViewportPoint(world);
        int cx = static_cast<int>(v.x * static_cast<float>(img.width));
        int cy = static_cast<int>(v.y * static_cast<float>(img.height));
        double sum = 0;
        int n = 0;
        for (int y = cy - 6; y <= cy + 6; ++y)
            for (int x = cx - 6; x <= cx + 6; ++x) {
                if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
                const auto* p = img.at(x, y);
                sum += 0.3 * p[0] + 0.6 * p[1] + 0.1 * p[2];
                ++n;
            }
        return n ? static_cast<float>(sum / n) : -1;
    }
    Light* AddLight(const char* name, Vec3 at, const char* type, float intensity, float range) {
        GameObject* go = engine->CreateObject(name);
        go->transform().SetPosition(at);
        auto* l = go->AddComponent<Light>();
        l->lightType = type;
        l->intensity = intensity;
        l->range = range;
        l->color = {1, 0.9f, 0.75f, 1};
        return l;
    }
};

struct LightCase {
    const char* type;
    float intensity;
    bool lights;
};

TEST_F(RenderEffectsTest, PointAndSpotLightsLightTheGroundNearThemAndALightAtZeroNothing) {
    const LightCase cases[] = {{"point", 12, true}, {"spot", 40, true}, {"point", 0, false}};
    for (const LightCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " at " + std::to_string(c.intensity));
        ASSERT_NO_FATAL_FAILURE(Load(kNight));
        Light* l = AddLight("Lamp", {-4, 3, 2}, c.type, c.intensity, 9);
        l->transform().SetRotation(Quat::Euler(90, 0, 0));  // a spot shines straight down
        l->spotAngle = 60;
        Frames(2);
        PixelImage img = Shot("light.png");
        float under = LumaAt(img, {-4, 0, 2});
        float far = LumaAt(img, {5, 0, 2});  // 9 m away: out of reach
        EXPECT_EQ(module->drawStats().pointLights, c.lights ? 1 : 0);
        if (c.lights) {
            EXPECT_GT(under, far + 60) << "under " << under << ", 9 m off " << far;
        } else {
            EXPECT_NEAR(under, far, 4);
        }
        EXPECT_LT(far, 70) << "the night itself is dark";
    }
}

TEST_F(RenderEffectsTest, AViewAndEachDrawUseTheirNearestLightsUpToTheirBounds) {
    ASSERT_NO_FATAL_FAILURE(Load(kNight));
    // A row of lamps going away from the camera: the far ones are left out.
    for (int k = 0; k < 12; ++k)
        AddLight("Lamp", {0, 2, -6.0f + 4.0f * static_cast<float>(k)}, "point", 6, 5);
    Frames(2);
    PixelImage img = Shot("lights.png");
    EXPECT_EQ(module->drawStats().pointLights, SceneRenderer::kMaxPointLights);
    EXPECT_GT(LumaAt(img, {0, 0, -6}), LumaAt(img, {0, 0, 42}) + 30);
    // One draw (the floor) takes the nearest kMaxLightsPerDraw of them: the fourth lamp's pool
    // shows, the fifth's does not.
    static_assert(SceneRenderer::kMaxLightsPerDraw == 4);
    EXPECT_GT(LumaAt(img, {0, 0, 6}), LumaAt(img, {0, 0, 10}) + 30);
}

TEST_F(RenderEffectsTest, ATrailDarkensTheGroundWhereItsStrengthSaysAndNowhereElse) {
    ASSERT_NO_FATAL_FAILURE(Load(kDay));
    GameObject* go = engine->CreateObject("Tyre");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 60;
    trail->width = 0.6f;
    trail->color = {0.02f, 0.02f, 0.02f, 0.85f};
    // Left half at full strength, right half at 0: a tyre that slips, then rolls.
    for (int k = 0; k <= 40; ++k) {
        float x = -8.0f + 0.4f * static_cast<float>(k);
        trail->strength = x < 0 ? 1.0f : 0.0f;
        go->transform().SetPosition({x, 0, 4});
        Frames(1);
    }
    PixelImage img = Shot("trail.png");
    float marked = LumaAt(img, {-4, 0, 4});
    float rolled = LumaAt(img, {4, 0, 4});
    float bare = LumaAt(img, {-4, 0, 7});
    EXPECT_LT(marked, bare - 60) << "a skid mark shows";
    EXPECT_NEAR(rolled, bare, 6) << "strength 0 leaves no mark";
    EXPECT_GT(module->drawStats().trailSegments, 5);
    EXPECT_LT(module->drawStats().trailSegments, 30) << "the unmarked half is not drawn";

    // Out of view it costs nothing but its bounds.
    Camera::main()->transform().SetRotation(Quat::Euler(-60, 180, 0));
    Frames(1);
    EXPECT_EQ(module->drawStats().trailSegments, 0);
}

TEST_F(RenderEffectsTest, ALensFlareGlowsByItsBrightness) {
    float glow[3];
    const float brightness[] = {0.0f, 0.01f, 0.1f};
    for (int k = 0; k < 3; ++k) {
        ASSERT_NO_FATAL_FAILURE(Load(kNight));
        GameObject* go = engine->CreateObject("Beacon");
        go->transform().SetPosition({0, 1, 2});
        auto* f = go->AddComponent<LensFlare>();
        f->size = 3;
        f->color = {1, 0.6f, 0.1f, 1};
        f->brightness = brightness[k];
        Frames(1);
        PixelImage img = Shot("flare.png");
        glow[k] = LumaAt(img, {0, 1, 2});
        EXPECT_EQ(module->drawStats().flares, k == 0 ? 0 : 1);
    }
    EXPECT_GT(glow[1], glow[0] + 20);
    EXPECT_GT(glow[2], glow[1] + 20);
}

TEST_F(RenderEffectsTest, PaintingTheBrushSquareGivesTheSameMapAsRedrawingTheWholeTexture) {
    ASSERT_NO_FATAL_FAILURE(Load(kDay));
    auto whole = std::make_shared<RenderTexture>(1024, 1024, RenderTextureFormat::ARGBFloat);
    auto square = std::make_shared<RenderTexture>(1024, 1024, RenderTextureFormat::ARGBFloat);
    // Stamps in the middle, overlapping until they clamp at 1, across the edges and corners, one
    // wholly off the map, a tiny one and one in another colour.
    const BrushStamp stamps[] = {
        {{0.5f, 0.5f}, 0.6f, 20, {1, 0, 0, 0}},        {{0.51f, 0.5f}, 0.6f, 20, {1, 0, 0, 0}},
        {{0.52f, 0.49f}, 0.9f, 30, {1, 0, 0, 0}},      {{0.0f, 0.3f}, 1, 16, {1, 0, 0, 0}},
        {{0.999f, 0.999f}, 1, 40, {1, 0, 0, 0}},       {{1.2f, 0.5f}, 1, 30, {1, 0, 0, 0}},
        {{0.25f, 0.75f}, 0.5f, 0.5f, {1, 0, 0, 0}},    {{0.3f, 0.7f}, 0.7f, 12, {1, 0, 0, 1}},
        {{0.2f, 0.2f}, 0.3f, 64, {0.5f, 0.25f, 1, 1}},
    };
    SplatPainter& painter = module->scene().splats();
    painter.wholeTexture = true;
    for (const BrushStamp& s : stamps)
        whole->Stamp(s);
    Frames(1);
    painter.wholeTexture = false;
    for (const BrushStamp& s : stamps)
        square->Stamp(s);
    long passes = painter.passes;
    Frames(1);
    EXPECT_LT(painter.passes - passes, 9) << "stamps near each other are painted together";
    std::vector<float> a, b;
    ASSERT_TRUE(painter.Read(*whole, &a));
    ASSERT_TRUE(painter.Read(*square, &b));
    ASSERT_EQ(a.size(), b.size());
    size_t differ = 0, painted = 0, clamped = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        differ += a[i] != b[i];
        painted += a[i] > 0;
        clamped += a[i] == 1.0f;
    }
    EXPECT_EQ(differ, 0u);
    EXPECT_GT(painted, 4000u) << "the stamps painted something";
    EXPECT_GT(clamped, 50u) << "overlapping stamps reach the clamp";
    EXPECT_EQ(whole->stamps(), 9);
}

TEST_F(RenderEffectsTest, ASplatMapShowsOnItsSurfaceAsDarkerGround) {
    ASSERT_NO_FATAL_FAILURE(Load(kDay));
    auto* floor = engine->Find("Floor")->GetComponent<MeshRenderer>();
    auto splat = std::make_shared<RenderTexture>(1024, 1024, RenderTextureFormat::ARGBFloat);
    ASSERT_TRUE(floor->material.SetTexture("_Splat", splat));
    Frames(1);
    PixelImage before = Shot("ground.png");
    // A rut along x at z = 4, painted in texture coordinates of the floor's top face.
    Material brush = Material::Brush();
    brush.SetFloat("_Strength", 0.8f);
    brush.SetFloat("_Size", 10);
    for (float x = -6; x <= 6; x += 0.1f) {
        Vec2 uv;
        ASSERT_TRUE(floor->TextureCoordAt({x, 0, 4}, &uv));
        brush.SetVector("_Coordinate", {uv.x, uv.y, 0, 0});
        splat->Stamp(brush);
    }
    Frames(1);
    PixelImage after = Shot("rut.png");
    EXPECT_LT(LumaAt(after, {0, 0, 4}), LumaAt(before, {0, 0, 4}) - 40) << "the rut is darker";
    EXPECT_NEAR(LumaAt(after, {0, 0, 8}), LumaAt(before, {0, 0, 8}), 3) << "beside it unchanged";
}

}  // namespace
}  // namespace th
