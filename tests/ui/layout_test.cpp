// Layout: canvas scale for screens of other sizes and shapes, and widget rectangles from
// anchors, pivots and parents.
#include <cmath>

#include "UiFixture.h"
#include "platform/ui/ScrollRect.h"

namespace th {
namespace {

using UiLayoutTest = uitest::UiTest;

// Compares field by field with a small tolerance, since scaled positions are float results, and so
// that a failure names the field that is off.
void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.width, want.width, 1e-3f);
    EXPECT_NEAR(got.height, want.height, 1e-3f);
}

TEST_F(UiLayoutTest, CanvasScaleFollowsTheMatchMode) {
    constexpr int kBlend = Canvas::kMatchWidthOrHeight, kExpand = Canvas::kExpand,
                  kShrink = Canvas::kShrink;
    struct Case {
        Vec2 screen;
        int mode;
        float match;
        float scale;
    };
    // In the blended mode the width and height ratios are combined as powers, not averaged:
    // 3840x540 has ratios 2 and 0.5, and 2^0.5 * 0.5^0.5 = 1, where a plain mean would give 1.25.
    // An empty screen must give 1 in the modes tested with it, so nothing is scaled to zero.
    const Case cases[] = {
        {{1920, 1080}, kBlend, 0.5f, 1},
        {{960, 540}, kBlend, 0.5f, 0.5f},
        {{3840, 2160}, kBlend, 0.5f, 2},
        {{3840, 540}, kBlend, 0.5f, 1},  // twice as wide, half as tall
        {{2560, 1080}, kBlend, 0.5f, std::sqrt(2560.f / 1920.f)},
        {{2560, 1080}, kBlend, 0, 2560.f / 1920.f},  // width only
        {{2560, 1080}, kBlend, 1, 1},                // height only
        {{0, 0}, kBlend, 0.5f, 1},                   // a minimised window
        // Expand: the smaller ratio, so 1920x1080 fits inside.
        {{960, 720}, kExpand, 0.5f, 0.5f},   // 4:3, width decides
        {{2340, 1080}, kExpand, 0.5f, 1},    // a wide phone, height decides
        {{1280, 540}, kExpand, 0.5f, 0.5f},  // 21:9, height decides
        {{3840, 2160}, kExpand, 0.5f, 2},    // 4K
        {{0, 0}, kExpand, 0.5f, 1},
        // Shrink: the larger ratio, the reference covers the screen.
        {{960, 720}, kShrink, 0.5f, 720.f / 1080.f},
        {{2340, 1080}, kShrink, 0.5f, 2340.f / 1920.f},
    };
    GameObject* go = MakeCanvas();
    auto* canvas = go->GetComponent<Canvas>();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screen.x << "x" << c.screen.y << " mode " << c.mode
                                          << " match " << c.match);
        // One canvas serves all cases, so both settings are written each time. The screen size is
        // passed to ScaleFor as an argument, so no real window has to change size.
        canvas->screenMatchMode = c.mode;
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFor(c.screen), c.scale, 1e-4f);
        // Expand promises at least the reference area in canvas units: 960x720 at scale 0.5 is
        // 1920x1440 units. The empty screen has no area to check and is left out.
        if (c.mode == kExpand && c.screen.x > 0) {
            Vec2 units = canvas->SizeFor(c.screen);
            EXPECT_GE(units.x, 1920 - 1e-2f);
            EXPECT_GE(units.y, 1080 - 1e-2f);
        }
    }
}

TEST_F(UiLayoutTest, ScreenRectFollowsAnchorsPivotAndParent) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Rect at1080p;  // 1920x1080, scale 1
        Rect atHalf;   // 960x540, scale 0.5
    };
    // The size is the anchor span times the parent size, plus the size field. The pivot point lies
    // at the matching place between the anchors, moved by the position, with y growing downwards.
    // For the side panel: width 0 + 300, height 1080 - 100 = 980, pivot point at (1920, 50), and
    // with the pivot on its right edge x = 1920 - 300 = 1620.
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {860, 490, 200, 100},
         {430, 245, 100, 50}},
        {"top-left corner, moved right and down",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {100, 50},
         {10, 20, 100, 50},
         {5, 10, 50, 25}},
        {"bottom-right corner, pivot at its own bottom-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {100, 50},
         {1810, 1020, 100, 50},
         {905, 510, 50, 25}},
        {"stretched with a margin",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {10, 20, 1900, 1040},
         {5, 10, 950, 520}},
        {"side panel stretched down the right edge, pivot at its top-right",
         {1, 0},
         {1, 1},
         {1, 0},
         {0, 50},
         {300, -100},
         {1620, 50, 300, 980},
         {810, 25, 150, 490}},
        {"top bar stretched across",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 0},
         {0, 120},
         {0, 0, 1920, 120},
         {0, 0, 960, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* canvas = MakeCanvas();
        auto* rt = engine.CreateObject("W", &canvas->transform())->AddComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.position;
        rt->sizeDelta = c.size;
        ExpectRect(rt->ScreenRect({1920, 1080}), c.at1080p);
        // The fields are in canvas units, so the same widget comes out at half the size and offset
        // here without being changed.
        ExpectRect(rt->ScreenRect({960, 540}), c.atHalf);
        engine.Destroy(canvas);
        engine.Frame(1 / 60.f);
    }
}

