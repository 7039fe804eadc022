// City level 1 through the real binary: the shipped script plays the intro, lets the lawful
// autopilot drive the route and checks the payout, the stars and the opened next level.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/RunGame.h"

namespace th {
namespace {

TEST(CityScriptTest, LevelOneFromTheIntroToThePayout) {
    std::ifstream in(std::string(TRAILHEAD_CONTENT_DIR) + "/scripts/city-level.txt");
    std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(script.empty());
    test::TempDir dir("city_level");
    auto r = test::RunGame(script, dir.str());
    EXPECT_EQ(r.status, 0) << r.output;
    for (auto& l : r.lines)
        EXPECT_NE(l.rfind("expect failed:", 0), 0u) << l;
    EXPECT_TRUE(r.Has("autopilot: arrived")) << r.output;
    EXPECT_TRUE(r.Has("analytics: City Mode Level0is Completed")) << r.output;
    EXPECT_TRUE(r.Has("CityHandler.bonusCount = 1200")) << r.output;
}

}  // namespace
}  // namespace th
