// Road traffic: signal cycles, cars that stop at red, at a busy crossing and behind the player's
// car, the bounded pool around a moving player, and clearing cars near a point.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/traffic/TrafficCrossing.h"
#include "platform/traffic/TrafficSignal.h"
#include "platform/traffic/TrafficSystem.h"
#include "platform/vehicle/CarController.h"

namespace th {
namespace {

// Seconds() turns time into frames with a literal 60, so this step must stay at 1/60 for its
// durations to hold.
constexpr float kFrame = 1.0f / 60.0f;

// A straight road north: lane 0 from z=0 to z=100 ends at a signal, lane 1 carries on to z=300.
// A crossing stands across lane 1 at z=160. The spawner makes no cars of its own (maxCars 0); the
// tests place them. The system's object stands away from the road: cars still move in world terms.
const char* kRoad = R"({"templates": {"Car": {"name": "Car"}}, "objects": [
  {"name": "Signal", "components": [{"type": "TrafficSignal", "held": true,
     "redLamp": {"ref": "Signal/Red"}, "amberLamp": {"ref": "Signal/Amber"}, "greenLamp": {"ref": "Signal/Green"}}],
   "children": [{"name": "Red"}, {"name": "Amber"}, {"name": "Green"}]},
  {"name": "Zebra", "position": [0, 0, 160], "components": [{"type": "TrafficCrossing", "size": [8, 3, 4],
     "walkers": [{"ref": "Walker"}]}]},
  {"name": "Walker", "active": false, "position": [0, 0, 160]},
  {"name": "Watcher", "position": [0, 0, 150]},
  {"name": "Traffic", "position": [0, 0, -500], "components": [{"type": "TrafficSystem", "maxCars": 0,
     "focus": {"ref": "Watcher"},
     "carTemplates": [{"template": "Car"}], "signals": [{"ref": "Signal"}], "crossings": [{"ref": "Zebra"}],
     "lanes": [{"points": [[0, 0, 0], [0, 0, 100]], "next": [1], "signal": 0, "speed": 50},
               {"points": [[0, 0, 100], [0, 0, 300]], "speed": 50}]}]}]})";

// Loads the road into a fresh engine for each test. The raw pointers belong to objects of that
// scene, so they are good only while the scene stays loaded. A failed assertion in SetUp keeps the
// test body from running on null pointers.
class TrafficTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllTypes();
        std::string error;
        ASSERT_TRUE(engine.LoadSceneFromText(kRoad, "road.json", &error)) << error;
        Frames(1);
        traffic = TrafficSystem::instance.get();
        signal = engine.FindPath("Signal")->GetComponent<TrafficSignal>();
        ASSERT_TRUE(traffic && signal);
    }
    void Frames(int n) {
        for (int k = 0; k < n; ++k)
            engine.Frame(kFrame);
    }
    // Adding a half rounds to the nearest frame, so 0.2 s is 12 frames even if the float product
    // lands just under 12.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    // The road runs along z, so this world coordinate doubles as progress along it: distance 20 on
    // lane 1 reads as 120.
    float Z(TrafficCar* c) { return c->transform().position().z; }

    Engine engine;
    TrafficSystem* traffic = nullptr;
    TrafficSignal* signal = nullptr;
};

// SpawnAt takes a lane and a distance along it, so the cars start 25 m apart with `first` ahead.
// The stopReason values checked in these tests are 1 for a signal, 2 for a crossing, 3 for the car
// in front and 4 for the player's car.
TEST_F(TrafficTest, CarsQueueAtRedAndGoOnGreen) {
    signal->SetRed();
    TrafficCar* first = traffic->SpawnAt(0, 30);
    TrafficCar* second = traffic->SpawnAt(0, 5);
    Seconds(20);
    // The lane ends at 100, and the car's centre may rest anywhere from 97.9 to 99.1.
    EXPECT_NEAR(Z(first), 100 - 1.5f, 0.6f) << "waits at the stop line";
    EXPECT_LT(first->speed, 0.1f);
    EXPECT_EQ(first->stopReason, 1);
    EXPECT_EQ(second->stopReason, 3) << "the second waits behind the first";
    EXPECT_NEAR(Z(first) - Z(second), traffic->gap, 1.0f);

    signal->SetGreen();
    Seconds(8);
    EXPECT_EQ(first->lane, 1) << "through the junction onto the next lane";
    EXPECT_GT(Z(first), 110);
    EXPECT_GT(Z(second), 100);
    EXPECT_GT(Z(first) - Z(second), traffic->gap - 1.0f) << "keeps its gap while moving";
}