TEST_F(UiLayoutTest, ChildLaysOutInsideItsParentPassingOverPlainObjects) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = MakeWidget("Panel", canvas, {100, 200, 400, 300});
    // A grouping object without a RectTransform in between.
    GameObject* group = engine.CreateObject("Group", &panel->transform());
    // Group has no rectangle of its own, so the child must be laid out against Panel, two levels
    // up.
    auto* child = engine.CreateObject("Close", &group->transform())->AddComponent<RectTransform>();
    child->anchorMin = child->anchorMax = child->pivot = {1, 0};  // parent's top-right corner
    child->anchoredPosition = {-5, 5};
    child->sizeDelta = {40, 40};

    // Panel's top-right corner is at (500, 200). The offset puts the child's own top-right corner
    // at (495, 205), and its width of 40 puts the left edge at 455.
    ExpectRect(child->ScreenRect({1920, 1080}), {455, 205, 40, 40});
    ExpectRect(child->ScreenRect({960, 540}), {227.5f, 102.5f, 20, 20});
    // The left and top edges belong to the widget and the right and bottom ones do not, so two
    // widgets side by side never both claim a point on their shared edge.
    EXPECT_TRUE(child->Contains({455, 205}, {1920, 1080}));
    EXPECT_TRUE(child->Contains({494.9f, 244.9f}, {1920, 1080}));
    EXPECT_FALSE(child->Contains({495, 220}, {1920, 1080}));  // the right edge is outside
    EXPECT_FALSE(child->Contains({460, 245}, {1920, 1080}));  // and so is the bottom one
}

TEST_F(UiLayoutTest, WidgetOutsideACanvasLaysOutAgainstTheScreen) {
    auto* rt = engine.CreateObject("Loose")->AddComponent<RectTransform>();
    // Only the size is set, so this also pins the default anchors and pivot to the centre: (960 -
    // 100) / 2 = 430 and (540 - 100) / 2 = 220. The size stays 100 although the screen is half the
    // reference, because no canvas scales it.
    rt->sizeDelta = {100, 100};
    ExpectRect(rt->ScreenRect({960, 540}), {430, 220, 100, 100});
}

TEST_F(UiLayoutTest, ScrollRectPlacesContentForItsPosition) {
    GameObject* canvas = MakeCanvas();
    GameObject* view = MakeWidget("Levels", canvas, {100, 100, 400, 300});
    auto* scroll = view->AddComponent<ScrollRect>();
    auto* content = MakeWidget("Content", view, {0, 0, 400, 900})->GetComponent<RectTransform>();
    scroll->content = content;
    // With this axis off, the x passed to SetNormalizedPosition below is stored as 0.
    scroll->horizontal = false;

    scroll->SetNormalizedPosition({0.3f, 2});  // x does not scroll; y clamps to the end
    EXPECT_EQ(scroll->normalizedPosition, (Vec2{0, 1}));
    scroll->LayoutContent({1920, 1080});
    // The content is 900 high in a view of 300, which leaves 600 to scroll. Position 1 moves it up
    // by all of that, so its bottom edge meets the bottom of the view at y = 400.
    ExpectRect(content->ScreenRect({1920, 1080}), {100, 100 - 600, 400, 900});
    // The same position lands on the same place on a smaller screen.
    scroll->LayoutContent({960, 540});
    ExpectRect(content->ScreenRect({960, 540}), {50, 50 - 300, 200, 450});

    scroll->SetNormalizedPosition({0, 0.5f});
    scroll->LayoutContent({1920, 1080});
    // Half of the 600 units of overflow is 300.
    ExpectRect(content->ScreenRect({1920, 1080}), {100, 100 - 300, 400, 900});
}

}  // namespace
}  // namespace th
