// Mouse input through real SDL events: clicks reach the button under the pointer (the later
// sibling when two overlap), only when pressed and released on the same interactable control;
// hold-to-use controls follow a drag, one per finger; dropdowns open and pick; input fields take
// typing.
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerHoldable.h"
#include "platform/ui/ScrollRect.h"

namespace th {
namespace {

using rendertest::RenderTest;

// Lets a test see which buttons clicked and in what order. The scene text binds a button's onClick
// to "RenderTestRecorder.Say" on the object "Logic", so a click travels from an SDL event through
// the interface to Say, which appends its argument to `calls`. Comparing the whole list shows a
// missing, extra or doubled click.
class RenderTestRecorder : public Component {
public:
    std::vector<std::string> calls;
    void Say(std::string s) { calls.push_back(std::move(s)); }
    // The scene text reaches Say through this string, so the name here and the one in ButtonJson's
    // onClick must change together.
    static void Reflect(Fields<RenderTestRecorder>& f) { f.op("Say", &RenderTestRecorder::Say); }
};

// A button at (x, y, w, h) whose click says `name`.
std::string ButtonJson(const std::string& name, int x, int y, int w, int h,
                       bool interactable = true) {
    // With anchors and pivot at zero, anchoredPosition is the top-left corner, measured right and
    // down, so a button at (100, 100, 200, 100) covers 100..300 x 100..200. `name` is both the
    // object's name and the argument Say records. It goes into the JSON unescaped, so it must hold
    // no quotes or backslashes.
    return R"({"name": ")" + name + R"(", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [)" +
           std::to_string(w) + ", " + std::to_string(h) + R"(]},
      {"type": "Image", "color": [0.9, 0.9, 0.9]},
      {"type": "Button", "interactable": )" +
           (interactable ? "true" : "false") + R"(,
       "onClick": [{"call": "RenderTestRecorder.Say", "arg": ")" +
           name + R"(", "target": "Logic"}]}]})";
}

class RenderPointerTest : public RenderTest {
protected:
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // checked again here before going on. The recorder type is registered before any test loads a
    // scene that names it.
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Registry::Get().Add<RenderTestRecorder>("RenderTestRecorder");
    }
    // Canvas (800x600 reference) with `widgets`, and the recorder object "Logic".
    void LoadCanvas(const std::string& widgets) {
        // The recorder is created by the scene, so it can be looked up only after Load, and the
        // pointer is taken anew with each canvas.
        Load(R"({"objects": [{"name": "Logic", "components": [{"type": "RenderTestRecorder"}]},
          {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [800, 600]}],
           "children": [)" +
             widgets + "]}]}");
        recorder = engine->FindObjectOfType<RenderTestRecorder>();
    }
    RenderTestRecorder* recorder = nullptr;
};

// One press and release, given in canvas units. `said` is the exact list of names expected, and
// empty means that no button may click.
struct ClickCase {
    const char* name;
    Vec2 down, up;
    std::vector<std::string> said;
};

TEST_F(RenderPointerTest, ClicksGoToTheTopmostInteractableButtonUnderThePointer) {
    // Back and Front overlap in 200..300 x 100..150; Front is the later sibling, so on top.
    // Off is not interactable and covers whatever lies below it.
    ASSERT_NO_FATAL_FAILURE(LoadCanvas(ButtonJson("Back", 100, 100, 200, 100) + "," +
                                       ButtonJson("Front", 200, 50, 200, 100) + "," +
                                       ButtonJson("Under", 500, 300, 200, 200) + "," +
                                       ButtonJson("Off", 500, 300, 100, 100, false)));
    // Back covers 100..300 x 100..200 and Front 200..400 x 50..150, so (250, 120) is in both while
    // (150, 180) is in Back alone. Off covers the top-left quarter of Under: (550, 350) hits both,
    // (650, 450) only Under.
    const ClickCase cases[] = {
        {"only Back", {150, 180}, {150, 180}, {"Back"}},
        {"overlap goes to the later sibling", {250, 120}, {250, 120}, {"Front"}},
        {"released off the button", {150, 180}, {700, 20}, {}},
        {"pressed elsewhere, released on it", {700, 20}, {150, 180}, {}},
        {"down on Back, up on Front", {150, 180}, {250, 120}, {}},
        {"non-interactable covers Under", {550, 350}, {550, 350}, {}},
        {"Under where Off is not", {650, 450}, {650, 450}, {"Under"}},
        {"empty screen", {20, 580}, {20, 580}, {}},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one loaded scene, so clicks recorded by the previous case must be
        // dropped first.
        recorder->calls.clear();
        events->MouseMove(c.down);
        events->MouseButton(c.down, true);
        // A frame between press and release has the interface handle the press while the pointer
        // is still at `down`; the release then arrives in a later frame.
        Frames(1);
        events->MouseMove(c.up);
        events->MouseButton(c.up, false);
        Frames(1);
        EXPECT_EQ(recorder->calls, c.said);
    }
}

