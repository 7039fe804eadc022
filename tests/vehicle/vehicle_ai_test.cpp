// Cars that drive themselves: the AI driver on a waypoint route and at its stops, the autopilot
// behind the console's `autopilot` command, and the player's held drive input.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/vehicle/AIDriver.h"
#include "platform/vehicle/ThrottleButton.h"
#include "vehicle/VehicleFixture.h"

namespace th {
namespace {

using test::VehicleTest;

// Distance from p to the segment a-b, on the ground.
float ToSegment(Vec3 p, Vec3 a, Vec3 b) {
    // Heights are zeroed first so that the car's ride height does not count. For a = (0, 0, 0), b
    // = (0, 0, 60) and p = (3, 1, 30), t is 1800 / 3600 = 0.5, the nearest point is (0, 0, 30) and
    // the result is 3.
    Vec3 ab = b - a, ap = p - a;
    ab.y = ap.y = 0;
    float len2 = Vec3::Dot(ab, ab);
    // Clamping t keeps the nearest point between the ends. Two equal points would divide by zero,
    // so t is then 0 and the result is the distance to a.
    float t = len2 > 0 ? Clamp01(Vec3::Dot(ap, ab) / len2) : 0;
    Vec3 d = ap - ab * t;
    return std::sqrt(d.x * d.x + d.z * d.z);
}

class VehicleAITest : public VehicleTest {
protected:
    // The traffic sedan at the origin facing +Z, with its AI driver on a 60 m square loop.
    void SetUp() override {
        // The base set-up has to come first: it registers the vehicle types that the scene load
        // needs.
        VehicleTest::SetUp();
        car = LoadCar("traffic_sedan.json");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use car
        // and ai without checking them.
        ASSERT_NE(car, nullptr);
        ai = car->gameObject()->GetComponent<AIDriver>();
        ASSERT_NE(ai, nullptr);
        ai->points = square;
        ai->targetSpeed = 40;
        // A second of simulation has passed before any test body starts, so a body must not assume
        // the car is still exactly at the origin.
        Seconds(1);
    }
    // Distance to the nearest leg of the loop; the modulo closes it from the last point back to
    // the first. Near a corner the closer of the two legs counts.
    float OffRoute() const {
        Vec3 p = car->transform().position();
        float best = 1e9f;
        for (size_t i = 0; i < square.size(); ++i)
            best = std::min(best, ToSegment(p, square[i], square[(i + 1) % square.size()]));
        return std::min(best, ToSegment(p, {0, 0, 0}, square[0]));
    }