TEST_F(TrafficTest, AmberStopsOnlyCarsThatCanStop) {
    signal->SetGreen();
    TrafficCar* near = traffic->SpawnAt(0, 97);
    TrafficCar* far = traffic->SpawnAt(0, 20);
    // 50 km/h is about 13.9 m/s. The near car has 3 m left, which would take some 32 m/s² of
    // braking, while the far one has 80 m. Setting the speeds makes distance alone decide the
    // outcome.
    near->speed = far->speed = 50 / 3.6f;
    // One frame moves the near car about 0.23 m, so it is still on lane 0 when amber comes on.
    Frames(1);
    signal->SetAmber();
    Seconds(10);
    EXPECT_EQ(near->lane, 1) << "too close to stop: it goes on through amber";
    EXPECT_EQ(far->lane, 0);
    EXPECT_EQ(far->stopReason, 1);
}

TEST_F(TrafficTest, StopsShortOfACrossingWhileAPedestrianIsOnIt) {
    signal->SetGreen();
    GameObject* walker = engine.FindPath("Walker");
    walker->SetActive(true);
    // Distance 10 on lane 1 is z = 110, 50 m before the middle of the crossing.
    TrafficCar* car = traffic->SpawnAt(1, 10);
    Seconds(15);
    EXPECT_EQ(car->stopReason, 2);
    // The crossing is 4 m deep around z = 160, so its near edge is at 158; the car's centre must
    // rest between 150 and 157, close to the crossing but clear of it.
    EXPECT_LT(Z(car), 160 - 2 - 1) << "stops before the crossing";
    EXPECT_GT(Z(car), 150);

    walker->SetActive(false);
    Seconds(5);
    EXPECT_GT(Z(car), 165) << "drives on once the crossing is clear";
}

TEST_F(TrafficTest, StopsBehindThePlayersCarAndGoesOnWhenItMoves) {
    signal->SetGreen();
    GameObject* player = engine.CreateObject("Player");
    player->AddComponent<CarController>()->playerControlled = true;
    player->transform().SetPosition({0, 0, 220});
    // The car starts at z = 120, 100 m behind the player, and passes the crossing on the way; the
    // walker is inactive there, so the crossing does not hold it up.
    TrafficCar* car = traffic->SpawnAt(1, 20);
    Seconds(20);
    EXPECT_EQ(car->stopReason, 4);
    EXPECT_NEAR(220 - Z(car), traffic->gap, 1.0f);

    player->transform().SetPosition({30, 0, 220});  // pulls over out of the lane
    Seconds(5);
    // Past 230 means the car drove through the spot at 220 where the player had stood.
    EXPECT_GT(Z(car), 230);
}

TEST_F(TrafficTest, ACarCutInTooCloseToBrakeForStopsAtItsBumperNotInsideIt) {
    signal->SetGreen();
    TrafficCar* car = traffic->SpawnAt(1, 20);
    car->speed = 50 / 3.6f;
    Frames(1);
    GameObject* player = engine.CreateObject("Player");
    player->AddComponent<CarController>()->playerControlled = true;
    // Stopping from 13.9 m/s within 7 m would take about 14 m/s². The position is read after the
    // frame above, so the 7 m is measured from where the car really is.
    player->transform().SetPosition({0, 0, Z(car) + 7});  // far less than its braking distance
    float closest = 1e9f;
    // The gap is sampled on each of the 180 frames, because an overlap that later opened up again
    // would escape a single check at the end.
    for (int k = 0; k < 3 * 60; ++k) {
        Frames(1);
        closest = std::min(closest, player->transform().position().z - Z(car));
    }
    EXPECT_GE(closest, 4.5f) << "centre to centre: the two would overlap";
    EXPECT_LT(car->speed, 0.1f);
    EXPECT_EQ(car->stopReason, 4);
}