TEST_F(RenderPointerTest, ButtonTurnedOffBetweenPressAndReleaseDoesNotClick) {
    ASSERT_NO_FATAL_FAILURE(LoadCanvas(ButtonJson("Go", 100, 100, 200, 100)));
    events->MouseButton({150, 150}, true);
    Frames(1);
    // The press was accepted while the button was still interactable, so this shows that the state
    // at release counts as well.
    engine->Find("Canvas/Go")->GetComponent<Button>()->interactable = false;
    events->MouseButton({150, 150}, false);
    Frames(1);
    EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(RenderPointerTest, HoldableFollowsTheDragAndLetsGoOnReleaseOrFocusLoss) {
    ASSERT_NO_FATAL_FAILURE(LoadCanvas(R"({"name": "Pedal", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [600, 400], "sizeDelta": [120, 160]},
      {"type": "Image"}, {"type": "PointerHoldable"}]})"));
    auto* pedal = engine->FindObjectOfType<PointerHoldable>();
    // The focus pass sends no button release. A pass added after it would start with the button
    // still down in the event stream.
    for (bool byFocus : {false, true}) {
        SCOPED_TRACE(byFocus ? "focus lost" : "released");
        events->MouseMove({650, 450});
        events->MouseButton({650, 450}, true);
        Frames(1);
        EXPECT_TRUE(pedal->isHeld);
        // Dragging keeps the hold even outside the control.
        events->MouseMove({620, 300});
        Frames(1);
        EXPECT_TRUE(pedal->isHeld);
        // The offset runs from the press point, not from the control's corner: (620, 300) - (650,
        // 450) = (-30, -150), negative y being upwards. The pedal starts at y 400, so the pointer
        // is well above it here.
        EXPECT_EQ(pedal->dragDelta, Vec2(-30, -150));
        if (byFocus) {
            events->Focus(false);
            Frames(1);
            // Losing focus does two things: it asks for a pause and, as checked below, drops the
            // hold.
            EXPECT_TRUE(Input::pauseRequested());
        } else {
            events->MouseButton({620, 300}, false);
            Frames(1);
        }
        EXPECT_FALSE(pedal->isHeld);
        EXPECT_EQ(pedal->dragDelta, Vec2(0, 0));
    }
}

// A hold-to-use control at (x, y, w, h); with `offRelease` a finger sliding off lets it go.
std::string HoldableJson(const std::string& name, int x, int y, int w, int h, bool offRelease) {
    return R"({"name": ")" + name + R"(", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [)" +
           std::to_string(w) + ", " + std::to_string(h) + R"(]},
      {"type": "Image"}, {"type": "PointerHoldable", "releaseOffControl": )" +
           (offRelease ? "true" : "false") + "}]}";
}

