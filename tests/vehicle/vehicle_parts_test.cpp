// The parts around the car: the trailer and its hitch, the follow camera, lights, dashboard
// texts, the sound-source holder and what a wheel reports about the ground.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/Layers.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Physics.h"
#include "platform/vehicle/DashboardDisplay.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/Trailer.h"
#include "platform/vehicle/VehicleAudio.h"
#include "platform/vehicle/VehicleLights.h"
#include "platform/vehicle/VehicleNames.h"
#include "vehicle/VehicleFixture.h"

namespace th {
namespace {

using test::VehicleTest;

// The test runs in four stages that build on one another: parked and unhitched, towed straight
// ahead, towed through a turn, then let go while moving. Each stage starts from the speed and
// position the one before it left.
TEST_F(VehicleTest, HitchedTrailerFollowsTheCar) {
    // The pickup's back is at z = -2.65; the trailer's tow bar ends 2.6 m ahead of its middle.
    LoadScene(Include("pickup.json", {0, 0.2f, 0}) + ", " +
              Include("utility_trailer.json", {0, 0.3f, -5.5f}));
    // A fatal assertion inside LoadScene only leaves LoadScene, not the test, so a failed load
    // shows up here as null pointers and must be caught before they are used.
    auto* car = engine.FindObjectOfType<CarController>();
    auto* trailer = engine.FindObjectOfType<Trailer>();
    ASSERT_TRUE(car && trailer);
    auto* hitch = trailer->gameObject()->GetComponent<ConfigurableJoint>();
    auto wheels = trailer->gameObject()->GetComponentsInChildren<WheelCollider>(true);
    Seconds(2);
    ASSERT_EQ(wheels.size(), 2u);
    for (auto* w : wheels)
        EXPECT_FALSE(w->enabled());  // off until hitched
    EXPECT_FALSE(trailer->isHitched);
    Vec3 start = trailer->transform().position();
    // The expected z is the trailer's start plus its tow bar: -5.5 + 2.6 = -2.9. The check comes
    // after two seconds of settling, so a trailer that rolled or tipped while unhitched fails it.
    EXPECT_LT(Vec3::Distance(hitch->worldAnchor(), {0, 0.85f, -2.9f}),
              0.2f);  // held where it stood

    trailer->Hitch(*car->gameObject()->GetComponent<Rigidbody>());
    Steps(1);
    EXPECT_TRUE(trailer->isHitched);
    EXPECT_TRUE(hitch->isConnected());
    for (auto* w : wheels)
        EXPECT_TRUE(w->enabled());
    // Read only after the step that follows Hitch. It is a point in the car's own space, which is
    // why the loop below puts it through the car's transform before measuring.
    Vec3 tow = hitch->connectedAnchor;  // where on the car it is hitched

    DriveInput::SetDrive(0.5f, 0);
    float worst = 0;
    // 500 steps of 0.02 s make ten seconds. The largest gap of the whole run is kept, so a hitch
    // that stretches for a moment and closes again still fails.
    for (int i = 0; i < 500; ++i) {
        Steps(1);
        Vec3 onCar = car->transform().TransformPoint(tow);
        worst = std::max(worst, Vec3::Distance(hitch->worldAnchor(), onCar));
    }
    float moved = trailer->transform().position().z - start.z;
    EXPECT_GT(car->speed, 20);
    EXPECT_GT(moved, 40);
    // The car was loaded at z = 0, so its z is also the distance it has covered and can be
    // compared with the trailer's travel directly.
    EXPECT_NEAR(moved, car->transform().position().z, 1.0f);
    EXPECT_LT(worst, 0.05f);  // the hitch holds
    EXPECT_GT(trailer->transform().up().y, 0.98f);
    for (auto* w : wheels)
        EXPECT_TRUE(w->isGrounded);
    // A turn: the trailer swings in behind.
    DriveInput::SetDrive(0.4f, 0.6f);
    Seconds(4);
    float carHeading = car->transform().heading(), trailerHeading = trailer->transform().heading();
    // The plain difference breaks where headings pass 360: with the car at 5 and the trailer at
    // 350 it is -345, which wraps to the true lag of 15 degrees.
    float lag = Repeat360(carHeading - trailerHeading);
    EXPECT_GT(lag, 1.0f);
    EXPECT_LT(lag, 90.0f);

    // Unhitched on the move, it rolls to a stop on its parking brakes; the car drives on.
    DriveInput::SetDrive(0.5f, 0);
    trailer->Unhitch();
    Steps(1);
    EXPECT_FALSE(trailer->isHitched);
    // The car keeps the half throttle set before the release, so the gap grows while the trailer
    // slows. Five seconds must be enough both for the trailer to stop and for the 15 m.
    Seconds(5);
    EXPECT_LT(trailer->gameObject()->GetComponent<Rigidbody>()->velocity().Length(), 0.3f);
    EXPECT_GT(Vec3::Distance(car->transform().position(), trailer->transform().position()), 15);
}

TEST_F(VehicleTest, FollowCameraSitsBehindTheCarAndSwingsRoundAfterIt) {
    // The scene text names the Camera component by its type, and SetUp calls only
    // RegisterVehicleTypes, so the engine's own types are registered before the scene is loaded.
    RegisterEngineTypes();
    CarController* car = LoadCar(
        "pickup.json", std::string(R"({"name": ")") + kPlayerCameraName +
                           R"(", "components": [{"type": "Camera"}, {"type": "FollowCamera"}]})");
    ASSERT_NE(car, nullptr);
    GameObject* camObject = engine.Find(kPlayerCameraName);
    ASSERT_NE(camObject, nullptr);
    auto* follow = camObject->GetComponent<FollowCamera>();
    auto* cam = camObject->GetComponent<Camera>();
    Seconds(1);
    EXPECT_EQ(follow->playerCar.get(), car->gameObject());  // found the player's car itself
    Vec3 c = car->transform().position();
    Vec3 p = camObject->transform().position();
    // The car still faces +Z here, so "behind" is purely a smaller z and the sideways offset has
    // to be nearly zero.
    EXPECT_NEAR(p.z, c.z - follow->distance, 0.05f);
    EXPECT_NEAR(p.x, c.x, 0.05f);
    EXPECT_NEAR(p.y, c.y + follow->height, 0.05f);
    // Looking at the car, a little down.
    Vec3 look = camObject->transform().forward();
    EXPECT_GT(look.z, 0.9f);
    EXPECT_LT(look.y, 0.0f);
    EXPECT_NEAR(cam->fieldOfView, follow->minimumFOV, 0.5f);