TEST_F(TrafficTest, RemoveCloseAICarsClearsExactlyTheCarsInsideTheRadius) {
    // Ten cars appear although maxCars is 0: the limit does not apply to SpawnAt.
    for (int k = 0; k < 10; ++k)
        traffic->SpawnAt(1, 10.0f * k);  // z = 100, 110, ... 190
    // The radius covers z from 125 to 175, which takes out 130 to 170. The nearest survivors, 120
    // and 180, are 30 m away, so no car sits on the boundary.
    traffic->RemoveCloseAICars({0, 0, 150}, 25);
    Frames(1);
    std::vector<int> left;
    // Only one frame has passed, so rounding brings each car back to its spawn position. Entries
    // whose handle gives null are skipped, and sorting below makes the order of the list
    // irrelevant.
    for (auto& h : traffic->cars())
        if (TrafficCar* c = h.get()) left.push_back(static_cast<int>(std::lround(Z(c))));
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<int>{100, 110, 120, 180, 190}));
    EXPECT_EQ(traffic->carCount, 5);
    EXPECT_EQ(engine.FindPath("Traffic")->children().size(), 5u)
        << "the removed cars are destroyed";
}

TEST_F(TrafficTest, AHolderKeepsTheSignalRedUntilItsLampsChangeAndCyclingResumesWhenItGoes) {
    GameObject* go = engine.CreateObject("Held");
    GameObject* red = engine.CreateObject("R", &go->transform());
    GameObject* green = engine.CreateObject("G", &go->transform());
    GameObject* cut = engine.CreateObject("Cut-scene");
    // The object is inactive while the component is added and filled in, so the signal first
    // becomes active with its times, lamps and holder already set.
    go->SetActive(false);
    auto* s = go->AddComponent<TrafficSignal>();
    // The cycle is 8 s long, with red up to 4, green up to 7 and amber up to 8, so offset 5 falls
    // in green.
    s->redTime = 4, s->greenTime = 3, s->amberTime = 1, s->offset = 5;  // would be green
    s->redLamp = Handle<GameObject>(red);
    s->greenLamp = Handle<GameObject>(green);
    s->holder = Handle<GameObject>(cut);
    go->SetActive(true);
    // 20 s is two and a half cycles, long enough for a freely running signal to have left red.
    Seconds(20);
    EXPECT_TRUE(s->isRed());
    EXPECT_TRUE(red->activeSelf());
    // Only the lamps are switched, not the signal itself; one frame later the signal must have
    // taken its state from them.
    red->SetActive(false);  // the cut-scene turns it green
    green->SetActive(true);
    Frames(1);
    EXPECT_TRUE(s->isGreen());
    cut->SetActive(false);
    // Green starts afresh with its full 3 s once the holder is inactive: 174 frames are still
    // green, and 12 more make 186, past the 180 at which amber is due.
    Seconds(2.9f);
    EXPECT_TRUE(s->isGreen()) << "a full green before the cycle goes on";
    Seconds(0.2f);
    EXPECT_EQ(s->signalState(), SignalState::Amber);
}