// Fingers are pointers of their own, beside the mouse: each holds its control at once; a second
// finger on a held control changes nothing; a finger sliding off a pedal lets it go (a wheel
// keeps its finger); losing focus lets go of every one.
TEST_F(RenderPointerTest, EachFingerHoldsItsOwnControl) {
    ASSERT_NO_FATAL_FAILURE(LoadCanvas(HoldableJson("Gas", 600, 400, 150, 180, true) + "," +
                                       HoldableJson("Wheel", 50, 350, 200, 200, false) + "," +
                                       HoldableJson("Brake", 400, 450, 150, 130, true)));
    auto held = [this](const char* name) {
        return engine->Find("Canvas/" + std::string(name))->GetComponent<PointerHoldable>()->isHeld;
    };
    using F = SyntheticEvents::FingerAction;
    auto at = [](float x, float y) {
        return Vec2{x / rendertest::kWidth, y / rendertest::kHeight};
    };
    events->Finger(F::Down, 1, at(670, 480));
    events->Finger(F::Down, 2, at(150, 450));
    Frames(1);
    EXPECT_TRUE(held("Gas"));
    EXPECT_TRUE(held("Wheel"));
    events->Finger(F::Down, 3, at(700, 500));  // on the held Gas
    events->Finger(F::Up, 3, at(700, 500));
    events->MouseMove({470, 500});
    events->MouseButton({470, 500}, true);  // the mouse holds Brake beside the fingers
    Frames(1);
    EXPECT_TRUE(held("Gas")) << "a second finger changes nothing";
    EXPECT_TRUE(held("Brake"));
    events->Finger(F::Move, 2, at(400, 100));  // the wheel's finger leaves it: still turning
    events->Finger(F::Move, 1, at(670, 300));  // off the pedal
    Frames(1);
    EXPECT_TRUE(held("Wheel"));
    EXPECT_FALSE(held("Gas"));
    events->Finger(F::Move, 1, at(670, 480));
    Frames(1);
    EXPECT_FALSE(held("Gas")) << "sliding back on does not press again";
    events->Focus(false);
    Frames(1);
    EXPECT_FALSE(held("Wheel"));
    EXPECT_FALSE(held("Brake"));
    events->Finger(F::Up, 1, at(670, 480));
    events->Finger(F::Up, 2, at(400, 100));
    events->MouseButton({470, 500}, false);
    Frames(1);
}

TEST_F(RenderPointerTest, DropdownOpensOnClickAndPicksTheOptionClicked) {
    ASSERT_NO_FATAL_FAILURE(LoadCanvas(R"({"name": "Quality", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [100, 100], "sizeDelta": [200, 40]},
      {"type": "Image"}, {"type": "Dropdown", "options": ["Low", "Medium", "High"]}]})"));
    auto* dd = engine->FindObjectOfType<Dropdown>();
    int changes = 0;
    dd->onValueChanged.AddListener([&](int) { ++changes; });
    events->Click({150, 120});
    Frames(1);
    ASSERT_EQ(module->ui().openDropdown(), dd);
    // Rows of the header's height under it: Low 140..180, Medium 180..220, High 220..260.
    events->Click({150, 240});
    Frames(1);
    EXPECT_EQ(dd->value, 2);
    // One pick raises onValueChanged once; opening the list must not count as a change.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(module->ui().openDropdown(), nullptr);
    // Open again and click elsewhere: closes, nothing picked.
    events->Click({150, 120});
    Frames(1);
    events->Click({600, 500});
    Frames(1);
    EXPECT_EQ(module->ui().openDropdown(), nullptr);
    // The value is still 2 from the first pick, so closing the list this way leaves the earlier
    // choice alone.
    EXPECT_EQ(dd->value, 2);
}

TEST_F(RenderPointerTest, InputFieldTakesTypingOnlyWhileFocusedAndKeepsItFromDriving) {
    ASSERT_NO_FATAL_FAILURE(LoadCanvas(R"({"name": "Name", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [100, 100], "sizeDelta": [300, 50]},
      {"type": "Image"}, {"type": "InputField", "characterLimit": 8}]})"));
    auto* field = engine->FindObjectOfType<InputField>();
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](std::string s) { ended.push_back(s); });

    events->Text("ignored");  // nothing focused yet
    Frames(1);
    EXPECT_EQ(field->text, "");

    events->Click({200, 120});
    Frames(1);
    ASSERT_TRUE(field->isFocused());
    events->Text("Ränge");      // multi-byte characters
    events->Key(Key::W, true);  // typing W must not drive
    Frames(1);
    // The W key is still down in this frame, so zero here comes from the focused field holding the
    // key back from the axis.
    EXPECT_EQ(Input::Axis("Vertical"), 0);
    events->Key(Key::W, false);
    events->Key(Key::Backspace, true);
    Frames(1);
    // The key must go up before the second press, so that the two presses count as two deletions.
    events->Key(Key::Backspace, false);
    events->Key(Key::Backspace, true);
    Frames(1);
    events->Key(Key::Backspace, false);
    // Each press removes one character, not one byte: "Ränge" becomes "Räng", then "Rän", with the
    // two-byte letter left whole.
    EXPECT_EQ(field->text, "Rän");
    events->Text(" Rover Sport");  // cut at 8 characters
    // Text and Return arrive in the same frame and are taken in order, so the text is added and
    // cut before editing ends.
    events->Key(Key::Return, true);
    Frames(1);
    // The limit counts characters: the 3 of "Rän" leave room for 5 more, " Rove". In UTF-8 the
    // result is 9 bytes long.
    EXPECT_EQ(field->text, "Rän Rove");
    EXPECT_EQ(ended, std::vector<std::string>{"Rän Rove"});
}

