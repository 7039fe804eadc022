// The driving display: the speedometer's figures, the goal pointer and beacon, the mini-map's
// marks and camera.
#include <gtest/gtest.h>

#include <cmath>

#include "LevelFixture.h"
#include "core/PlayerData.h"
#include "level/CompleteOffroad.h"
#include "level/CompleteStatus.h"
#include "level/GoalPointer.h"
#include "level/MiniMap.h"
#include "level/RouteTaskList.h"
#include "level/Speedometer.h"
#include "level/TrollyConnecterHandler.h"
#include "level/miniCameraScript.h"
#include "platform/engine/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"

namespace th::test {
namespace {

// The gear counts from 0 while the display counts from 1, so gear 2 is shown as "3". A negative
// gear shows "R", and neutral wins over either.
struct GaugeCase {
    float speed;
    int gear;
    bool neutral;
    const char* speedShown;
    const char* gearShown;
    bool reverseColour;
    float needle;  // degrees
};

class SpeedometerTest : public ::testing::TestWithParam<GaugeCase> {};

TEST_P(SpeedometerTest, ShowsTheSpeedAndGearAndTurnsTheNeedle) {
    const GaugeCase& c = GetParam();
    RegisterAllTypes();
    Engine engine;
    auto* car = engine.CreateObject("Car")->AddComponent<CarController>();
    GameObject* dial = engine.CreateObject("Dial");
    auto* speed = engine.CreateObject("Speed")->AddComponent<Text>();
    auto* gear = engine.CreateObject("Gear")->AddComponent<Text>();
    GameObject* needle = engine.CreateObject("Needle");
    auto* s = dial->AddComponent<Speedometer>();
    s->car = Handle<CarController>(car);
    s->speedText = Handle<Text>(speed);
    s->gearText = Handle<Text>(gear);
    s->needle = Handle<GameObject>(needle);
    car->speed = c.speed;
    car->currentGear = c.gear;
    car->NGear = c.neutral;
    // Called directly, without an engine frame, so no other component can change the speed or gear
    // between setting and reading them.
    s->LateUpdate();
    EXPECT_EQ(speed->text, c.speedShown);
    EXPECT_EQ(gear->text, c.gearShown);
    Color want = c.reverseColour ? s->reverseColor : s->gearColor;
    EXPECT_FLOAT_EQ(gear->color.r, want.r);
    EXPECT_FLOAT_EQ(gear->color.g, want.g);
    // Engine angles may come back as 225 where the case says -135. The remainder folds the
    // difference into -180 to 180, which makes the two equal.
    float turned = needle->transform().localEulerAngles().z;
    EXPECT_NEAR(std::remainder(turned - c.needle, 360.0f), 0, 0.05f);
}

// The dial runs from -135 degrees at 0 to 135 at 160, a sweep of 270. A speed of 42.4 turns it by
// 71.55, to -63.45. At 250 the needle stops at the end while the figure still reads 250. Negative
// speed shows its size, and a speed that is not a number shows as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpeedometerTest,
    ::testing::Values(GaugeCase{0, 0, false, "0", "1", false, -135},
                      GaugeCase{42.4f, 2, false, "42", "3", false, -135 + 270 * 42.4f / 160},
                      GaugeCase{7.6f, -1, false, "8", "R", true, -135 + 270 * 7.6f / 160},
                      GaugeCase{-7.6f, -1, false, "8", "R", true, -135 + 270 * 7.6f / 160},
                      GaugeCase{12, 1, true, "12", "N", false, -135 + 270 * 12.0f / 160},
                      GaugeCase{250, 5, false, "250", "6", false, 135},
                      GaugeCase{NAN, 0, false, "0", "1", false, -135}));

TEST(SpeedometerPlayerTest, ReadsThePlayersCarWhenNoneIsSet) {
    RegisterAllTypes();
    Engine engine;
    auto* other = engine.CreateObject("Other")->AddComponent<CarController>();
    auto* mine = engine.CreateObject("Mine")->AddComponent<CarController>();
    // The other car is created first and has a different speed, so taking the first car found
    // would show 99 instead of 31.
    other->playerControlled = false;
    other->speed = 99;
    mine->playerControlled = true;
    mine->speed = 31;
    mine->currentGear = -1;
    auto* speed = engine.CreateObject("Speed")->AddComponent<Text>();
    auto* gear = engine.CreateObject("Gear")->AddComponent<Text>();
    auto* s = engine.CreateObject("Dial")->AddComponent<Speedometer>();
    s->speedText = Handle<Text>(speed);
    s->gearText = Handle<Text>(gear);
    s->LateUpdate();
    EXPECT_EQ(speed->text, "31");
    EXPECT_EQ(gear->text, "R");
    // With its object inactive, the player's car no longer counts. The other car is still active
    // but not player controlled, so it must not take over the display.
    mine->gameObject()->SetActive(false);
    other->playerControlled = false;
    s->LateUpdate();
    EXPECT_EQ(speed->text, "0");  // no vehicle: 0 and neutral
    EXPECT_EQ(gear->text, "N");
}

// The seen point is in viewport terms: x and y run from 0 to 1 with y growing downwards, and z is
// the distance ahead, negative when behind. Angles are 0 for up, 90 for right, 180 for down and
// -90 for left.
struct PlaceCase {
    const char* name;
    Vec3 seen;
    Vec2 anchor;
    float angle;
    bool inView;
};

class GoalPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(GoalPlaceTest, PointsAtTheGoalFromInsideTheArea) {
    const PlaceCase& c = GetParam();
    // The two corners bound the area the pointer may occupy: x from 0.06 to 0.94 and y from 0.17
    // to 0.62. The aspect ratio matters for the angle, since one unit of x covers more of the
    // screen than one unit of y.
    auto p = GoalPointer::Place(c.seen, 16.0f / 9.0f, {0.06f, 0.17f}, {0.94f, 0.62f});
    EXPECT_EQ(p.inView, c.inView);
    EXPECT_NEAR(p.anchor.x, c.anchor.x, 1e-4f);
    EXPECT_NEAR(p.anchor.y, c.anchor.y, 1e-4f);
    EXPECT_NEAR(std::remainder(p.angle - c.angle, 360.0f), 0, 0.05f);
}

// The goal sits 0.2 left of the centre and 0.2 below it. Stretching x by 16/9 gives 0.356 left
// against 0.2 down, an angle of about -119.4 degrees from straight up.
const float kBehindLeft = std::atan2(-0.2f * 16 / 9, -0.2f) / kDeg2Rad;

INSTANTIATE_TEST_SUITE_P(
    Cases, GoalPlaceTest,
    ::testing::Values(PlaceCase{"InView", {0.5f, 0.4f, 10}, {0.5f, 0.4f}, 180, true},
                      PlaceCase{"OffRight", {1.6f, 0.5f, 10}, {0.94f, 0.5f}, 90, false},
                      PlaceCase{"OffLeft", {-0.5f, 0.5f, 10}, {0.06f, 0.5f}, -90, false},
                      PlaceCase{"Above", {0.5f, 0.05f, 50}, {0.5f, 0.17f}, 0, false},
                      PlaceCase{"BelowTheAreaInFront", {0.5f, 0.8f, 5}, {0.5f, 0.62f}, 180, false},
                      PlaceCase{"StraightBehind", {0.5f, 0.5f, -10}, {0.5f, 0.62f}, 180, false},
                      PlaceCase{"BehindLeft", {0.3f, 0.7f, -5}, {0.38f, 0.62f}, kBehindLeft, false},
                      PlaceCase{"InViewSpotButBehind", {0.5f, 0.4f, -3}, {0.5f, 0.17f}, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CameraViewportTest, ProjectsLeftRightUpAndBehind) {
    RegisterAllTypes();
    Engine engine;
    auto* cam = engine.CreateObject("Cam")->AddComponent<Camera>();
    // The field of view is the vertical one; the aspect ratio widens it sideways.
    cam->fieldOfView = 90;
    cam->aspect = 2;
    Vec3 ahead = cam->WorldToViewportPoint({0, 0, 10});
    EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.z, 10, 1e-4f);
    // 90 degrees high, twice as wide: at 10 m the picture spans 20 m up and down, 40 m across.
    Vec3 corner = cam->WorldToViewportPoint({20, 10, 10});
    EXPECT_NEAR(corner.x, 1, 1e-4f);
    // A point at the upper edge gives 0, because viewport y grows downwards. GoalPointer's cases
    // rely on the same direction.
    EXPECT_NEAR(corner.y, 0, 1e-4f);
    // A point behind keeps its side instead of being mirrored through the camera, so a pointer can
    // turn the shorter way towards it.
    Vec3 behind = cam->WorldToViewportPoint({-10, 0, -10});
    EXPECT_LT(behind.z, 0);
    EXPECT_LT(behind.x, 0.5f);  // still on the left
}

class GoalPointerTest : public LevelTest {
protected:
    // A goal pointer with its beacon, screen widget and a camera at the origin looking along +z.
    void AddPointer() {
        GameObject* beacon = engine.CreateObject("Beacon");
        engine.CreateObject("Column")->transform().SetParent(&beacon->transform(), false);
        // The beacon and the widget start hidden, so a test that sees them shown knows the pointer
        // switched them on.
        beacon->SetActive(false);
        GameObject* widget = engine.CreateObject("Widget");
        widget->AddComponent<RectTransform>();
        GameObject* arrow = engine.CreateObject("Arrow");
        arrow->transform().SetParent(&widget->transform(), false);
        auto* label = engine.CreateObject("Label")->AddComponent<Text>();
        widget->SetActive(false);
        auto* cam = engine.CreateObject("View")->AddComponent<Camera>();
        gp = engine.CreateObject("Goal Pointer")->AddComponent<GoalPointer>();
        gp->beacon = Handle<GameObject>(beacon);
        gp->pointer = Handle<GameObject>(widget);
        gp->arrow = Handle<GameObject>(arrow);
        gp->distanceText = Handle<Text>(label);
        gp->view = Handle<Camera>(cam);
    }
    // The level must already be loaded, as its path is looked up here. Parenting ties the object
    // to that level, which is how the goal of one level is kept apart from the others.
    template <typename T>
    GameObject* AddToLevel(const std::string& level, const std::string& name, Vec3 at) {
        GameObject* go = engine.CreateObject(name);
        go->transform().SetParent(&engine.FindPath(level)->transform(), false);
        // Set after parenting and in world space, so the position holds wherever the level itself
        // stands.
        go->transform().SetPosition(at);
        go->AddComponent<T>();
        return go;
    }
    // Checks visibility as well as place: a hidden beacon at the right spot does not count.
    bool BeaconAt(Vec3 at) {
        GameObject* b = gp->beacon.get();
        return b->activeSelf() && Vec3::Distance(b->transform().position(), at) < 1e-3f;
    }
    GoalPointer* gp = nullptr;
};

TEST_F(GoalPointerTest, MarksTheParkingGoalFromTheStartAndHidesOnceWon) {
    StartLevel(0, 2);
    AddToLevel<CompleteStatus>("Modes/P/L2", "Goal", {3, 1, 40});
    AddPointer();
    Frames(3);  // the car is out at (20, 1, 5)
    EXPECT_TRUE(BeaconAt({3, 1, 40}));
    GameObject* widget = gp->pointer.get();
    ASSERT_TRUE(widget->activeSelf());
    auto* rt = widget->GetComponent<RectTransform>();
    // The view camera stays at the origin, so the goal is 3 to the right at depth 40. With a
    // vertical view of 60 degrees the half height there is 23.1 and the half width 41.1, which
    // puts the goal at about 0.537 across.
    EXPECT_NEAR(rt->anchorMin.x, 0.5f + 0.5f * 3 / (40 * std::tan(30 * kDeg2Rad) * 16 / 9), 0.01f);
    // Measured from the car and not from the camera: 17 across and 35 ahead from (20, 1, 5) make
    // 38.9, shown as 39.
    EXPECT_EQ(gp->distanceText->text, "39 m");
    // While the goal is in view, the arrow points straight down at it.
    EXPECT_NEAR(std::remainder(gp->arrow->transform().localEulerAngles().z - 180, 360.0f), 0, 0.1f);
    EXPECT_TRUE(gp->beacon->transform().Find("Column")->gameObject()->activeSelf());

    // The car is now about 4.1 from the goal. Only the child column goes; the beacon itself must
    // stay, or a driver would lose the mark while parking.
    engine.FindPath("Car")->transform().SetPosition({4, 1, 36});  // close: the column steps aside
    Frames(1);
    EXPECT_FALSE(gp->beacon->transform().Find("Column")->gameObject()->activeSelf());
    EXPECT_TRUE(gp->beacon->activeSelf());

    ASSERT_TRUE(ui().ClaimWin());
    Frames(1);
    EXPECT_FALSE(gp->beacon->activeSelf());
    EXPECT_FALSE(widget->activeSelf());
}

TEST_F(GoalPointerTest, AFailedLevelHidesThePointer) {
    StartLevel(0, 2);
    AddToLevel<CompleteStatus>("Modes/P/L2", "Goal", {0, 1, 30});
    AddPointer();
    Frames(2);
    EXPECT_TRUE(gp->beacon->activeSelf());
    // Failing ends the level by another route than ClaimWin, and the pointer has to react to both.
    ui().Failed();
    Frames(1);
    EXPECT_FALSE(gp->beacon->activeSelf());
    EXPECT_FALSE(gp->pointer->activeSelf());
}

TEST_F(GoalPointerTest, OffRoadFinishAndTheTrolleyFirst) {
    StartLevel(2, 1);
    AddToLevel<CompleteOffroad>("Modes/O/L1", "Finish", {0, 1.5f, 120});
    AddPointer();
    Frames(2);
    EXPECT_TRUE(BeaconAt({0, 1.5f, 120}));

    StartLevel(3, 0);
    AddToLevel<TrollyConnecterHandler>("Modes/T/L0", "Hitch", {0, 0.5f, -6});
    AddToLevel<CompleteOffroad>("Modes/T/L0", "Finish", {5, 1.5f, 90});
    // The second StartLevel brings a fresh scene, so a new pointer is built, and gp refers to that
    // one from here on.
    AddPointer();
    Frames(2);
    EXPECT_TRUE(BeaconAt({0, 0.5f, -6}));  // hitch the trolley first
    // The flag alone stands for the hitching; no trolley is needed. The goal must then move from
    // the hitch to the finish within one frame.
    nsh().isTrollyAttached = true;
    Frames(1);
    EXPECT_TRUE(BeaconAt({5, 1.5f, 90}));
}

// A route list under the test's control: nothing advances by itself, and the test moves the route
// on by changing next. An empty handle makes NextTaskPoint return null, which means that the route
// is done.
class FakeTasks : public RouteTaskList {
public:
    Handle<GameObject> next;
    void UpdateTask() override {}
    std::string GetAllTaskString() const override { return ""; }
    GameObject* NextTaskPoint() const override { return next.get(); }
    static void Reflect(Fields<FakeTasks>&) {}
};

TEST_F(GoalPointerTest, ACityRouteShowsItsNextTaskPointAndNothingWhenDone) {
    StartLevel(1, 0);
    GameObject* level = engine.FindPath("Modes/C/L0");
    level->SetActive(true);  // the city intro's part
    engine.FindPath("Car")->SetActive(true);
    GameObject* point = engine.CreateObject("Task Point");
    point->transform().SetPosition({-40, 0, 60});
    // A goal volume elsewhere in the level is not the route's business.
    AddToLevel<CompleteStatus>("Modes/C/L0", "Goal", {0, 1, 10});
    // Done before the component is added to the level below. The type belongs to this test and is
    // not among those RegisterAllTypes can know.
    Registry::Get().Add<FakeTasks>("FakeTasks");
    auto* tasks = level->AddComponent<FakeTasks>();
    tasks->next = Handle<GameObject>(point);
    AddPointer();
    Frames(2);
    EXPECT_TRUE(BeaconAt({-40, 0, 60}));
    // The CompleteStatus volume is still in the level, so a pointer that fell back to such volumes
    // would keep the beacon on here.
    tasks->next.Reset();
    Frames(1);
    EXPECT_FALSE(gp->beacon->activeSelf());
}

TEST_F(GoalPointerTest, FreeDriveHasNoGoal) {
    StartLevel(6, 0);
    engine.FindPath("Modes/F/L0")->SetActive(true);
    AddPointer();
    Frames(2);
    Vec3 where;
    // Asks the goal search directly as well, so that the hidden beacon is known to come from there
    // being no goal and not from a display fault.
    EXPECT_FALSE(GoalPointer::CurrentGoal(&where));
    EXPECT_FALSE(gp->beacon->activeSelf());
    EXPECT_FALSE(gp->pointer->activeSelf());
}

struct MapCase {
    const char* name;
    Vec3 world;
    Vec2 point;
    bool held;
};

class MiniMapPointTest : public ::testing::TestWithParam<MapCase> {};

TEST_P(MiniMapPointTest, NorthUpAndHeldOnTheRim) {
    const MapCase& c = GetParam();
    // Starts as the opposite of what is expected, so the check fails if MapPoint leaves the flag
    // unwritten.
    bool held = !c.held;
    // The map is centred on (10, 10) and reaches 20 metres each way, so its full width is 40. The
    // centre's height of 40 plays no part. The 0.44 is the largest distance from the middle of the
    // map at which a mark may lie.
    Vec2 p = MiniMap::MapPoint(c.world, {10, 40, 10}, 20, 0.44f, &held);
    EXPECT_NEAR(p.x, c.point.x, 1e-4f);
    EXPECT_NEAR(p.y, c.point.y, 1e-4f);
    EXPECT_EQ(held, c.held);
}

// East is 10 metres off, so 10/40 = 0.25 to the right of the middle. North goes up, which lowers y
// to 0.25. FarEast would land 2.5 away and is held at 0.44. FarSouthWest is held along its
// diagonal, 0.311 on each axis, so the rim is a circle and not a square.
INSTANTIATE_TEST_SUITE_P(Cases, MiniMapPointTest,
                         ::testing::Values(MapCase{"Centre", {10, 0, 10}, {0.5f, 0.5f}, false},
                                           MapCase{"East", {20, 3, 10}, {0.75f, 0.5f}, false},
                                           MapCase{"North", {10, 0, 20}, {0.5f, 0.25f}, false},
                                           MapCase{"FarEast", {110, 0, 10}, {0.94f, 0.5f}, true},
                                           MapCase{"FarSouthWest",
                                                   {-90, 0, -90},
                                                   {0.5f - 0.44f / std::sqrt(2.0f),
                                                    0.5f + 0.44f / std::sqrt(2.0f)},
                                                   true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MiniMapCameraTest, FollowsTheStoredVehicleKeepingItsHeight) {
    RegisterAllTypes();
    Prefs::Install(nullptr);
    Engine engine;
    GameObject* a = engine.CreateObject("A");
    GameObject* b = engine.CreateObject("B");
    a->transform().SetPosition({1, 0, 2});
    b->transform().SetPosition({-30, 4, 55});
    GameObject* camObj = engine.CreateObject("Map Camera");
    // Only this height has to survive: the vehicles stand at heights 0 and 4, and copying their
    // full position would pull the camera down.
    camObj->transform().SetPosition({0, 38, 0});
    auto* follow = camObj->AddComponent<miniCameraScript>();
    follow->MiniMapTarget = {Handle<GameObject>(a), Handle<GameObject>(b)};
    follow->LateUpdate();  // nothing stored: vehicle 0
    EXPECT_FLOAT_EQ(camObj->transform().position().x, 1);
    EXPECT_FLOAT_EQ(camObj->transform().position().z, 2);
    PlayerData::SetChosenVehicle(1);
    follow->LateUpdate();
    EXPECT_FLOAT_EQ(camObj->transform().position().x, -30);
    EXPECT_FLOAT_EQ(camObj->transform().position().y, 38);
    EXPECT_FLOAT_EQ(camObj->transform().position().z, 55);
    PlayerData::SetChosenVehicle(7);  // no such target: it stays
    follow->LateUpdate();
    EXPECT_FLOAT_EQ(camObj->transform().position().x, -30);
    // Keeps the stored vehicle 7 from reaching tests that run later in the same process.
    Prefs::Install(nullptr);
}

TEST_F(GoalPointerTest, TheMapShowsThePlayerAndTheGoalAndDrawsOnlyWhileShown) {
    StartLevel(0, 2);
    // The goal lies 100 metres due north of the car's start at (20, 1, 5). From height 38, a view
    // of 58 degrees reaches only about 21 metres from the middle, so the goal is well off the map.
    AddToLevel<CompleteStatus>("Modes/P/L2", "Goal", {20, 1, 5 + 100});
    GameObject* camObj = engine.CreateObject("Map Camera");
    camObj->transform().SetPosition({20, 38, 5});
    auto* cam = camObj->AddComponent<Camera>();
    cam->fieldOfView = 58;
    // Begins disabled, so the check after the map is shown proves that showing it switched the
    // camera on.
    cam->SetEnabled(false);
    GameObject* map = engine.CreateObject("Map");
    // The map stays inactive while its fields are filled in. Activating it afterwards is what
    // starts the camera, and by then mapCamera has to be set.
    map->SetActive(false);
    GameObject* player = engine.CreateObject("Player");
    player->AddComponent<RectTransform>();
    GameObject* pin = engine.CreateObject("Pin");
    pin->AddComponent<RectTransform>();
    auto* mm = map->AddComponent<MiniMap>();
    mm->mapCamera = Handle<Camera>(cam);
    mm->player = Handle<GameObject>(player);
    mm->goal = Handle<GameObject>(pin);
    map->SetActive(true);
    EXPECT_TRUE(cam->enabled());
    Frames(3);
    GameObject* car = engine.FindPath("Car");
    car->transform().SetRotation(Quat::Euler({0, 90, 0}));
    Frames(1);
    auto* prt = player->GetComponent<RectTransform>();
    EXPECT_NEAR(prt->anchorMin.x, 0.5f, 0.01f);
    EXPECT_NEAR(prt->anchorMin.y, 0.5f, 0.01f);
    // The car faces east after a yaw of 90 degrees, and the marker turns by the same angle, which
    // on a map with north at the top points right.
    EXPECT_NEAR(std::remainder(player->transform().localEulerAngles().z - 90, 360.0f), 0, 0.5f);
    auto* grt = pin->GetComponent<RectTransform>();
    EXPECT_TRUE(pin->activeSelf());
    EXPECT_NEAR(grt->anchorMin.x, 0.5f, 0.01f);  // due north, beyond the map: on the rim
    EXPECT_NEAR(grt->anchorMin.y, 0.5f - mm->rim, 0.01f);
    ASSERT_TRUE(ui().ClaimWin());
    Frames(1);
    EXPECT_FALSE(pin->activeSelf());
    // The map camera would otherwise go on rendering a picture nobody sees.
    map->SetActive(false);
    EXPECT_FALSE(cam->enabled());
}

}  // namespace
}  // namespace th::test