TEST(TrafficLaneCheckTest, LinksAndSignalsThatPointNowhereAreDroppedAndLogged) {
    RegisterAllTypes();
    Engine engine;
    std::vector<std::string> logged;
    // The sink is removed straight after loading, so the count covers only what loading logs: one
    // line each for the links 7 and -1 and for signal 3, as the scene has a single lane and no
    // signals.
    int sink = Log::AddSink([&](const std::string& l) { logged.push_back(l); });
    std::string error;
    ASSERT_TRUE(engine.LoadSceneFromText(
        R"({"templates": {"Car": {"name": "Car"}}, "objects": [{"name": "Traffic",
          "components": [{"type": "TrafficSystem", "maxCars": 0, "carTemplates": [{"template": "Car"}],
          "lanes": [{"points": [[0, 0, 0], [0, 0, 30]], "next": [7, -1], "signal": 3}]}]}]})",
        "bad.json", &error))
        << error;
    Log::RemoveSink(sink);
    TrafficSystem* t = TrafficSystem::instance.get();
    EXPECT_TRUE(t->lanes[0].next.empty());
    // -1 stands for no signal, and the lane now has no successor, so the car below is free to run
    // its 30 m and leave the road.
    EXPECT_EQ(t->lanes[0].signal, -1);
    EXPECT_EQ(logged.size(), 3u);
    TrafficCar* car = t->SpawnAt(0, 0);
    ASSERT_NE(car, nullptr);
    for (int f = 0; f < 60 * 10; ++f)
        engine.Frame(kFrame);
    EXPECT_EQ(t->carCount, 0) << "the car ends its trip at the lane's end";
}

struct SignalCase {
    float offset;
    float after;  // seconds run
    int state;    // 0 red, 1 green, 2 amber
};

// Reuses the fixture's engine and scene, but each case builds its own signal next to the road's.
// WithParamInterface adds only the parameter, since the fixture already derives from Test.
class SignalCycleTest : public TrafficTest, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(SignalCycleTest, CyclesRedGreenAmberAndShowsOneLamp) {
    const SignalCase& c = GetParam();
    GameObject* go = engine.CreateObject("Cycle");
    // The lamps are in the order of the state numbers, so comparing the index with the state also
    // proves that the other two are off.
    GameObject* lamps[3] = {engine.CreateObject("R", &go->transform()),
                            engine.CreateObject("G", &go->transform()),
                            engine.CreateObject("A", &go->transform())};
    go->SetActive(false);
    auto* s = go->AddComponent<TrafficSignal>();
    s->redTime = 4, s->greenTime = 3, s->amberTime = 1, s->offset = c.offset;
    s->redLamp = Handle<GameObject>(lamps[0]);
    s->greenLamp = Handle<GameObject>(lamps[1]);
    s->amberLamp = Handle<GameObject>(lamps[2]);
    go->SetActive(true);
    Seconds(c.after);
    EXPECT_EQ(s->state, c.state);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(lamps[k]->activeSelf(), k == c.state) << "lamp " << k;
}

INSTANTIATE_TEST_SUITE_P(Timings, SignalCycleTest,
                         ::testing::Values(SignalCase{0, 0.5f, 0}, SignalCase{0, 4.5f, 1},
                                           SignalCase{0, 7.5f, 2}, SignalCase{0, 8.5f, 0},
                                           SignalCase{5, 0.5f, 1}, SignalCase{7, 0.5f, 2},
                                           SignalCase{-1, 0.5f, 2}, SignalCase{16, 4.5f, 1}));