TEST_F(RenderPointerTest, WheelScrollsTheViewUnderThePointer) {
    // A 200x100 view over 400 tall content: one notch moves 60 of the 300 that can scroll.
    ASSERT_NO_FATAL_FAILURE(LoadCanvas(R"({"name": "List", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [100, 100], "sizeDelta": [200, 100]},
      {"type": "Image"}, {"type": "ScrollRect", "content": {"ref": "Canvas/List/Content"}}],
      "children": [{"name": "Content", "components": [{"type": "RectTransform",
        "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [200, 400]}]}]})"));
    auto* list = engine->FindObjectOfType<ScrollRect>();
    events->MouseMove({600, 500});  // not over the view
    events->Wheel(0, -1);
    Frames(1);
    EXPECT_EQ(list->normalizedPosition.y, 0);
    events->MouseMove({150, 150});
    events->Wheel(0, -1);  // towards the bottom
    Frames(1);
    // 60 / 300 = 0.2, where 0 is the top of the content and 1 the bottom.
    EXPECT_NEAR(list->normalizedPosition.y, 0.2f, 1e-4f);
    // Ten notches ask for 600 units when only 240 are left, so the position must stop at exactly
    // 1.
    for (int i = 0; i < 10; ++i)
        events->Wheel(0, -1);
    Frames(1);
    EXPECT_EQ(list->normalizedPosition.y, 1);
}

TEST_F(RenderPointerTest, ASidewaysRowTakesTheVerticalWheelAndAMouseDrag) {
    // A 400x100 view over an 1000 wide row of two buttons: 600 can scroll; a notch is 60.
    ASSERT_NO_FATAL_FAILURE(LoadCanvas(R"({"name": "Row", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [100, 100], "sizeDelta": [400, 100]},
      {"type": "ScrollRect", "content": {"ref": "Canvas/Row/Content"}, "vertical": false,
       "showScrollbar": true, "fadeColor": "#000000"}],
      "children": [{"name": "Content", "components": [{"type": "RectTransform",
        "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [1000, 100]}],
        "children": [{"name": "A", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
          "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [300, 100]}, {"type": "Image"},
          {"type": "Button"}]}]}]})"));
    auto* row = engine->FindObjectOfType<ScrollRect>();
    auto* a = engine->FindObjectOfType<Button>();
    int clicks = 0;
    a->onClick.AddListener([&] { ++clicks; });
    events->MouseMove({450, 150});  // in the gap right of the button: the view still takes it
    events->Wheel(0, -1);
    Frames(1);
    // The row has vertical scrolling off, so the vertical wheel moves x instead: 60 / 600 = 0.1.
    EXPECT_NEAR(row->normalizedPosition.x, 0.1f, 1e-4f);
    EXPECT_EQ(row->normalizedPosition.y, 0);
    // Press on the button and drag it 300 to the left: the row follows, the button never clicks.
    events->MouseMove({150, 150});
    // The wheel has shifted the button 60 to the left, to 40..340, so x 150 inside the view still
    // lands on it.
    events->MouseButton({150, 150}, true);
    Frames(1);
    events->MouseMove({0, 150});
    events->MouseMove({-150, 150});
    events->MouseButton({-150, 150}, false);
    Frames(2);
    // The drag covers 300 of the 600 units, adding 0.5 to the 0.1 from the wheel. It goes on
    // counting after the pointer has passed the view's left edge at 100.
    EXPECT_NEAR(row->normalizedPosition.x, 0.6f, 1e-3f);
    EXPECT_EQ(clicks, 0);
    for (int i = 0; i < 20; ++i)
        events->Wheel(0, -1);
    Frames(1);
    // 240 units remain after the drag and twenty notches ask for 1200, so this checks the stop at
    // the far end.
    EXPECT_EQ(row->normalizedPosition.x, 1);
}

}  // namespace
}  // namespace th
