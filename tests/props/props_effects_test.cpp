// The vehicle and road effects: emergency lights swapping every 0.3 s (and staying dark when both
// start at 0), the beacon's blink timings, skid trails following the wheels, ruts painted only
// under wheels near enough to the "Ground" layer, the scrolling textures, the billboard and the
// hit-warning sign.
#include <memory>

#include "PropsFixture.h"
#include "level/UIManager.h"
#include "platform/engine/Camera.h"
#include "platform/render/LensFlare.h"
#include "platform/render/TrailRenderer.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/WheelCollider.h"
#include "props/AnimatedUVs.h"
#include "props/CarLights.h"
#include "props/LightBlink.h"
#include "props/Skidmark.h"
#include "props/WheelTracks.h"
#include "props/brakeLightController.h"
#include "props/hitWarningLookAt.h"

namespace th {
namespace {

using test::PropsTest;

// Checks the timing and strength of lights, skid trails, wheel ruts, moving textures and signs
// that face a camera. Timed effects are read shortly before and after each expected change, since
// 1/60 s frames only land near it. The rows of this table each run on an engine of their own; the
// other tests use the fixture's. The rut tests share three surfaces and one WheelTracks, add
// wheels to it and count the stamps on its splat map. Where timing does not matter, a test calls
// the component's method directly and runs no frames.
struct FlashCase {
    const char* name;
    float red, blue;
    // Red's intensity just before 0.3 s, just after, and just after 0.6 s and 0.9 s.
    float before, first, second, third;
};

// Each case on an engine of its own from time 0 (one engine at a time: no fixture's engine).
TEST(PropsLightsTest, EmergencyLightsSwapEveryThreeTenthsAndStayDarkWhenBothStartAtZero) {
    // A plain TEST has no fixture, so it registers the types and resets the preferences itself,
    // here and at the end.
    RegisterAllTypes();
    Prefs::Install(nullptr);
    const FlashCase cases[] = {
        {"red lit", 30, 0, 30, 0, 30, 0},
        {"blue lit", 0, 30, 0, 30, 0, 30},
        {"both lit: red goes dark first", 30, 30, 30, 0, 30, 0},
        {"both dark", 0, 0, 0, 0, 0, 0},
    };
    for (const FlashCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine fresh;
        Light* red = nullptr;
        Light* blue = nullptr;
        // Only the first entry names std::tuple; the second takes its type from it. The pointers
        // to pointers let the loop fill in red and blue.
        for (auto [light, value, name] :
             {std::tuple{&red, c.red, "Red"}, {&blue, c.blue, "Blue"}}) {
            *light = fresh.CreateObject(name)->AddComponent<Light>();
            (*light)->lightType = "point";
            (*light)->intensity = value;
        }
        auto* bar = fresh.CreateObject("Light Bar")->AddComponent<CarLights>();
        EXPECT_FLOAT_EQ(bar->intensity, 30);
        bar->redLight = red;
        bar->blueLight = blue;
        // Takes an absolute time, like the fixture's RunUntil, but drives this row's engine.
        auto runUntil = [&](float t) {
            while (fresh.time().time < t)
                fresh.Frame(1.0f / 60.0f);
        };
        runUntil(0.28f);
        EXPECT_FLOAT_EQ(red->intensity, c.before);
        runUntil(0.32f);
        EXPECT_FLOAT_EQ(red->intensity, c.first);
        // Blue is always the opposite of red when either started lit: with both lit, red drops to
        // 0 and blue shows 30 - 0 = 30. With both dark the sum is 0 and blue must stay at 0.
        EXPECT_FLOAT_EQ(blue->intensity, c.red + c.blue > 0 ? 30 - c.first : 0);
        runUntil(0.62f);
        EXPECT_FLOAT_EQ(red->intensity, c.second);
        runUntil(0.92f);
        EXPECT_FLOAT_EQ(red->intensity, c.third);
    }
    Prefs::Install(nullptr);
}

TEST_F(PropsTest, ABeaconFirstDimsTwoSecondsAfterStartAndChangesOnceASecond) {
    Light* lamp = AddLight("Beacon", 6);
    auto* flare = lamp->gameObject()->AddComponent<LensFlare>();
    flare->brightness = 0.5f;
    auto* blink = lamp->gameObject()->AddComponent<LightBlink>();
    EXPECT_TRUE(blink->isBlink);
    // Set before the first frame, because the lamp's intensity at the start is kept in
    // tempintensity as the value to restore.
    blink->light = lamp;
    blink->flare = flare;
    Frames(1);
    EXPECT_FLOAT_EQ(blink->tempintensity, 6);
    RunUntil(0.98f);
    EXPECT_FLOAT_EQ(lamp->intensity, 6);
    EXPECT_FLOAT_EQ(flare->brightness, 0.5f) << "nothing before the first call";
    RunUntil(1.02f);
    EXPECT_FLOAT_EQ(lamp->intensity, 6) << "the first call restores";
    // The restoring call writes its own flare brightness of 0.1 and not the 0.5 set above. It also
    // clears isBlink, which makes the next call the dimming one.
    EXPECT_FLOAT_EQ(flare->brightness, 0.1f);
    EXPECT_FALSE(blink->isBlink);
    RunUntil(1.98f);
    EXPECT_FLOAT_EQ(lamp->intensity, 6);
    RunUntil(2.02f);
    EXPECT_FLOAT_EQ(lamp->intensity, 0.1f) << "first dimmed at 2 s";
    EXPECT_FLOAT_EQ(flare->brightness, 0.01f);
    // One change a second from then on, for as long as it stays active.
    int changes = 0;
    // Starts from the dimmed value, so the change at 2 s is not counted. The ones at 3, 4 and so
    // on up to 12 s make ten, and the extra 0.02 s lets the last one in.
    float last = lamp->intensity;
    while (engine.time().time < 12.02f) {
        Frames(1);
        if (lamp->intensity != last) ++changes;
        last = lamp->intensity;
    }
    EXPECT_EQ(changes, 10);
}

TEST_F(PropsTest, TheBrakeLightControllerRegistersItself) {
    auto* c = engine.CreateObject("Brakes")->AddComponent<brakeLightController>();
    // It registers as soon as it is added, before any frame. After it is destroyed, the reference
    // must read as null.
    EXPECT_EQ(brakeLightController::instance.get(), c);
    engine.Destroy(c->gameObject());
    Frames(1);
    EXPECT_EQ(brakeLightController::instance.get(), nullptr);
}

TEST_F(PropsTest, EachSkidTrailEmitsWhileItsWheelTouchesTheGround) {
    auto* left = engine.CreateObject("FL")->AddComponent<WheelCollider>();
    auto* right = engine.CreateObject("FR")->AddComponent<WheelCollider>();
    auto* trailL = engine.CreateObject("Skid L")->AddComponent<TrailRenderer>();
    auto* trailR = engine.CreateObject("Skid R")->AddComponent<TrailRenderer>();
    auto* skid = engine.CreateObject("Skids")->AddComponent<Skidmark>();
    skid->leftWheel = left;
    skid->rightWheel = right;
    skid->skidLeft = trailL;
    skid->skidRight = trailR;
    // isGrounded is written by hand and Update called directly, with no frame in which the wheels
    // could work it out anew. The mixed pairs show that each trail follows its own wheel.
    for (auto [l, r] : {std::pair{true, false}, {false, true}, {true, true}, {false, false}}) {
        left->isGrounded = l;
        right->isGrounded = r;
        skid->Update();
        EXPECT_EQ(trailL->emitting, l);
        EXPECT_EQ(trailR->emitting, r);
    }
    skid->skidRight = nullptr;  // a missing trail is skipped
    // The last pair left the left trail off, so finding it on shows that Update still serves it
    // when the other trail is missing.
    left->isGrounded = true;
    skid->Update();
    EXPECT_TRUE(trailL->emitting);
}

// The rows fit the length of the two slips taken together: nothing up to 1, full strength from 4,
// and half way at 2.5. So 1.5 and 2 give a length of 2.5 and (2.5 - 1) / 3 = 0.5. The sign of a
// slip does not matter, and -12 is held at 1.
TEST_F(PropsTest, ASkidMarkIsOnlyAsDarkAsTheTyreSlips) {
    Skidmark skid;
    struct {
        float forward, sideways, strength;
    } cases[] = {{0, 0, 0}, {0.5f, 0.3f, 0}, {1, 0, 0},       {2.5f, 0, 0.5f},
                 {0, 4, 1}, {-12, 0, 1},     {1.5f, 2, 0.5f}, {0, -2.5f, 0.5f}};
    for (auto& c : cases)
        EXPECT_NEAR(skid.StrengthForSlip(c.forward, c.sideways), c.strength, 1e-5)
            << c.forward << ", " << c.sideways;
}

class WheelTracksTest : public PropsTest {
protected:
    void SetUp() override {
        // All three boxes have their top at y 0, so a wheel's y is its height above the surface.
        // Mud is the terrain to paint, Ramp shares its layer but is another object, and Other is
        // on a different layer.
        mud = GroundBox("Mud", {0, 0, 10}, {8, 0.2f, 20}, Layers::Ground);
        GroundBox("Ramp", {20, 0, 10}, {8, 0.2f, 20}, Layers::Ground);
        GroundBox("Other", {-20, 0, 10}, {8, 0.2f, 20}, Layers::Default);
        tracks = engine.CreateObject("Tracks")->AddComponent<WheelTracks>();
        tracks->terrain = mud;
        tracks->brushSize = 12;
        tracks->brushStrength = 0.4f;
    }
    // A wheel here is a bare object whose position is all that counts. It may join the list before
    // or after the component has started.
    GameObject* Wheel(Vec3 at) {
        GameObject* w = engine.CreateObject("Wheel");
        w->transform().SetPosition(at);
        tracks->wheels.push_back(w);
        return w;
    }
    GameObject* mud = nullptr;
    WheelTracks* tracks = nullptr;
};

TEST_F(WheelTracksTest, TheSplatMapGoesToTheTerrainAndEveryNearWheelPaintsWhereItIs) {
    Wheel({2, 0.45f, 15});
    Frames(1);
    ASSERT_TRUE(tracks->splatMap);
    EXPECT_EQ(tracks->splatMap->width(), 1024);
    EXPECT_EQ(tracks->splatMap->format(), RenderTextureFormat::ARGBFloat);
    EXPECT_EQ(mud->GetComponent<MeshRenderer>()->material.splat, tracks->splatMap);
    // The test never sets the mask; the component does so itself by the end of its first frame.
    EXPECT_EQ(tracks->layerMask, static_cast<int>(Layers::Mask(Layers::Ground)));
    // The first frame may already have painted, so only the stamps added from here on are counted.
    long before = tracks->splatMap->stamps();
    Frames(3);
    EXPECT_EQ(tracks->splatMap->stamps() - before, 3) << "one stamp a frame";
    const BrushStamp& s = tracks->splatMap->pending().back();
    // x 2 of a box 8 wide at x 0, z 15 of one 20 long centred on z 10.
    EXPECT_NEAR(s.coordinate.x, 0.75f, 1e-4);
    // x 2 on a box from -4 to 4 is 6 / 8 = 0.75. z 15 on one from 0 to 20 is also 0.75 of the way,
    // but the expected value is 0.25, so this coordinate runs against z.
    EXPECT_NEAR(s.coordinate.y, 0.25f, 1e-4);
    EXPECT_FLOAT_EQ(s.strength, 0.4f);
    EXPECT_FLOAT_EQ(s.size, 12);
}

// Only the first row paints. The first two place the limit of the reach between 0.75 and 0.85 m,
// and the others each miss for one reason of their own.
TEST_F(WheelTracksTest, AWheelTooHighOverAnotherLayerOrOtherGroundOrInactivePaintsNothing) {
    struct {
        const char* name;
        Vec3 at;
        bool active;
        bool paints;
    } cases[] = {
        {"0.75 m above the mud", {0, 0.75f, 10}, true, true},
        {"0.85 m above the mud", {0, 0.85f, 10}, true, false},
        {"over a surface of another layer", {-20, 0.3f, 10}, true, false},
        {"over other ground", {20, 0.3f, 10}, true, false},
        {"beside the mud", {0, 0.3f, -5}, true, false},
        {"on an inactive object", {0, 0.3f, 10}, false, false},
    };
    // Run with no wheels yet, so that the splat map exists before the first row reads its count.
    Frames(1);
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier wheels stay in the scene but leave the list, so the stamps counted belong to
        // this row's wheel.
        tracks->wheels.clear();
        Wheel(c.at)->SetActive(c.active);
        long before = tracks->splatMap->stamps();
        Frames(2);
        EXPECT_EQ(tracks->splatMap->stamps() - before, c.paints ? 2 : 0);
    }
}

TEST_F(PropsTest, ScrollingTexturesMoveTheirMainTextureOffset) {
    auto surface = [&](const char* name) {
        return engine.CreateObject(name)->AddComponent<MeshRenderer>();
    };
    MeshRenderer* belt = surface("Belt");
    auto* uvs = belt->gameObject()->AddComponent<AnimatedUVs>();
    EXPECT_FLOAT_EQ(uvs->speedY, 0.5f);
    uvs->speedx = -0.2f;
    MeshRenderer* pond = surface("Pond");
    auto* water = pond->gameObject()->AddComponent<WaterEffect>();
    EXPECT_FLOAT_EQ(water->speed, 0.1f);
    MeshRenderer* arrows = surface("Arrows");
    arrows->material.textureOffset = {0, 0.25f};
    // The mover sits on an object of its own and reaches the arrows through arrowMat, unlike the
    // other two, which share an object with their renderer.
    auto* move = engine.CreateObject("Arrow Mover")->AddComponent<ArrowMove>();
    move->arrowMat = arrows;
    move->TileOffset = {0, 0.25f};
    move->scrollSpeed = 2;
    Frames(120);  // 2 s
    // Read from the engine rather than taken as 2, so rounding in the summed frame times does not
    // matter. At 2 s the belt stands at about (-0.4, 1) and the pond at 0.2.
    float t = engine.time().time;
    EXPECT_NEAR(belt->material.textureOffset.y, 0.5f * t, 1e-3);
    EXPECT_NEAR(belt->material.textureOffset.x, -0.2f * t, 1e-3);
    EXPECT_NEAR(pond->material.textureOffset.x, 0.1f * t, 1e-4);
    EXPECT_FLOAT_EQ(pond->material.textureOffset.y, 0);
    // Physics steps: the offset is that of the last step's game time.
    EXPECT_NEAR(arrows->material.textureOffset.x, 2 * t, 2 * 0.02f + 1e-3);
    EXPECT_FLOAT_EQ(arrows->material.textureOffset.y, 0.25f) << "y stays as authored";
}

TEST_F(PropsTest, TheBillboardTakesTheCamerasRotationAndTheWarningSignFacesTheFollowCamera) {
    GameObject* camObj = engine.CreateObject("Main Camera");
    camObj->AddComponent<Camera>();
    camObj->AddComponent<FollowCamera>();
    camObj->transform().SetPositionAndRotation({4, 6, -10}, Quat::Euler(20, 15, 0));
    // The sign is given no camera of its own below; the follow camera is made available through
    // the UIManager before the first frame.
    engine.CreateObject("UI Manager")->AddComponent<UIManager>()->FollowCam =
        camObj->GetComponent<FollowCamera>();
    auto* board = engine.CreateObject("Board")->AddComponent<BillBoard>();
    GameObject* sign = engine.CreateObject("Hit Warning");
    sign->transform().SetPosition({0, 3, 8});
    sign->AddComponent<hitWarningLookAt>();
    Frames(1);
    // Read after the frame, since the follow camera may have moved during it.
    Quat want = camObj->transform().rotation();
    Quat got = board->transform().rotation();
    float dot = want.x * got.x + want.y * got.y + want.z * got.z + want.w * got.w;
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1;
    // hence the absolute value.
    EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-5);
    Vec3 toCam = (camObj->transform().position() - sign->transform().position()).Normalized();
    EXPECT_NEAR(Vec3::Dot(sign->transform().forward(), toCam), 1.0f, 1e-4);
}

}  // namespace
}  // namespace th