    // Turned round on the spot by game code: the camera follows, smoothly.
    car->transform().SetEulerAngles({0, 90, 0});
    // A single short frame tells smoothing from the two ways it can go wrong: a camera that
    // ignores the turn stays near 0 degrees, and one that snaps is at 90 at once.
    engine.Frame(1.0f / 60);
    float justAfter = camObject->transform().heading();
    EXPECT_GT(justAfter, 0.5f);
    EXPECT_LT(justAfter, 30.0f);
    Seconds(4);
    EXPECT_NEAR(camObject->transform().heading(), 90.0f, 3.0f);
    // At heading 90 the car faces +X, so the follow distance now lies along x instead of z.
    EXPECT_NEAR(camObject->transform().position().x,
                car->transform().position().x - follow->distance, 0.5f);
    DriveInput::SetDrive(1, 0);
    Seconds(6);
    EXPECT_GT(cam->fieldOfView, follow->minimumFOV + 1);
    EXPECT_LE(cam->fieldOfView, follow->maximumFOV);
}

// Where the point the camera aims at shows in its picture: x and y from -1 to 1, y up.
Vec2 OnScreen(const GameObject& cam, Vec3 point, float fov) {
    // The inverse rotation brings the point into the camera's space, where z is the depth.
    // Dividing by depth and by the tangent of half the view angle puts the picture's edge at 1. At
    // 50 degrees the tangent is about 0.466, so a point 10 m ahead and 2 m below shows at y =
    // -0.43. The point must be in front of the camera, as a depth of zero or less gives no
    // meaningful result.
    Vec3 local = cam.transform().rotation().Inverse() * (point - cam.transform().position());
    float t = std::tan(fov * 0.5f * kDeg2Rad);
    return {local.x / local.z / t, local.y / local.z / t};
}

// The name is more than a label: it becomes the suffix of the generated test's name, and "wall"
// and "tree" also switch on extra checks in the test body.
struct FramingCase {
    const char* name;
    // Must not be null, as the test reads its first character to decide whether a comma and more
    // objects follow the camera.
    const char* extra;  // more of the level
    float rise;         // metres the car is carried up over the run (a lift)
};

// Joins the engine helpers of VehicleTest with GetParam, so every case gets its own engine and
// freshly reset driving state.
class FollowCameraFraming : public VehicleTest,
                            public ::testing::WithParamInterface<FramingCase> {};

TEST_P(FollowCameraFraming, KeepsTheCarInTheLowerMiddleAndOutOfWalls) {
    RegisterEngineTypes();
    const FramingCase& c = GetParam();
    // Both limits of the view angle are 50, which pins it, so the framing bounds below depend on
    // where the camera stands and not on zoom.
    std::string camera = std::string(R"({"name": ")") + kPlayerCameraName +
                         R"(", "components": [{"type": "Camera", "fieldOfView": 55},
                            {"type": "FollowCamera", "distance": 11, "height": 5, "pitchAngle": 8,
                             "minimumFOV": 50, "maximumFOV": 50}]})";
    CarController* car =
        LoadCar("pickup.json", camera + (*c.extra ? std::string(", ") + c.extra : ""));
    ASSERT_NE(car, nullptr);
    GameObject* cam = engine.Find(kPlayerCameraName);
    auto* follow = cam->GetComponent<FollowCamera>();
    Seconds(1);
    for (int step = 0; step < 120; ++step) {
        // A lift of 4.5 m over 120 frames is 0.0375 m a frame, about 2.25 m/s. The car is moved
        // before the frame runs, so the camera is judged against the position it had to follow in
        // that same frame.
        if (c.rise > 0) {
            Vec3 p = car->transform().position();
            car->transform().SetPosition({p.x, p.y + c.rise / 120, p.z});
        }
        engine.Frame(1.0f / 60);
        // The bounds are checked on every frame rather than at the end, so a camera that lags
        // behind the lift or dips for a moment is caught, with the step in the message.
        Vec3 target = car->transform().position() + Vec3::Up() * follow->heightOffset;
        Vec2 s = OnScreen(*cam, target, cam->GetComponent<Camera>()->fieldOfView);
        ASSERT_GT(s.y, -0.66f) << c.name << " step " << step;  // inside the lower two thirds
        ASSERT_LT(s.y, -0.1f) << c.name << " step " << step;   // below the middle
        ASSERT_LT(std::fabs(s.x), 0.1f) << c.name << " step " << step;
        ASSERT_GT(cam->transform().position().y, 0.3f) << c.name << " step " << step;
    }
    // Turning the name into a std::string compares the text; comparing two const char pointers
    // would compare addresses.
    if (std::string(c.name) == "wall") {
        // The wall 5 m behind the car: the camera stays on the car's side of it.
        EXPECT_GT(cam->transform().position().z, car->transform().position().z - 5.0f);
    }
    if (std::string(c.name) == "tree") {
        // The tree's crown 6 m behind the car, where the camera's view would pass: the camera
        // comes in under it and nothing stands between it and the car.
        Vec3 from = cam->transform().position();
        Vec3 to = car->transform().position() + Vec3::Up() * follow->heightOffset;
        EXPECT_GT(from.z, car->transform().position().z - 6.0f);
        RaycastHit hit;
        // The ray stops at the aim point, so objects beyond the car do not count. The message
        // reads hit.collider only when the check fails, which is just when the ray has filled it
        // in.
        EXPECT_FALSE(Physics::Raycast(from, (to - from).Normalized(), Vec3::Distance(from, to),
                                      Layers::Mask(Layers::Default) | Layers::Mask(Layers::Ground),
                                      &hit))
            << hit.collider->gameObject()->name;
    }
}

