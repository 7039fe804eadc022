// UiTween: linear moves of a widget's anchored position in game time.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/tween/TweenTypes.h"
#include "platform/tween/UiTween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTypes.h"

namespace th {
namespace {

// Drives UiTween with engine frames of known length and checks where the widget ends up. The
// fixture registers the types, then creates the widget at {40, 0}, so a move to {40, 100} changes
// only y and its progress in percent equals y. Each test starts a move with MoveAnchored, and all
// but the last then step time with engine.Frame before reading At.
class TweenTest : public ::testing::Test {
protected:
    TweenTest() {
        RegisterUiTypes();
        RegisterTweenTypes();
        widget = engine.CreateObject("Widget")->AddComponent<RectTransform>();
        widget->anchoredPosition = {40, 0};
    }
    Vec2 At() const { return widget->anchoredPosition; }
    Engine engine;
    RectTransform* widget = nullptr;
};

TEST_F(TweenTest, MovesLinearlyAndEndsExactlyOnTheTarget) {
    UiTween::MoveAnchored(*widget, {40, 100}, 0.25f);
    engine.Frame(0.05f);
    EXPECT_NEAR(At().y, 20, 1e-3);
    engine.Frame(0.075f);
    EXPECT_NEAR(At().y, 50, 1e-3);
    EXPECT_FLOAT_EQ(At().x, 40);
    engine.Frame(0.2f);
    // The frames add up to 0.325 s against a 0.25 s move, so running on unclamped would give y =
    // 130.
    EXPECT_EQ(At(), Vec2(40, 100));
    EXPECT_FALSE(widget->gameObject()->GetComponent<UiTween>()->running);
}

TEST_F(TweenTest, RunsInGameTime) {
    UiTween::MoveAnchored(*widget, {40, 100}, 0.25f);
    Time::SetTimeScale(0);
    engine.Frame(0.2f);
    EXPECT_EQ(At(), Vec2(40, 0));
    Time::SetTimeScale(0.5f);
    engine.Frame(0.25f);
    // At half speed a 0.25 s frame is 0.125 s of game time, half of the move.
    EXPECT_NEAR(At().y, 50, 1e-3);
}

TEST_F(TweenTest, ANewMoveReplacesTheRunningOneFromWhereItIs) {
    UiTween::MoveAnchored(*widget, {40, 100}, 0.25f);
    engine.Frame(0.125f);
    UiTween::MoveAnchored(*widget, {40, -50}, 0.25f);
    EXPECT_EQ(widget->gameObject()->GetComponents<UiTween>().size(), 1u);
    engine.Frame(0.125f);
    EXPECT_NEAR(At().y, 0, 1e-3);  // halfway from 50 to -50
    engine.Frame(0.2f);
    EXPECT_FLOAT_EQ(At().y, -50);
}

TEST_F(TweenTest, PausesWhileTheWidgetIsHidden) {
    UiTween::MoveAnchored(*widget, {40, 100}, 0.25f);
    engine.Frame(0.125f);
    widget->gameObject()->SetActive(false);
    engine.Frame(0.2f);
    EXPECT_NEAR(At().y, 50, 1e-3);
    widget->gameObject()->SetActive(true);
    engine.Frame(0.125f);
    EXPECT_FLOAT_EQ(At().y, 100);
}

TEST_F(TweenTest, NoDurationMovesAtOnce) {
    UiTween::MoveAnchored(*widget, {10, 20}, 0);
    // No frame has run, so MoveAnchored itself must set the position.
    EXPECT_EQ(At(), Vec2(10, 20));
}

}  // namespace
}  // namespace th
