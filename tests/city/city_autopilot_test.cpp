// The city autopilot on a small route with a turn, a signal, a speed zone and a pedestrian:
// the lawful drive keeps every rule; asked to, it breaks the signal and the limit instead.
#include <functional>

#include "city/CityFixture.h"
#include "core/PlayerData.h"

namespace th {
namespace {

using test::CityRoute;
using test::CityTest;
using test::json;

json Trigger(const std::string& name, Vec3 at, Vec3 size, json component,
             json children = json::array()) {
    json comps = json::array(
        {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {size.x, size.y, size.z}}}});
    comps.push_back(component);
    return json{{"name", name},
                {"position", {at.x, at.y, at.z}},
                {"components", comps},
                {"children", children}};
}

CityRoute TurnRoute() {
    const std::string base = "Modes/City/L0/";
    CityRoute r;
    r.spawn = {0, 0.3f, 0};
    r.tasks = {{0, 0, 70}, {50, 0, 70}};
    r.checkpointNewTask = {true, false};
    r.checkpointAt = {{0, 0, 45}, {50, 0, 70}};
    r.drive = {{0, 0, 30}, {0, 0, 70}, {40, 0, 70}, {80, 0, 70}};
    r.extra = json::array({
        Trigger("Signal", {0, 0, 20}, {8, 3, 1},
                {{"type", "SignalChecker"}, {"redLight", test::Ref(base + "Signal/Red")}},
                json::array({json{{"name", "Red"}}})),
        Trigger("Exit", {12, 0, 70}, {1, 3, 10}, {{"type", "EntryPointChecker"}}),
        Trigger("Zone", {28, 0, 70}, {12, 3, 10},
                {{"type", "SpeedLimitChecker"}, {"speedLimit", 25}}),
    });
    return r;
}

class CityAutopilotTest : public CityTest {
protected:
    // Runs until the autopilot reports or `limit` seconds pass; the red lamp goes out at
    // `greenAt` seconds; `each` (if given) runs before every frame with the time so far.
    std::string Drive(float greenAt, float limit = 90,
                      const std::function<void(float)>& each = nullptr) {
        std::string why;
        EXPECT_TRUE(CityAutopilot::Start(&why)) << why;
        GameObject* red = Obj("Modes/City/L0/Signal/Red");
        for (int f = 0; f < static_cast<int>(limit * 60); ++f) {
            if (f == static_cast<int>(greenAt * 60)) red->SetActive(false);
            if (each) each(static_cast<float>(f) / 60.0f);
            Frames(1);
            for (auto& t : traces)
                if (t.rfind("autopilot: ", 0) == 0) return t;
        }
        return "timed out";
    }
    float CarZ() { return Car()->transform().position().z; }
};

// The route with a zebra crossing at z = 50 on its first leg and someone standing on it.
CityRoute ZebraRoute() {
    CityRoute r = TurnRoute();
    r.extra.push_back(
        json{{"name", "Zebra"},
             {"position", {0, 0, 50}},
             {"components",
              json::array({{{"type", "TrafficCrossing"},
                            {"size", {8, 3, 4}},
                            {"walkers", json::array({test::Ref("Modes/City/L0/Walker")})}}})}});
    r.extra.push_back(json{{"name", "Walker"}, {"position", {0, 0, 50}}});
    return r;
}

TEST_F(CityAutopilotTest, TheLawfulDriveKeepsEveryRule) {
    Load({TurnRoute()}, 0, 1, true, true);
    car().engineRunning = false;
    EXPECT_EQ(Drive(12.0f), "autopilot: arrived");
    EXPECT_EQ(city().challanCounter, 0);
    // Engine, belt, signal, right indicator and the clean speed zone.
    EXPECT_EQ(city().bonusCount, 5 * 300);
    EXPECT_EQ(PlayerData::GameCoins(), 500 + 1500);
    EXPECT_EQ(Count("analytics: City Mode Level0is Completed"), 1);
}

TEST_F(CityAutopilotTest, AskedToItRunsTheRedAndSpeedsAndIsFinedForBoth) {
    CityAutopilot::rulesToBreak = {"signal", "speed"};
    Load({TurnRoute()}, 0, 1, true, true);
    EXPECT_EQ(Drive(60.0f), "autopilot: arrived");
    EXPECT_EQ(city().challanCounter, 2);
    EXPECT_EQ(Count("audio: voice 9") >= 2, true);
    // Engine, belt and right indicator paid; the signal and the zone fined.
    EXPECT_EQ(city().bonusCount, 3 * 300 - 2 * 150);
    EXPECT_EQ(PlayerData::GameCoins(), 500 + 600);
}

TEST_F(CityAutopilotTest, WithoutIndicatingTheTurnIsFined) {
    CityAutopilot::rulesToBreak = {"indicator"};
    Load({TurnRoute()}, 0, 1, true, true);
    EXPECT_EQ(Drive(12.0f), "autopilot: arrived");
    EXPECT_EQ(city().challanCounter, 1);
    EXPECT_EQ(Count("analytics: City Mode Level0is Completed"), 1);
    EXPECT_EQ(city().bonusCount, 4 * 300 - 150);
}

TEST_F(CityAutopilotTest, ItWaitsShortOfAZebraCrossingWhileSomeoneIsOnIt) {
    Load({ZebraRoute()}, 0, 1, true, true);
    float zWhenClear = 0;
    EXPECT_EQ(Drive(0.0f, 90,
                    [&](float t) {
                        if (t < 30.0f) return;
                        if (zWhenClear == 0) zWhenClear = CarZ();
                        Obj("Modes/City/L0/Walker")->SetActive(false);  // off the stripes
                    }),
              "autopilot: arrived");
    EXPECT_GT(zWhenClear, 50 - 14.0f) << "came up to the crossing";
    EXPECT_LT(zWhenClear, 50 - 2.0f - 2.2f) << "and held short of its stripes";
    EXPECT_EQ(city().challanCounter, 0);
}

TEST_F(CityAutopilotTest, BreakingTheSignalItHoldsOnGreenUntilRedThenGoesThrough) {
    CityAutopilot::rulesToBreak = {"signal"};
    Load({TurnRoute()}, 0, 1, true, true);
    GameObject* red = Obj("Modes/City/L0/Signal/Red");
    red->SetActive(false);
    float zAtRed = 0;
    EXPECT_EQ(Drive(-1.0f, 90,
                    [&](float t) {
                        if (t < 25.0f || red->activeSelf()) return;
                        zAtRed = CarZ();
                        red->SetActive(true);
                    }),
              "autopilot: arrived");
    EXPECT_GT(zAtRed, 20 - 9.5f) << "came up to the signal";
    EXPECT_LT(zAtRed, 20 - 0.5f - 2.2f) << "and waited there on green";
    EXPECT_EQ(city().challanCounter, 1) << "fined for the red it ran";
}

}  // namespace
}  // namespace th
