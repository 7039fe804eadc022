// The shipped city map: present only for city driving and free drive, a lane graph every car can
// keep driving on, and signals at the junctions.
#include <gtest/gtest.h>

#include "app/App.h"
#include "core/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/traffic/TrafficSignal.h"
#include "platform/traffic/TrafficSystem.h"
#include "support/GameScenes.h"

namespace th {
namespace {

// The parameter is the value given to ModeSelected.
class CityMapTest : public ::testing::TestWithParam<int> {};

TEST_P(CityMapTest, TheMapIsThereOnlyForCityDrivingAndFreeDrive) {
    RegisterAllTypes();
    Engine engine(test::GameScenesConfig());
    // The manager exists and has its mode before the scene loads, so the scene can act on the mode
    // when it starts.
    auto* gm = engine.CreateObject("GameManager")->AddComponent<GameManager>();
    gm->ModeSelected = GetParam();
    ASSERT_TRUE(engine.LoadScene("New Scene"));
    engine.Frame(1 / 60.0f);
    engine.Frame(1 / 60.0f);
    bool city = GetParam() == 1 || GetParam() == 6;
    GameObject* map = engine.FindPath("City World");
    // The map object must exist in every mode. Only whether it is active depends on the mode, and
    // that is true for 1 and 6.
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->activeInHierarchy(), city);
}

// The end of the range is excluded, so the modes tested are 0 to 6.
INSTANTIATE_TEST_SUITE_P(Modes, CityMapTest, ::testing::Range(0, 7));

TEST(CityMapContentTest, EveryLaneLeadsOnAndTheJunctionsHaveSignals) {
    RegisterAllTypes();
    Engine engine(test::GameScenesConfig());
    auto* gm = engine.CreateObject("GameManager")->AddComponent<GameManager>();
    gm->ModeSelected = 1;
    ASSERT_TRUE(engine.LoadScene("New Scene"));
    engine.Frame(1 / 60.0f);  // the scene switches
    engine.Frame(1 / 60.0f);  // and starts
    GameObject* env = engine.FindPath("City World/Environment");
    ASSERT_NE(env, nullptr);
    // The environment is switched on by hand before the traffic system is looked up, so the test
    // does not depend on anything else activating it.
    env->SetActive(true);
    TrafficSystem* t = TrafficSystem::instance.get();
    ASSERT_NE(t, nullptr);
    int signalled = 0;
    for (size_t i = 0; i < t->lanes.size(); ++i) {
        EXPECT_FALSE(t->lanes[i].next.empty()) << "lane " << i << " is a dead end";
        EXPECT_GT(t->LaneLength(static_cast<int>(i)), 1.0f) << "lane " << i;
        // A negative signal index marks a lane without a signal. Any other value must point to a
        // live entry in the signals list.
        if (t->lanes[i].signal >= 0) {
            ++signalled;
            EXPECT_NE(t->signals[static_cast<size_t>(t->lanes[i].signal)].get(), nullptr);
        }
    }
    // Whole division rounds down, so at least 32 signals are needed to reach eight junctions.
    EXPECT_GE(t->signals.size() / 4, 8u) << "at least eight junctions with four signals";
    EXPECT_GE(signalled, 32);
    // The map spans at least 1.5 km each way.
    float lo = 1e9f, hi = -1e9f;
    for (auto& l : t->lanes)
        for (auto& p : l.points)
            lo = std::min(lo, p.x), hi = std::max(hi, p.x);
    // Allows 10 m less than the full 1.5 km, as the span is taken from lane points.
    EXPECT_GE(hi - lo, 1490.0f);
}

}  // namespace
}  // namespace th
