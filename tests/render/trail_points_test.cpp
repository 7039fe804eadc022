// Trail points without a window: the newest point follows the emitter until it is far enough
// from the last fixed one, stopping starts a new ribbon, points expire by age, and the count
// never passes the capacity however long the trail runs.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/TrailRenderer.h"

namespace th {
namespace {

TEST(TrailPointsTest, TheNewestPointFollowsUntilFarEnoughFromTheFixedOne) {
    TrailPoints t(16);
    t.Emit({0, 0, 0}, 0, 1, 1.0f);
    t.Emit({0, 0, 0.3f}, 0.1f, 1, 1.0f);  // the second point: the one that follows
    ASSERT_EQ(t.size(), 2);
    // Distance is measured from the fixed point at z = 0, not from the follower at 0.3; 0.8 is
    // under the minimum of 1, so the follower is overwritten and no point is added.
    t.Emit({0, 0, 0.8f}, 0.2f, 0.5f, 1.0f);
    ASSERT_EQ(t.size(), 2) << "still within a metre of the first";
    EXPECT_FLOAT_EQ(t.at(1).position.z, 0.8f);
    EXPECT_FLOAT_EQ(t.at(1).time, 0.2f);
    EXPECT_FLOAT_EQ(t.at(1).strength, 0.5f);
    t.Emit({0, 0, 1.2f}, 0.3f, 1, 1.0f);
    EXPECT_EQ(t.size(), 3) << "a metre past the fixed one: a new point";
    EXPECT_TRUE(t.at(0).starts);
    EXPECT_FALSE(t.at(1).starts);
    EXPECT_FALSE(t.at(2).starts);
}

TEST(TrailPointsTest, ABreakStartsANewRibbonAndExpiredPointsGoOldestFirst) {
    TrailPoints t(16);
    for (int i = 0; i < 4; ++i)
        t.Emit({static_cast<float>(i), 0, 0}, static_cast<float>(i), 1, 0.5f);
    t.Break();
    for (int i = 4; i < 7; ++i)
        t.Emit({static_cast<float>(i), 0, 0}, static_cast<float>(i), 1, 0.5f);
    ASSERT_EQ(t.size(), 7);
    EXPECT_TRUE(t.at(4).starts);
    // At 5.5 the points from times 0, 1 and 2 are 5.5, 4.5 and 3.5 old and go; the one from time 3
    // is 2.5 old and stays, leaving 7 - 3 = 4.
    t.Expire(5.5f, 3.0f);  // older than 2.5 go
    ASSERT_EQ(t.size(), 4);
    EXPECT_FLOAT_EQ(t.at(0).position.x, 3);
    EXPECT_TRUE(t.at(0).starts) << "what is left of a ribbon starts where it is cut";
    t.Expire(100, 3.0f);
    EXPECT_EQ(t.size(), 0);
}

TEST(TrailPointsTest, TheCountNeverPassesTheCapacity) {
    TrailPoints t(8);
    // Steps of 1 exceed the 0.5 minimum, so each Emit adds a point, and from the ninth on the
    // oldest makes room. Expire is not called, so capacity alone bounds the count.
    for (int i = 0; i < 1000; ++i) {
        t.Emit({static_cast<float>(i), 0, 0}, static_cast<float>(i) * 0.01f, 1, 0.5f);
        ASSERT_LE(t.size(), 8);
    }
    EXPECT_EQ(t.size(), 8);
    EXPECT_FLOAT_EQ(t.at(7).position.x, 999);
    EXPECT_FLOAT_EQ(t.at(0).position.x, 992);
    EXPECT_TRUE(t.at(0).starts);
    // Shrinking also drops the oldest: 997, 998 and 999 stay.
    t.SetCapacity(3);
    EXPECT_EQ(t.size(), 3);
    EXPECT_FLOAT_EQ(t.at(0).position.x, 997);
}

TEST(TrailRendererTest, RecordsItsObjectWhileEmittingAndBreaksWhenItStops) {
    RegisterRenderTypes();
    Engine engine;
    GameObject* go = engine.CreateObject("Tyre");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->minVertexDistance = 0.5f;
    trail->time = 1;
    trail->strength = 0.25f;
    // The object covers 2.9 in half a second: over five times the 0.5 spacing, yet within the 1
    // second lifetime, so no point has expired when they are counted.
    for (int i = 0; i < 30; ++i) {
        go->transform().SetPosition({0, 0, 0.1f * static_cast<float>(i)});
        engine.Frame(1.0f / 60.0f);
    }
    int before = trail->points().size();
    EXPECT_GE(before, 5);
    EXPECT_FLOAT_EQ(trail->points().at(before - 1).strength, 0.25f);
    trail->emitting = false;
    // Moved while emission is off, so the next recorded point must not be joined to the old ribbon
    // across the gap.
    go->transform().SetPosition({0, 0, 10});
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(trail->points().size(), before) << "nothing recorded while it does not emit";
    trail->emitting = true;
    engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(trail->points().at(trail->points().size() - 1).starts);
    for (int i = 0; i < 120; ++i)
        engine.Frame(1.0f / 60.0f);
    EXPECT_LE(trail->points().size(), 2) << "a second later the old ribbon is gone";
}

}  // namespace
}  // namespace th
