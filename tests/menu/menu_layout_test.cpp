// The menu's layout on the screens it must hold on (16:9 at 720p to 4K, a 19.5:9 phone, 4:3,
// 21:9): every control of each open panel and dialog lies inside the screen, no two overlap,
// and none lies under the ad network's banner or medium rectangle in their top-right corner.
// The mode row and the parking row scroll by wheel and by drag and stop at their ends; the
// loading strip shows only while a scene is loading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "MenuFixture.h"
#include "platform/render/AdOverlay.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LoadingIndicator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiPointer.h"

namespace th {
namespace {

using menutest::MenuSceneTest;

const std::string kCanvas = "Menu Canvas";
const std::string kPanels = kCanvas + "/Panels/";

const Vec2 kScreens[] = {
    {1280, 720},  {1920, 1080}, {3840, 2160},  // 16:9, 720p to 4K
    {2340, 1080}, {1560, 720},                 // 19.5:9 phones
    {960, 720},   {1024, 768},                 // 4:3
    {1280, 540},                               // 21:9
};

std::string Name(Vec2 s) {
    std::ostringstream o;
    o << s.x << "x" << s.y;
    return o.str();
}

Rect Intersection(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const Rect& a, const Rect& b) {
    Rect i = Intersection(a, b);
    return i.width > 0.5f && i.height > 0.5f;  // touching edges do not count
}

std::string Path(const GameObject& go) {
    std::string p = go.name;
    for (const GameObject* g = go.parent(); g; g = g->parent())
        p = g->name + "/" + p;
    return p;
}

std::string Show(const Rect& r) {
    std::ostringstream o;
    o << "(" << r.x << ", " << r.y << " " << r.width << "x" << r.height << ")";
    return o.str();
}

// A control the player can reach, with the part of it that shows (cut to its scroll view).
struct Control {
    std::string path;
    Rect shown;
};

// The interactable controls under `root` that are active, each cut to the scroll view it is in
// (those scrolled out of view are left out), in hierarchy order.
void Collect(const GameObject& go, Vec2 screen, std::vector<Control>& out) {
    if (!go.activeInHierarchy()) return;
    for (auto* s : go.GetComponents<Selectable>()) {
        if (!s->enabled() || !s->IsInteractable()) continue;
        auto* rt = go.GetComponent<RectTransform>();
        if (!rt) continue;
        Rect r = rt->ScreenRect(screen);
        for (const GameObject* g = go.parent(); g; g = g->parent())
            if (auto* view = g->GetComponent<ScrollRect>()) {
                view->LayoutContent(screen);
                r = Intersection(r, g->GetComponent<RectTransform>()->ScreenRect(screen));
            }
        if (r.width > 0 && r.height > 0) out.push_back({Path(go), r});
        break;
    }
    for (auto& child : go.children())
        Collect(*child, screen, out);
}

// Where the ad network draws a banner and a medium rectangle, both up, on that screen.
std::vector<Rect> AdRects(Vec2 screen) {
    std::vector<BannerAdView> ads = {{AdKind::Banner, "b", AdPosition::TopRight, 320, 50},
                                     {AdKind::MRec, "m", AdPosition::TopRight, 300, 250}};
    return AdOverlay::LayoutFor(std::nullopt, ads, screen).banners;
}

class MenuLayoutTest : public MenuSceneTest {
protected:
    // Every control of what is open now fits the screen, clear of the others and of the ads.
    void ExpectLaidOut(const std::vector<const GameObject*>& open, Vec2 screen,
                       const std::string& what) {
        SCOPED_TRACE(what + " at " + Name(screen));
        std::vector<Control> controls;
        for (const GameObject* go : open)
            Collect(*go, screen, controls);
        EXPECT_FALSE(controls.empty());
        const Rect whole{0, 0, screen.x, screen.y};
        const std::vector<Rect> ads = AdRects(screen);
        ASSERT_EQ(ads.size(), 2u);
        for (size_t i = 0; i < controls.size(); ++i) {
            const Control& c = controls[i];
            Rect inside = Intersection(c.shown, whole);
            EXPECT_TRUE(std::abs(inside.width - c.shown.width) < 0.5f &&
                        std::abs(inside.height - c.shown.height) < 0.5f)
                << c.path << " " << Show(c.shown) << " leaves the screen";
            for (const Rect& ad : ads)
                EXPECT_FALSE(Overlap(c.shown, ad))
                    << c.path << " " << Show(c.shown) << " is under an ad " << Show(ad);
            for (size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(Overlap(c.shown, controls[j].shown))
                    << c.path << " " << Show(c.shown) << " overlaps " << controls[j].path << " "
                    << Show(controls[j].shown);
        }
    }
    const GameObject* Panel(int index) { return menu->Refrence[static_cast<size_t>(index)].get(); }
    const GameObject* TopBar() { return &At(kCanvas + "/Profile Bar"); }
};

TEST_F(MenuLayoutTest, EveryPanelFitsEveryScreenWithItsControlsApartAndClearOfTheAds) {
    OpenMenu();
    // Panel 8 (loading) has no controls; panels 0, 1 and 11 show the top bar.
    const int panels[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15};
    for (Vec2 screen : kScreens) {
        for (int p : panels) {
            menu->EnableRefrence(p);
            std::vector<const GameObject*> open{Panel(p)};
            if (p == 0 || p == 1 || p == 11) open.push_back(TopBar());
            ExpectLaidOut(open, screen, "panel " + std::to_string(p) + " " + Panel(p)->name);
        }
        // The garage with a vehicle not bought yet: buy and unlock instead of select.
        menu->EnableRefrence(1);
        auto* shop = engine.FindObjectOfType<ShopMenu>();
        ASSERT_NE(shop, nullptr);
        shop->ShowCar(1);
        ASSERT_TRUE(At(kPanels + "Garage/Buy").activeInHierarchy());
        ExpectLaidOut({Panel(1), TopBar()}, screen, "garage, a locked vehicle");
        shop->ShowCar(0);
    }
}

TEST_F(MenuLayoutTest, EveryDialogFitsEveryScreenWithItsControlsApart) {
    OpenMenu();
    const std::string dialogs[] = {kCanvas + "/Rate Us",
                                   kCanvas + "/Rate Prompt",
                                   kCanvas + "/Not Enough",
                                   kCanvas + "/More Games",
                                   kCanvas + "/Indication",
                                   kPanels + "Versus/Profile",
                                   kPanels + "Settings/Keys Dialog"};
    for (Vec2 screen : kScreens)
        for (const std::string& path : dialogs) {
            GameObject& d = At(path);
            if (path.find("Versus") != std::string::npos) menu->EnableRefrence(5);
            if (path.find("Settings") != std::string::npos) menu->EnableRefrence(2);
            d.SetActive(true);
            ExpectLaidOut({&d}, screen, path);
            d.SetActive(false);
        }
}

// The wheel and a drag move the mode row and the parking row, both stopping at their ends; a
// drag lets go of the card it started on without choosing it, and a press that stays put
// still does.
TEST_F(MenuLayoutTest, TheRowsScrollByWheelAndDragAndStopAtTheirEnds) {
    OpenMenu();
    struct Row {
        int panel;
        std::string view;
        std::string firstButton;
    };
    const Row rows[] = {
        {0, kPanels + "Main/Mode Scroller",
         kPanels + "Main/Mode Scroller/Modes/Parking Card/Parking"},
        {3, kPanels + "Parking Levels/Viewport",
         kPanels + "Parking Levels/Viewport/Track/Parking Slider/Level 1"},
    };
    for (Vec2 screen : {Vec2{1280, 720}, Vec2{960, 720}, Vec2{2340, 1080}})
        for (const Row& row : rows) {
            SCOPED_TRACE(row.view + " at " + Name(screen));
            menu->EnableRefrence(row.panel);
            auto* view = At(row.view).GetComponent<ScrollRect>();
            ASSERT_NE(view, nullptr);
            view->normalizedPosition = {0, 0};
            view->LayoutContent(screen);
            if (row.panel == 3 && screen.x / screen.y > 2) {
                // The parking grid's ten columns fit a wide phone's screen: nothing to scroll.
                EXPECT_EQ(view->Overflow(screen).x, 0);
                continue;
            }
            ASSERT_GT(view->Overflow(screen).x, 0);
            Rect box = At(row.view).GetComponent<RectTransform>()->ScreenRect(screen);
            UiPointer pointer(screen);
            Vec2 mid = box.center();

            // The vertical wheel scrolls the row sideways: down moves on, up comes back.
            ASSERT_EQ(pointer.Scroll(mid, {0, -1}), view);
            float oneNotch = view->normalizedPosition.x;
            EXPECT_GT(oneNotch, 0);
            EXPECT_LT(oneNotch, 1);
            EXPECT_EQ(view->normalizedPosition.y, 0);
            for (int i = 0; i < 40; ++i)
                pointer.Scroll(mid, {0, -1});
            EXPECT_EQ(view->normalizedPosition.x, 1);  // held at the end
            for (int i = 0; i < 40; ++i)
                pointer.Scroll(mid, {0, 1});
            EXPECT_EQ(view->normalizedPosition.x, 0);  // and at the start
            // Outside the row the wheel does nothing to it.
            pointer.Scroll({box.center().x, box.y - 5}, {0, -3});
            EXPECT_EQ(view->normalizedPosition.x, 0);

            // A drag from the first button, leftwards by 200 pixels (less where the row is
            // shorter): the content follows the pointer, and the button is let go unpressed.
            view->LayoutContent(screen);
            Rect first = At(row.firstButton).GetComponent<RectTransform>()->ScreenRect(screen);
            Vec2 from = first.center();
            int panelBefore = row.panel;
            const float d = std::min(200.0f, std::floor(view->Overflow(screen).x * 0.75f));
            ASSERT_NE(pointer.PointerDown(from), nullptr);
            pointer.Drag(from + Vec2{-d / 2, 3});
            pointer.Drag(from + Vec2{-d, 5});
            EXPECT_EQ(pointer.pressed(), nullptr);
            EXPECT_EQ(pointer.scrolling(), view);
            EXPECT_EQ(pointer.PointerUp(from + Vec2{-d, 5}), nullptr);
            EXPECT_NEAR(view->normalizedPosition.x, d / view->Overflow(screen).x, 1e-3f);
            EXPECT_TRUE(Panel(panelBefore)->activeInHierarchy());
            // Dragging far past either end holds at that end.
            pointer.PointerDown(mid);
            pointer.Drag(mid + Vec2{-20000, 0});
            pointer.PointerUp(mid + Vec2{-20000, 0});
            EXPECT_EQ(view->normalizedPosition.x, 1);
            pointer.PointerDown(mid);
            pointer.Drag(mid + Vec2{20000, 0});
            pointer.PointerUp(mid + Vec2{20000, 0});
            EXPECT_EQ(view->normalizedPosition.x, 0);
        }
    // A press that moves less than the threshold is still a press: the parking card opens its
    // level grid.
    menu->EnableRefrence(0);
    Vec2 screen{1280, 720};
    UiPointer pointer(screen);
    At(kPanels + "Main/Mode Scroller").GetComponent<ScrollRect>()->LayoutContent(screen);
    Rect card = At(kPanels + "Main/Mode Scroller/Modes/Parking Card/Parking")
                    .GetComponent<RectTransform>()
                    ->ScreenRect(screen);
    ASSERT_NE(pointer.PointerDown(card.center()), nullptr);
    pointer.Drag(card.center() + Vec2{4, 2});
    EXPECT_NE(pointer.PointerUp(card.center() + Vec2{4, 2}), nullptr);
    EXPECT_TRUE(Panel(3)->activeInHierarchy());
}

// The cover the menu keeps up while it waits for its banner says "LOADING..." only while a
// scene is loading.
TEST_F(MenuLayoutTest, TheLoadingStripShowsOnlyWhileASceneLoads) {
    env.sessionCount = 2;  // a later launch: the banner check leaves the cover up
    OpenMenu();
    Seconds(1);
    GameObject& cover = At(kCanvas + "/Loading Ad Cover");
    ASSERT_TRUE(cover.activeInHierarchy());
    GameObject& strip = At(kCanvas + "/Loading Ad Cover/Strip");
    for (int p : {0, 1, 3, 9, 10}) {
        menu->EnableRefrence(p);
        Frames(1);
        EXPECT_FALSE(strip.activeInHierarchy()) << "panel " << p;
    }
    menu->EnableRefrence(0);
    menu->LoadParkingScene();
    ASSERT_TRUE(engine.sceneSwitchPending());
    cover.GetComponent<LoadingIndicator>()->LateUpdate();
    EXPECT_TRUE(strip.activeInHierarchy());
}

}  // namespace
}  // namespace th