    // The last point is the car's starting place, so the way to waypoint 0 at the start is also
    // the closing leg of each later lap.
    std::vector<Vec3> square{{0, 0, 60}, {60, 0, 60}, {60, 0, 0}, {0, 0, 0}};
    CarController* car = nullptr;
    AIDriver* ai = nullptr;
};

TEST_F(VehicleAITest, FollowsTheLoopInOrderAtAboutItsSpeed) {
    // The starting waypoint is entered first and then each change is added. The loop below moves
    // one physics step at a time so that a short-lived waypoint is not missed.
    std::vector<int> visited{ai->currentWaypoint};
    float worst = 0, fastest = 0;
    for (int i = 0; i < 6000 && ai->laps < 2; ++i) {  // up to two minutes
        Steps(1);
        if (ai->currentWaypoint != visited.back()) visited.push_back(ai->currentWaypoint);
        worst = std::max(worst, OffRoute());
        fastest = std::max(fastest, car->speed);
    }
    // The loop also ends when its steps run out; this tells the two endings apart.
    ASSERT_EQ(ai->laps, 2);
    // 0 1 2 3 0 1 2 3 0: every waypoint, in order, twice round.
    for (size_t i = 0; i < visited.size(); ++i)
        EXPECT_EQ(visited[i], static_cast<int>(i % 4)) << i;
    // Two laps of four waypoints are eight changes, plus the entry made at the start.
    EXPECT_GE(visited.size(), 9u);
    EXPECT_LT(worst, 6.0f);  // cuts corners a little, no more
    EXPECT_GT(fastest, 0.8f * ai->targetSpeed);
    EXPECT_LT(fastest, 1.1f * ai->targetSpeed);
    // The y part of the up vector is the cosine of the tilt, so 0.97 allows about 14 degrees.
    EXPECT_GT(car->transform().up().y, 0.97f);
}

TEST_F(VehicleAITest, StopsOnAStopWaypointUntilToldToGo) {
    ai->stopAt = {1};
    // Until returns its limit when the condition never held, so a time below 30 means that the car
    // did stop.
    float t = Until([&] { return ai->isStopped; }, 30);
    ASSERT_LT(t, 30.0f);
    Vec3 at = car->transform().position();
    EXPECT_LT(std::hypot(at.x - square[1].x, at.z - square[1].z), 2.5f);
    Vec3 p = car->transform().position();
    Seconds(10);
    EXPECT_TRUE(ai->isStopped);
    EXPECT_LT(Vec3::Distance(p, car->transform().position()), 0.05f);
    // A stop waypoint stays the current one for as long as the car waits there; only after Go does
    // the index move on.
    EXPECT_EQ(ai->currentWaypoint, 1);
    ai->Go();
    Seconds(5);
    EXPECT_FALSE(ai->isStopped);
    EXPECT_EQ(ai->currentWaypoint, 2);
    EXPECT_GT(car->speed, 15);
}

TEST_F(VehicleAITest, TimedStopWaitsThenCarriesOn) {
    ai->stopAt = {0};
    ai->stopTime = 2;
    Until([&] { return ai->isStopped; }, 30);
    ASSERT_TRUE(ai->isStopped);
    // The wait is measured from the moment the car counts as stopped, not from its arrival near
    // the point. The tolerance of 0.1 s is five physics steps.
    float waited = Until([&] { return !ai->isStopped; }, 10);
    EXPECT_NEAR(waited, 2.0f, 0.1f);
    EXPECT_EQ(ai->currentWaypoint, 1);
}

TEST_F(VehicleAITest, StopBrakesToAStandstillWhereItIs) {
    Seconds(6);
    ASSERT_GT(car->speed, 25);
    // The first leg runs along +Z, so the change in z is the braking distance.
    float z = car->transform().position().z;
    ai->Stop();
    float t = Until([&] { return ai->isStopped; }, 10);
    EXPECT_LT(t, 4.0f);
    EXPECT_LT(car->transform().position().z - z, 25.0f);
    Seconds(3);
    EXPECT_LT(car->speed, 0.5f);
    // Go ends a stop made by Stop just as it ends one at a waypoint.
    ai->Go();
    Seconds(3);
    EXPECT_GT(car->speed, 10);
}

TEST_F(VehicleAITest, CurrentIsTheDriverEnabledLast) {
    EXPECT_EQ(AIDriver::current.get(), ai);
    GameObject* other = engine.CreateObject("Other");
    auto* second = other->AddComponent<AIDriver>();
    EXPECT_EQ(AIDriver::current.get(), second);
    second->SetEnabled(false);
    // Disabling the current driver leaves none, even though the first one is still enabled; it
    // does not become current again.
    EXPECT_EQ(AIDriver::current.get(), nullptr);
    // Disabled, the driver lets go of the pedals: the car coasts down.
    Seconds(4);
    ASSERT_GT(car->throttleInput(), 0.0f);
    // With player control off as well, held player input cannot stand in for the driver. The
    // throttle is read without a step in between, so it must drop to zero in the disabling itself.
    car->playerControlled = false;
    ai->SetEnabled(false);
    EXPECT_EQ(car->throttleInput(), 0.0f);
    float v = car->speed;
    Seconds(2);
    EXPECT_LT(car->speed, v);
}

class VehicleAutopilotTest : public VehicleTest {
protected:
    // The callback writes into this fixture. TearDown stops the autopilot while the fixture still
    // exists, so no report can arrive after the list is gone.
    void Start(Vec3 target) {
        Autopilot::Start(car, target, [&](const std::string& m) { reports.push_back(m); });
    }
    CarController* car = nullptr;
    std::vector<std::string> reports;
};

struct PilotCase {
    const char* name;
    Vec3 target;
};

class VehicleAutopilotArrivesTest : public VehicleAutopilotTest,
                                    public ::testing::WithParamInterface<PilotCase> {};

TEST_P(VehicleAutopilotArrivesTest, DrivesToTheTargetAndSaysSo) {
    car = LoadCar("compact_suv.json");
    ASSERT_NE(car, nullptr);
    Seconds(1);
    // The capture has to exist before the start so that no message is missed.
    LogCapture log;
    Start(GetParam().target);
    EXPECT_TRUE(Autopilot::IsDriving(car));
    // The first report is the sign that the drive is over. On a timeout the list stays empty and
    // the comparison below fails.
    Until([&] { return !reports.empty(); }, 60);
    ASSERT_EQ(reports, std::vector<std::string>{"autopilot: arrived"});
    EXPECT_TRUE(log.Contains("autopilot: arrived"));
    EXPECT_FALSE(Autopilot::active());
    Vec3 p = car->transform().position();
    EXPECT_LT(std::hypot(p.x - GetParam().target.x, p.z - GetParam().target.z),
              Autopilot::kArriveRadius + 0.5f);
    EXPECT_LT(car->speed, 1.0f);
    // Handed back: the held player input drives again.
    DriveInput::SetDrive(1, 0);
    Seconds(2);
    EXPECT_GT(car->speed, 5);
}

// The car faces +Z, so the "behind" target makes it turn round. The names become part of the test
// names and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Vehicle, VehicleAutopilotArrivesTest,
                         ::testing::Values(PilotCase{"ahead", {0, 0, 50}},
                                           PilotCase{"aside", {40, 0, 35}},
                                           PilotCase{"behind", {3, 0, -15}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleAutopilotTest, ReportsStuckWhenAWallIsInTheWay) {
    // The wall is 60 m wide and 1 m thick around z = 12, so its near face is at 11.5, between the
    // car and the target at z = 40.
    car = LoadCar("compact_suv.json", R"({"name": "Wall", "position": [0, 1.5, 12],
        "components": [{"type": "BoxCollider", "size": [60, 3, 1]}]})");
    ASSERT_NE(car, nullptr);
    Seconds(1);
    Start({0, 0, 40});
    Until([&] { return !reports.empty(); }, 90);
    EXPECT_EQ(reports, std::vector<std::string>{"autopilot: stuck"});
    EXPECT_FALSE(Autopilot::active());
    EXPECT_LT(car->transform().position().z, 12);
}

TEST_F(VehicleAutopilotTest, FollowsAnObjectAndLetsGoWhenItIsGone) {
    car = LoadCar("compact_suv.json", R"({"name": "Flag", "position": [10, 0, 30]})");
    ASSERT_NE(car, nullptr);
    Seconds(1);
    GameObject* flag = engine.Find("Flag");
    // This start takes an object instead of a point, so the target can move or vanish during the
    // drive.
    Autopilot::Start(car, flag, [&](const std::string& m) { reports.push_back(m); });
    Seconds(3);
    flag->transform().SetPosition({-10, 0, 30});  // moved: the car heads for where it is now
    Until([&] { return !reports.empty(); }, 60);
    ASSERT_EQ(reports, std::vector<std::string>{"autopilot: arrived"});
    Vec3 p = car->transform().position();
    EXPECT_LT(std::hypot(p.x + 10, p.z - 30), Autopilot::kArriveRadius + 0.5f);
    reports.clear();
    // The flag goes 60 m further away before the new start, so the car cannot arrive before the
    // flag is destroyed and report that instead.
    flag->transform().SetPosition({-10, 0, 90});
    Autopilot::Start(car, flag, [&](const std::string& m) { reports.push_back(m); });
    engine.Destroy(flag);
    Seconds(1);
    EXPECT_EQ(reports, std::vector<std::string>{"autopilot: target lost"});
}

TEST_F(VehicleTest, HeldDriveInputDrivesThePlayersCarUntilChanged) {
    CarController* car = LoadCar("pickup.json");
    ASSERT_NE(car, nullptr);
    Seconds(1);
    EXPECT_EQ(CarController::FindPlayer(), car);
    DriveInput::SetDrive(0.5f, 0);
    Seconds(4);
    float v = car->speed;
    EXPECT_GT(v, 10);
    // Keyboard axes win while held, then the command applies again.
    DriveInput::SetAxes(-1, 0, false);
    Seconds(1);
    EXPECT_LT(car->speed, v - 5);
    // Zero axes mean that no key is held. The half throttle set earlier was never sent again, so
    // the rise in speed shows that it was kept.
    DriveInput::SetAxes(0, 0, false);
    float slowed = car->speed;
    Seconds(3);
    EXPECT_GT(car->speed, slowed + 3);
    // Touch pedals take over while pressed.
    DriveInput::SetDrive(0, 0);
    // The held command and the axes are both zero by now, so any braking must come from this
    // pedal.
    GameObject* pedal = engine.CreateObject("Brake Pedal");
    auto* button = pedal->AddComponent<ThrottleButton>();
    button->value = -1;
    button->pressed = true;
    float before = car->speed;
    Steps(5);
    EXPECT_TRUE(car->isBraking());
    Seconds(1);
    EXPECT_LT(car->speed, before - 10);
}

}  // namespace
}  // namespace th