// The last argument names each case after its own name field. GoogleTest needs these names to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Levels, FollowCameraFraming,
    ::testing::Values(
        FramingCase{"flat", "", 0}, FramingCase{"lift", "", 4.5f},
        FramingCase{"wall", R"({"name": "Wall", "position": [0, 2, -5],
                               "components": [{"type": "BoxCollider", "size": [30, 4, 0.4]}]})",
                    0},
        // A tree as the off-road levels stand one by the track: solid trunk and crown.
        FramingCase{"tree", R"({"name": "Tree", "position": [0, 0, -6],
                               "components": [{"type": "BoxCollider", "size": [0.6, 3, 0.6],
                                               "center": [0, 1.5, 0]},
                                              {"type": "SphereCollider", "radius": 2.3,
                                               "center": [0, 4.3, 0]}]})",
                    0},
        FramingCase{"bank", R"({"name": "Bank", "position": [0, 0, -9], "rotation": [-30, 0, 0],
                               "components": [{"type": "BoxCollider", "size": [30, 1, 12]}]})",
                    0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleTest, LightsFollowTheSwitchPedalsGearAndIndicators) {
    CarController* car = LoadCar("pickup.json");
    ASSERT_NE(car, nullptr);
    auto* lights = car->gameObject()->GetComponent<VehicleLights>();
    GameObject* head = car->transform().Find("Lights/HeadL")->gameObject();
    GameObject* brake = car->transform().Find("Lights/BrakeR")->gameObject();
    GameObject* left = car->transform().Find("Lights/IndicatorFL")->gameObject();
    GameObject* right = car->transform().Find("Lights/IndicatorFR")->gameObject();
    Seconds(1);
    EXPECT_FALSE(head->activeSelf());
    // This switch belongs to the class and not to one car. The fixture's ResetDriving calls
    // ResetClassSettings around each test, so it is not put back by hand here.
    CarController::lightsOn = true;
    Steps(1);
    EXPECT_TRUE(head->activeSelf());
    EXPECT_TRUE(lights->headlightsOn);
    DriveInput::SetDrive(1, 0);
    // The car needs forward speed first, so that the full backward input that follows acts as
    // braking and not as pulling away in reverse.
    Seconds(2);
    EXPECT_FALSE(brake->activeSelf());
    DriveInput::SetDrive(-1, 0);
    Steps(2);
    EXPECT_TRUE(brake->activeSelf());
    // Until does not fail when its limit runs out; it just returns, which leaves the checks after
    // it to show that the car never reversed.
    Until([&] { return car->isReversing(); }, 10);
    Steps(1);
    EXPECT_TRUE(lights->reverseLightsOn);
    // Left indicator: blinks, the right one stays dark.
    car->indicatorsOn = 2;
    // Counts changes of the lamp in either direction. Three seconds with a change every 0.5 s give
    // 6, and one more or less is allowed for where in the blink the count starts and ends.
    int flips = 0;
    bool was = left->activeSelf();
    for (int i = 0; i < 150; ++i) {  // 3 s at 0.5 s on, 0.5 s off
        Steps(1);
        if (left->activeSelf() != was) ++flips;
        was = left->activeSelf();
        EXPECT_FALSE(right->activeSelf());
    }
    EXPECT_GE(flips, 5);
    EXPECT_LE(flips, 7);
    car->indicatorsOn = 0;
    Steps(1);
    EXPECT_FALSE(left->activeSelf());
}

