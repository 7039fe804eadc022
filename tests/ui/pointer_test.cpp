// Pointer routing: which control is under the pointer, what a click is, and hold-to-use
// controls (pedals, steering) held by several fingers at once.
#include "UiFixture.h"
#include "platform/ui/PointerHoldable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiPointer.h"

namespace th {
namespace {

class UiPointerTest : public uitest::UiTest {
protected:
    UiPointer pointer{uitest::kReference};
};

TEST_F(UiPointerTest, TheLaterSiblingIsOnTopWhereTwoOverlap) {
    GameObject* canvas = MakeCanvas();
    Button* under = MakeButton("Under", canvas, {0, 0, 300, 300});
    Button* over = MakeButton("Over", canvas, {200, 200, 300, 300});

    EXPECT_EQ(pointer.Pick({250, 250}), over);
    EXPECT_EQ(pointer.Pick({100, 100}), under);
    EXPECT_EQ(pointer.Pick({450, 450}), over);
    EXPECT_EQ(pointer.Pick({600, 600}), nullptr);

    over->transform().SetAsFirstSibling();
    EXPECT_EQ(pointer.Pick({250, 250}), under);
}

TEST_F(UiPointerTest, ImagesThatAreNoRaycastTargetLetThePointerThrough) {
    GameObject* canvas = MakeCanvas();
    Button* play = MakeButton("Play", canvas, {0, 0, 300, 300});
    // A full-screen overlay drawn on top of the button.
    Image* overlay = MakeWidget("Vignette", canvas, {0, 0, 1920, 1080})->AddComponent<Image>();

    EXPECT_EQ(pointer.Pick({100, 100}), nullptr);  // the overlay catches it
    overlay->raycastTarget = false;
    EXPECT_EQ(pointer.Pick({100, 100}), play);
    overlay->raycastTarget = true;
    overlay->SetEnabled(false);  // not drawn, so not hit
    EXPECT_EQ(pointer.Pick({100, 100}), play);
}

TEST_F(UiPointerTest, HitsGoToTheControlAboveAndStopThere) {
    GameObject* canvas = MakeCanvas();
    Button* back = MakeButton("Back", canvas, {0, 0, 400, 400});
    // A button whose label area is a child image: hitting it presses the button.
    Button* play = MakeButton("Play", canvas, {0, 0, 200, 200});
    MakeWidget("Icon", play->gameObject(), {20, 20, 50, 50})->AddComponent<Image>();
    EXPECT_EQ(pointer.Pick({30, 30}), play);

    // A control that is turned off still covers what is beneath it.
    play->interactable = false;
    EXPECT_EQ(pointer.Pick({30, 30}), nullptr);
    EXPECT_EQ(pointer.Pick({300, 300}), back);
}

TEST_F(UiPointerTest, CanvasGroupsGateRaycastsAndInteraction) {
    GameObject* canvas = MakeCanvas();
    Button* map = MakeButton("Map", canvas, {0, 0, 1920, 1080});
    GameObject* pause = MakeWidget("Pause", canvas, {0, 0, 800, 800});
    Button* resume = MakeButton("Resume", pause, {0, 0, 200, 100});
    auto* group = pause->AddComponent<CanvasGroup>();

    EXPECT_EQ(pointer.Pick({50, 50}), resume);
    group->interactable = false;  // seen but not usable: blocks
    EXPECT_EQ(pointer.Pick({50, 50}), nullptr);
    group->blocksRaycasts = false;  // fading out: the pointer goes through
    EXPECT_EQ(pointer.Pick({50, 50}), map);
}

TEST_F(UiPointerTest, HigherSortingOrderWinsOverHierarchyOrder) {
    GameObject* popups = MakeCanvas("Popups", 10);
    GameObject* hud = MakeCanvas("Hud", 0);
    Button* ok = MakeButton("Ok", popups, {0, 0, 200, 200});
    MakeButton("Horn", hud, {0, 0, 200, 200});

    EXPECT_EQ(pointer.Pick({10, 10}), ok);
    EXPECT_EQ(Canvas::InDrawOrder(),
              (std::vector<Canvas*>{hud->GetComponent<Canvas>(), popups->GetComponent<Canvas>()}));
    popups->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_NE(pointer.Pick({10, 10}), ok);
}

TEST_F(UiPointerTest, AClickIsDownAndUpOnTheSameControl) {
    GameObject* canvas = MakeCanvas();
    Button* a = MakeButton("A", canvas, {0, 0, 100, 100});
    Button* b = MakeButton("B", canvas, {200, 0, 100, 100});
    int aClicks = 0, bClicks = 0;
    a->onClick.AddListener([&] { ++aClicks; });
    b->onClick.AddListener([&] { ++bClicks; });

    EXPECT_EQ(pointer.PointerDown({50, 50}), a);
    EXPECT_EQ(pointer.PointerUp({60, 60}), a);
    EXPECT_EQ(aClicks, 1);

    // Down on A, released over B: nothing.
    pointer.PointerDown({50, 50});
    pointer.Drag({250, 50});
    EXPECT_EQ(pointer.PointerUp({250, 50}), nullptr);
    // Dragged off and back onto A before release: a click.
    pointer.PointerDown({50, 50});
    pointer.Drag({500, 500});
    pointer.Drag({40, 40});
    EXPECT_EQ(pointer.PointerUp({40, 40}), a);
    // Turned off while held: no click.
    pointer.PointerDown({50, 50});
    a->interactable = false;
    EXPECT_EQ(pointer.PointerUp({50, 50}), nullptr);
    // A lost release (down again without an up) ends the first press without a click.
    a->interactable = true;
    pointer.PointerDown({50, 50});
    pointer.PointerDown({50, 50});
    EXPECT_EQ(aClicks, 2);
    EXPECT_EQ(pointer.PointerUp({50, 50}), a);

    EXPECT_EQ(aClicks, 3);
    EXPECT_EQ(bClicks, 0);
    EXPECT_EQ(EventSystem::Selection(), a->gameObject());
}

TEST_F(UiPointerTest, PedalsAndWheelAreHeldByDifferentFingers) {
    GameObject* canvas = MakeCanvas();
    GameObject* hud = MakeWidget("Controls", canvas, {0, 0, 1920, 1080});
    GameObject* gasObject = MakeWidget("Gas", hud, {1700, 800, 150, 250});
    gasObject->AddComponent<Image>();
    auto* gas = gasObject->AddComponent<PointerHoldable>();
    // The wheel is an invisible touch zone: no Image at all.
    auto* wheel = MakeWidget("Wheel", hud, {100, 700, 300, 300})->AddComponent<PointerHoldable>();

    EXPECT_EQ(pointer.PointerDown({1750, 900}, 1), gas);
    EXPECT_EQ(pointer.PointerDown({250, 850}, 2), wheel);
    EXPECT_TRUE(gas->isHeld);
    EXPECT_TRUE(wheel->isHeld);

    pointer.Drag({330, 840}, 2);
    pointer.Drag({600, 820}, 2);  // off the wheel, still steering
    EXPECT_EQ(wheel->dragDelta, (Vec2{350, -30}));
    EXPECT_EQ(gas->dragDelta, (Vec2{0, 0}));
    // A third finger on the held pedal does not take it over.
    EXPECT_EQ(pointer.PointerDown({1760, 950}, 3), nullptr);
    pointer.PointerUp({1760, 950}, 3);
    EXPECT_TRUE(gas->isHeld);

    pointer.PointerUp({600, 820}, 2);
    EXPECT_FALSE(wheel->isHeld);
    EXPECT_EQ(wheel->dragDelta, (Vec2{0, 0}));
    EXPECT_TRUE(gas->isHeld);

    // The pause menu turns the controls off under the finger: the pedal lets go.
    engine.Frame(1 / 60.f);
    hud->AddComponent<CanvasGroup>()->interactable = false;
    engine.Frame(1 / 60.f);
    EXPECT_FALSE(gas->isHeld);
    pointer.PointerUp({1750, 900}, 1);
    EXPECT_EQ(pointer.pressed(1), nullptr);
}

TEST_F(UiPointerTest, DraggingASliderSetsItsValueAlongItsWidth) {
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeWidget("Volume", canvas, {100, 100, 400, 40});
    go->AddComponent<Image>();
    auto* s = go->AddComponent<Slider>();
    s->maxValue = 10;

    pointer.PointerDown({200, 120});
    EXPECT_FLOAT_EQ(s->value, 2.5f);
    pointer.Drag({1000, 120});  // past the right end
    EXPECT_FLOAT_EQ(s->value, 10);
    pointer.Drag({0, 500});
    EXPECT_FLOAT_EQ(s->value, 0);
    pointer.PointerUp({0, 500});
    EXPECT_TRUE(s->IsSelected());
}

}  // namespace
}  // namespace th