// A ring road round a 2 km square, both ways; the player drives round it.
std::string RingJson() {
    const float s = 2000;
    // The first corner is repeated at the end so that side 3 can read corners[side + 1] without
    // wrapping.
    const float corners[5][2] = {{0, 0}, {0, s}, {s, s}, {s, 0}, {0, 0}};
    std::string lanes;
    for (int side = 0; side < 4; ++side) {
        auto pt = [](float x, float z) {
            return "[" + std::to_string(x) + ", 0, " + std::to_string(z) + "]";
        };
        // Clockwise lane `side` and its counter-clockwise twin `side + 4`, offset by 4 m.
        float ax = corners[side][0], az = corners[side][1];
        float bx = corners[side + 1][0], bz = corners[side + 1][1];
        lanes += std::string(side ? "," : "") + R"({"points": [)" + pt(ax, az) + ", " + pt(bx, bz) +
                 R"(], "next": [)" + std::to_string((side + 1) % 4) + "]}";
    }
    // The twins swap start and end, so they must link backwards: lane 4 ends at corner 0, where
    // lane 7 begins, and (0 + 3) % 4 + 4 gives 7. They are appended after the first four because
    // links are indices into this list.
    for (int side = 0; side < 4; ++side) {
        float ax = corners[side + 1][0] + 4, az = corners[side + 1][1] + 4;
        float bx = corners[side][0] + 4, bz = corners[side][1] + 4;
        lanes += R"(,{"points": [[)" + std::to_string(ax) + ", 0, " + std::to_string(az) + "], [" +
                 std::to_string(bx) + ", 0, " + std::to_string(bz) + R"(]], "next": [)" +
                 std::to_string(4 + (side + 3) % 4) + "]}";
    }
    // Cars appear between 60 and 200 m from the player and are dropped beyond 260 m; the 60 m in
    // between keeps a new car from being retired at once.
    return R"({"templates": {"Car": {"name": "Car"}}, "objects": [
      {"name": "Player", "components": [{"type": "CarController", "playerControlled": true}]},
      {"name": "Traffic", "components": [{"type": "TrafficSystem", "maxCars": 10, "spawnRadius": 200,
        "despawnRadius": 260, "minSpawnDistance": 60, "spawnInterval": 0.2,
        "carTemplates": [{"template": "Car"}], "lanes": [)" +
           lanes + "]}]}]}";
}

TEST(TrafficPoolTest, StaysBoundedAndAroundThePlayerWhileItDrivesAcrossTheMap) {
    RegisterAllTypes();
    Engine engine;
    std::string error;
    ASSERT_TRUE(engine.LoadSceneFromText(RingJson(), "ring.json", &error)) << error;
    engine.Frame(kFrame);
    TrafficSystem* traffic = TrafficSystem::instance.get();
    Transform& player = engine.FindPath("Player")->transform();
    int most = 0;
    float travelled = 0;
    // Two laps' worth of one side at 25 m/s: 80 s.
    for (int f = 0; f < 80 * 60; ++f) {
        travelled += 25 * kFrame;
        // The ring is 8000 m round. A distance of 2500 would give side 1 and t = 500, so the point
        // (500, 0, 2000), on the clockwise lanes.
        float d = std::fmod(travelled, 8000.0f);
        int side = static_cast<int>(d / 2000);
        float t = d - 2000 * side;
        Vec3 p = side == 0   ? Vec3{0, 0, t}
                 : side == 1 ? Vec3{t, 0, 2000}
                 : side == 2 ? Vec3{2000, 0, 2000 - t}
                             : Vec3{2000 - t, 0, 0};
        // The player is moved before the frame runs, so the traffic update and the distance check
        // below use the same position.
        player.SetPosition(p);
        engine.Frame(kFrame);
        most = std::max(most, traffic->carCount);
        ASSERT_LE(traffic->carCount, traffic->maxCars);
        // Comparing child objects with the counter on every frame catches a car that leaves the
        // count but stays in the scene.
        ASSERT_EQ(static_cast<int>(engine.FindPath("Traffic")->children().size()),
                  traffic->carCount)
            << "retired cars are destroyed, not kept";
        for (auto& h : traffic->cars()) {
            Vec3 c = h->transform().position();
            // Distance is measured on the ground plane. The extra metre is more than a car covers
            // in one frame, about 0.23 m at 50 km/h.
            ASSERT_LE(std::hypot(c.x - p.x, c.z - p.z), traffic->despawnRadius + 1)
                << "frame " << f;
        }
    }
    EXPECT_EQ(most, traffic->maxCars) << "the pool fills up";
    // With a pool of 10, more than 30 spawns are needed, which a pool that filled once and stayed
    // put could not reach.
    EXPECT_GT(traffic->spawnedTotal, 3 * traffic->maxCars) << "cars left behind are replaced";
    // Each spawned car is either still counted or retired, so the totals must balance exactly.
    EXPECT_EQ(traffic->spawnedTotal - traffic->retiredTotal, traffic->carCount);
}

}  // namespace
}  // namespace th