TEST_F(VehicleTest, DashboardTextsAndItsAfterFrameHook) {
    CarController* car = LoadCar(
        "rally_hatch.json", R"({"name": "HUD", "components": [{"type": "DashboardDisplay"}]})");
    ASSERT_NE(car, nullptr);
    auto* dash = engine.FindObjectOfType<DashboardDisplay>();
    int calls = 0;
    // The hook holds references to locals of this test, so frames may only run while the test body
    // is still active. TearDown runs none.
    dash->afterFrame = [&] {
        ++calls;
        EXPECT_FALSE(dash->gearText.empty());  // the texts are fresh when it runs
    };
    // These frames are shorter than the 0.02 s physics step, so some of them run no step at all.
    // Ten calls therefore show that the hook goes by frames and not by physics steps.
    for (int i = 0; i < 10; ++i)
        engine.Frame(1.0f / 60);
    EXPECT_EQ(calls, 10);
    Seconds(2);  // settled on its wheels, idling
    EXPECT_EQ(dash->speedText, "0");
    EXPECT_EQ(dash->gearText, "1");
    EXPECT_EQ(dash->rpmText, "800");
    car->NGear = true;
    engine.Frame(1.0f / 60);
    EXPECT_EQ(dash->gearText, "N");
    // Put back before driving, since the speed and reverse checks below need a car in gear.
    car->NGear = false;
    DriveInput::SetDrive(1, 0);
    Seconds(4);
    // The text is the speed rounded to the nearest whole number, so 41.6 would show as "42". Both
    // sides are read after the same last frame and so describe the same moment.
    EXPECT_EQ(dash->speedText, std::to_string(static_cast<int>(std::lround(car->speed))));
    EXPECT_GT(std::stoi(dash->speedText), 30);
    DriveInput::SetDrive(-1, 0);
    Until([&] { return car->isReversing(); }, 10);
    // Until stops as soon as the car reports reversing, so one more frame is run to let the
    // display pick that up.
    engine.Frame(1.0f / 60);
    EXPECT_EQ(dash->gearText, "R");
}

