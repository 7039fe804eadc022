// The city autopilot on a small route with a turn, a signal, a speed zone and a pedestrian:
// the lawful drive keeps every rule; asked to, it breaks the signal and the limit instead.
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
                {{"type", "SpeedLimitChecker"}, {"speedLimit", 20}}),
    });
    return r;
}

class CityAutopilotTest : public CityTest {
protected:
    // Runs until the autopilot reports or `limit` seconds pass; the red lamp goes out at
    // `greenAt` seconds.
    std::string Drive(float greenAt, float limit = 90) {
        std::string why;
        EXPECT_TRUE(CityAutopilot::Start(&why)) << why;
        GameObject* red = Obj("Modes/City/L0/Signal/Red");
        for (int f = 0; f < static_cast<int>(limit * 60); ++f) {
            if (f == static_cast<int>(greenAt * 60)) red->SetActive(false);
            Frames(1);
            for (auto& t : traces)
                if (t.rfind("autopilot: ", 0) == 0) return t;
        }
        return "timed out";
    }
};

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

}  // namespace
}  // namespace th
