// The shipped driving panel holds on every screen shape from 4:3 to 19.5:9 and at 720p to 4K:
// each mode's controls and displays, with each touch-control scheme's controls, lie inside the
// screen, none overlaps another and none lies under the ad banner of the top-right corner; the
// touch controls are thumb-sized and hang from the lower corners.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "app/App.h"
#include "core/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/render/AdOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace th {
namespace {

const std::string kPanel = "Canvas/Driving Panel/";
const std::string kCity = "City World/City Display/City UI/";
const std::string kTouch = kPanel + "Touch Controls/";

// What shows together in each mode, beside the buttons every mode has.
struct ModeWidgets {
    const char* mode;
    std::vector<std::string> paths;
};

const std::vector<std::string> kEveryMode = {
    kPanel + "Pause",
    kPanel + "Level Badge",
    kPanel + "Speedometer",
    kPanel + "Mini Map",
    kPanel + "Tutorial/Mirror Buttons/Right Mirror",
    kPanel + "Tutorial/Mirror Buttons/Left Mirror",
    kPanel + "Tutorial/Mirror Buttons/Top Mirror",
    kPanel + "Tutorial/Mirrors",
    kPanel + "Tutorial/Control Switch",
};

// Each row is added to the common list before checking, so the empty off-road row still tests the
// shared widgets. Widgets in different rows may overlap, as those modes do not show them together.
const ModeWidgets kModes[] = {
    {"parking", {kPanel + "HitPanel"}},
    {"timed", {kPanel + "HitPanel", kPanel + "TimerforTimeMode"}},
    {"off-road and trolley", {}},
    {"city",
     {kCity + "Left Indicator", kCity + "Right Indicator", kCity + "Seat Belt",
      kCity + "Start Engine", kCity + "Counters/Fines", kCity + "Counters/Bonus", kCity + "Task",
      kCity + "Route Bar"}},
};

// The controls each touch-control scheme shows.
const std::vector<std::string> kSchemes[] = {
    {kTouch + "Throttle", kTouch + "Brake", kTouch + "Handbrake", kTouch + "Steer Left",
     kTouch + "Steer Right"},
    {kTouch + "Throttle", kTouch + "Brake", kTouch + "Handbrake"},
    {kTouch + "Throttle", kTouch + "Brake", kTouch + "Handbrake", kTouch + "Steering Wheel"},
};

// The parameter is a screen size in pixels. The scene is loaded once for the suite and every size
// is measured on it, which works because the tests only read the layout.
class DrivingLayoutTest : public ::testing::TestWithParam<Vec2> {
protected:
    static void SetUpTestSuite() {
        RegisterAllTypes();
        EngineConfig cfg;
        // No content folder is set here, unlike in LevelTest, so the scenes come from the
        // configuration's default place.
        cfg.buildList = {{"Splash", "scenes/splash.json"},
                         {"MainMenu", "scenes/menu.json"},
                         {"New Scene", "scenes/gameplay.json"}};
        engine_ = new Engine(cfg);
        engine_->CreateObject("GameManager")->AddComponent<GameManager>();
        ASSERT_TRUE(engine_->LoadScene("New Scene"));
        // The load is requested above; this frame lets it finish and the scene's components start
        // before anything is measured.
        engine_->Frame(1 / 60.0f);
    }
    static void TearDownTestSuite() {
        delete engine_;
        engine_ = nullptr;
    }
    static Engine* engine_;
};
// A static member that is not inline needs this one definition outside the class.
Engine* DrivingLayoutTest::engine_ = nullptr;

TEST_P(DrivingLayoutTest, EveryWidgetInsideTheScreenAndNoneOverlapping) {
    Vec2 screen = GetParam();
    ASSERT_NE(engine_, nullptr);
    // Every button of the driving panel and of the city display is in some mode's list.
    for (const std::string& root : {kPanel, kCity}) {
        GameObject* top = engine_->FindPath(root.substr(0, root.size() - 1));
        ASSERT_NE(top, nullptr) << root;
        for (Button* b : top->GetComponentsInChildren<Button>(true)) {
            std::string path = b->gameObject()->name;
            for (GameObject* g = b->gameObject()->parent(); g && g != top; g = g->parent())
                path = g->name + "/" + path;
            path = root + path;
            bool listed = std::find(kEveryMode.begin(), kEveryMode.end(), path) != kEveryMode.end();
            for (const ModeWidgets& m : kModes)
                listed = listed || std::find(m.paths.begin(), m.paths.end(), path) != m.paths.end();
            EXPECT_TRUE(listed) << path << " is in no mode's layout";
        }
    }
    // The banner a level brings up, where the ad network draws it on this screen.
    const std::vector<Rect> ads =
        AdOverlay::LayoutFor(std::nullopt, {{AdKind::Banner, "b", AdPosition::TopRight, 320, 50}},
                             screen)
            .banners;
    ASSERT_EQ(ads.size(), 1u);
    const Rect& banner = ads[0];
    for (const ModeWidgets& m : kModes)
        for (int scheme = 0; scheme < 3; ++scheme) {
            SCOPED_TRACE(std::string(m.mode) + ", touch scheme " + std::to_string(scheme));
            std::vector<std::string> paths = kEveryMode;
            paths.insert(paths.end(), m.paths.begin(), m.paths.end());
            paths.insert(paths.end(), kSchemes[scheme].begin(), kSchemes[scheme].end());
            std::vector<Rect> rects;
            for (const std::string& p : paths) {
                GameObject* go = engine_->FindPath(p);
                ASSERT_NE(go, nullptr) << p;
                auto* rt = go->GetComponent<RectTransform>();
                ASSERT_NE(rt, nullptr) << p;
                Rect r = rt->ScreenRect(screen);
                EXPECT_GE(r.x, 0) << p;
                EXPECT_GE(r.y, 0) << p;
                EXPECT_LE(r.xMax(), screen.x + 0.01f) << p;
                EXPECT_LE(r.yMax(), screen.y + 0.01f) << p;
                bool clear = r.xMax() <= banner.x || banner.xMax() <= r.x || r.yMax() <= banner.y ||
                             banner.yMax() <= r.y;
                EXPECT_TRUE(clear) << p << " is under the ad banner";
                rects.push_back(r);
            }
            for (size_t i = 0; i < rects.size(); ++i)
                for (size_t j = i + 1; j < rects.size(); ++j) {
                    const Rect &a = rects[i], &b = rects[j];
                    bool apart =
                        a.xMax() <= b.x || b.xMax() <= a.x || a.yMax() <= b.y || b.yMax() <= a.y;
                    EXPECT_TRUE(apart) << paths[i] << " overlaps " << paths[j];
                }
        }
}

// Each touch control is at least 12 % of the screen's height both ways and lies in the lower
// quarter of the screen's width on its side, down to the bottom edge's margin.
TEST_P(DrivingLayoutTest, TouchControlsAreThumbSizedInTheLowerCorners) {
    Vec2 screen = GetParam();
    ASSERT_NE(engine_, nullptr);
    struct Corner {
        const char* name;
        bool left;
    };
    for (const Corner c :
         {Corner{"Steer Left", true}, Corner{"Steer Right", true}, Corner{"Steering Wheel", true},
          Corner{"Throttle", false}, Corner{"Brake", false}, Corner{"Handbrake", false}}) {
        SCOPED_TRACE(c.name);
        GameObject* go = engine_->FindPath(kTouch + c.name);
        ASSERT_NE(go, nullptr);
        Rect r = go->GetComponent<RectTransform>()->ScreenRect(screen);
        EXPECT_GE(r.height, 0.12f * screen.y - 0.01f);
        EXPECT_GE(r.width, 0.12f * screen.y - 0.01f);
        EXPECT_GE(r.y, screen.y * 0.5f) << "in the lower half";
        if (c.left)
            EXPECT_LE(r.xMax(), screen.x * 0.3f) << "by the left corner";
        else
            EXPECT_GE(r.x, screen.x * 0.7f) << "by the right corner";
    }
}

// Every button of the pause and result panels, with the panel's title and box: inside the screen,
// apart, and clear of the banner and the medium rectangle a finished city route brings up.
TEST_P(DrivingLayoutTest, ThePanelsButtonsFitApartAndClearOfTheAds) {
    Vec2 screen = GetParam();
    ASSERT_NE(engine_, nullptr);
    const std::vector<Rect> ads =
        AdOverlay::LayoutFor(std::nullopt,
                             {{AdKind::Banner, "b", AdPosition::TopRight, 320, 50},
                              {AdKind::MRec, "m", AdPosition::TopRight, 300, 250}},
                             screen)
            .banners;
    ASSERT_EQ(ads.size(), 2u);
    auto apart = [](const Rect& a, const Rect& b) {
        return a.xMax() <= b.x || b.xMax() <= a.x || a.yMax() <= b.y || b.yMax() <= a.y;
    };
    for (const char* name :
         {"Canvas/Pause Panel", "Canvas/Complete Panel", "Canvas/Failed Panel"}) {
        SCOPED_TRACE(name);
        GameObject* panel = engine_->FindPath(name);
        ASSERT_NE(panel, nullptr);
        // The panel's boxes: its children named "Frame" or "... Frame" (the complete panel has
        // a strip at the top and one at the bottom, the parked vehicle in view between).
        std::vector<Rect> frames;
        for (const auto& child : panel->children())
            if (child->name == "Frame" || child->name.ends_with(" Frame"))
                frames.push_back(child->GetComponent<RectTransform>()->ScreenRect(screen));
        ASSERT_FALSE(frames.empty());
        for (const Rect& frame : frames)
            EXPECT_TRUE(frame.x >= 0 && frame.y >= 0 && frame.xMax() <= screen.x + 0.01f &&
                        frame.yMax() <= screen.y + 0.01f)
                << "a box leaves the screen";
        auto inside = [](const Rect& r, const Rect& f) {
            return r.x >= f.x && r.y >= f.y && r.xMax() <= f.xMax() && r.yMax() <= f.yMax();
        };
        std::vector<std::pair<std::string, Rect>> buttons;
        for (Button* b : panel->GetComponentsInChildren<Button>(true))
            buttons.push_back({b->gameObject()->name,
                               b->gameObject()->GetComponent<RectTransform>()->ScreenRect(screen)});
        ASSERT_GE(buttons.size(), 3u);
        for (size_t i = 0; i < buttons.size(); ++i) {
            const std::string& what = buttons[i].first;
            const Rect& r = buttons[i].second;
            EXPECT_TRUE(std::any_of(frames.begin(), frames.end(),
                                    [&](const Rect& f) { return inside(r, f); }))
                << what << " leaves the panel's boxes";
            for (const Rect& ad : ads)
                EXPECT_TRUE(apart(r, ad)) << what << " is under an ad";
            for (size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_TRUE(apart(r, buttons[j].second))
                    << what << " overlaps " << buttons[j].first;
        }
    }
}

// The sizes pair equal shapes at different resolutions, such as 1560x720 with 2340x1080, so a
// layout that fails to scale shows up. The narrowest are 960x720 and 1024x768, both 4:3.
INSTANTIATE_TEST_SUITE_P(Screens, DrivingLayoutTest,
                         ::testing::Values(Vec2{1280, 720}, Vec2{1920, 1080}, Vec2{3840, 2160},
                                           Vec2{1560, 720}, Vec2{2340, 1080}, Vec2{960, 720},
                                           Vec2{1024, 768}, Vec2{1280, 540}, Vec2{2560, 1080}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // size becomes text such as "1280x720". It must also be unique within
                             // the list.
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });

}  // namespace
}  // namespace th