TEST_F(VehicleTest, IndicatorTellTalesBlinkWithTheLampsOfTheirSide) {
    CarController* car = LoadCar("pickup.json", R"({"name": "HUD", "components": [{"type":
        "IndicatorLamps", "left": {"ref": "HUD/Left"}, "right": {"ref": "HUD/Right"}}],
        "children": [{"name": "Left", "active": false}, {"name": "Right", "active": false}]})");
    ASSERT_NE(car, nullptr);
    auto* lights = car->gameObject()->GetComponent<VehicleLights>();
    GameObject* left = engine.FindPath("HUD/Left");
    GameObject* right = engine.FindPath("HUD/Right");
    Seconds(0.5f);
    // Off, right, left, hazards: each tell-tale shows exactly while its side's lamps are lit.
    for (int state : {0, 1, 2, 3}) {
        car->indicatorsOn = state;
        int litFrames = 0;
        for (int i = 0; i < 60; ++i) {
            engine.Frame(1.0f / 60);
            EXPECT_EQ(left->activeSelf(), lights->leftIndicatorOn) << "state " << state;
            EXPECT_EQ(right->activeSelf(), lights->rightIndicatorOn) << "state " << state;
            litFrames += left->activeSelf() || right->activeSelf();
        }
        // The comparisons above would also pass if lamps and tell-tales both stayed dark. Lit for
        // half of each second, they should show in about 30 of the 60 frames, and more than 20
        // leaves room for where the blink starts.
        if (state == 0)
            EXPECT_EQ(litFrames, 0);
        else
            EXPECT_GT(litFrames, 20) << "state " << state;
    }
}

TEST_F(VehicleTest, SoundSourcesLiveUnderAllAudioSources) {
    CarController* car = LoadCar("expedition.json");
    ASSERT_NE(car, nullptr);
    // FindSources only looks and gives null when there is no holder, while SourcesOf creates a
    // missing one. The bare object below goes through both, and the last call shows that a second
    // request returns the same holder instead of adding another.
    GameObject* found = VehicleAudio::FindSources(*car->gameObject());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, kAudioSourcesName);
    EXPECT_EQ(VehicleAudio::SourcesOf(*car->gameObject()), found);
    GameObject* bare = engine.CreateObject("Bare");
    EXPECT_EQ(VehicleAudio::FindSources(*bare), nullptr);
    GameObject* made = VehicleAudio::SourcesOf(*bare);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parent(), bare);
    EXPECT_EQ(made->name, kAudioSourcesName);
    EXPECT_EQ(VehicleAudio::SourcesOf(*bare), made);
}

TEST_F(VehicleTest, WheelsReportTheGroundTheyStandOnAndWhereTheyAre) {
    CarController* car = LoadCar("pickup.json");
    ASSERT_NE(car, nullptr);
    Seconds(2);
    float mass = car->gameObject()->GetComponent<Rigidbody>()->mass;
    float load = 0;
    for (auto* w : car->wheels()) {
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_EQ(hit.collider->gameObject()->name, "Ground");
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
        // The car was loaded with heading 0, so a wheel's forward direction is +Z and its sideways
        // direction +X. Steered or turned wheels would not match these axes.
        EXPECT_NEAR(hit.forwardDir.z, 1.0f, 1e-3f);
        EXPECT_NEAR(hit.sidewaysDir.x, 1.0f, 1e-3f);
        load += hit.force;
        EXPECT_GT(w->compression, 0.1f);
        EXPECT_LT(w->compression, 0.9f);
        Vec3 pos;
        Quat rot;
        w->GetWorldPose(pos, rot);
        // The ground's top is at y = 0, so a wheel that just touches it has its centre one radius
        // up.
        EXPECT_NEAR(pos.y, w->radius, 0.01f);
    }
    // At rest the wheel forces must add up to the weight within one percent: a 2000 kg car would
    // need 19620 N, give or take 196.
    EXPECT_NEAR(load, mass * 9.81f, mass * 9.81f * 0.01f);  // the wheels carry the car
    // Lifted clear, the wheels hang and report nothing.
    auto* rb = car->gameObject()->GetComponent<Rigidbody>();
    // Kinematic, the body is not pulled down by gravity, so it stays at the raised height while
    // the two steps refresh what the wheels report.
    rb->isKinematic = true;
    car->transform().Translate({0, 3, 0});
    Steps(2);
    for (auto* w : car->wheels()) {
        WheelHit hit;
        EXPECT_FALSE(w->GetGroundHit(hit));
        EXPECT_FALSE(w->isGrounded);
        EXPECT_EQ(w->compression, 0.0f);
    }
}

}  // namespace
}  // namespace th
