// How widgets look on screen: a button's tint follows its state (normal, under the pointer,
// pressed, selected, disabled), CanvasGroup alpha fades a subtree, fillAmount cuts an image,
// inactive objects do not draw. White widgets over a black backdrop, read back as grey levels.
#include <functional>

#include "RenderFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"

namespace th {
namespace {

using rendertest::RenderTest;

// A 200x100 white widget with its top-left corner at (x, y).
std::string Widget(const std::string& name, int x, int y, const std::string& imageFields = "",
                   const std::string& moreComponents = "", const std::string& objectFields = "") {
    // The extra arguments are pasted in as raw JSON, so each non-empty one must begin with its own
    // comma. imageFields lands inside the Image object, moreComponents after it in the components
    // array, and objectFields beside the name. Left empty, they add nothing and the JSON stays
    // valid.
    return R"({"name": ")" + name + "\"" + objectFields + R"(, "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) +
           R"(], "sizeDelta": [200, 100]}, {"type": "Image")" + imageFields + "}" + moreComponents +
           "]}";
}

// Backdrop comes first so the widgets draw over it; its anchors run from 0 to 1 with no sizeDelta,
// so it fills the canvas. At 200x100, Button covers x 100 to 300 and y 100 to 200, which puts its
// centre at (200, 150).
const std::string kCanvas = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas",
    "referenceResolution": [800, 600]}], "children": [
  {"name": "Backdrop", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
    "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image", "color": [0, 0, 0]}]},
  )" + Widget("Button", 100, 100, "", R"(, {"type": "Button"})") +
                            R"(,
  {"name": "Faded", "components": [{"type": "CanvasGroup", "alpha": 0.5}], "children": [
    )" + Widget("Inside", 400, 100) +
                            R"(]},
  )" + Widget("Half", 100, 300, R"(, "fillAmount": 0.5)") +
                            R"(,
  )" + Widget("Hidden", 400, 300, "", "", R"(, "active": false)") +
                            R"(]}]})";

int Grey(const PixelImage& img, int x, int y) {
    // The scene is built from white and black, so one colour channel is enough to give the grey
    // level.
    return img.at(x, y)[1];
}

struct LookCase {
    const char* name;
    std::function<void(Engine&, SyntheticEvents&)> act;
    int button;  // grey level at the button's centre
};

TEST_F(RenderTest, WidgetLooksFollowStateAndGroups) {
    const LookCase cases[] = {
        {"normal",
         [](Engine&, SyntheticEvents& ev) {
             // (700, 550) lies outside all four widgets, so the pointer is over none of them.
             ev.MouseMove({700, 550});
         },
         255},
        {"under the pointer",
         [](Engine&, SyntheticEvents& ev) {
             ev.MouseMove({200, 150});
         },
         245},
        {"pressed",
         [](Engine&, SyntheticEvents& ev) {
             ev.MouseMove({200, 150});
             ev.MouseButton({200, 150}, true);
         },
         199},
        {"selected after a click, pointer gone",
         [](Engine&, SyntheticEvents& ev) {
             // Hover and selection share the level 245, so the pointer must leave the button to
             // show that the selection alone keeps the tint.
             ev.Click({200, 150});
             ev.MouseMove({700, 550});
         },
         245},
        {"not interactable (half faded over black)",
         [](Engine& e, SyntheticEvents& ev) {
             // The pointer rests on the button here, so the case also shows that the disabled look
             // wins over the hover look.
             e.FindObjectOfType<Button>()->interactable = false;
             ev.MouseMove({200, 150});
         },
         99},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the selection so that a button clicked in one case cannot tint the next.
        EventSystem::SetSelection(nullptr);
        // A fatal assertion inside a helper ends just that helper; this wrapper ends the test too.
        ASSERT_NO_FATAL_FAILURE(Load(kCanvas));
        c.act(*engine, *events);
        Frames(1);
        PixelImage img = Shot("widgets.png");
        EXPECT_NEAR(Grey(img, 200, 150), c.button, 3);
        // White at alpha 0.5 over black gives 255 * 0.5 = 127.5, hence 128.
        EXPECT_NEAR(Grey(img, 500, 150), 128, 3) << "group at half alpha";
        // Half the 200 width is kept, x 100 to 200, so x = 150 is drawn and x = 250 shows the
        // backdrop.
        EXPECT_NEAR(Grey(img, 150, 350), 255, 3) << "filled half";
        EXPECT_NEAR(Grey(img, 250, 350), 0, 3) << "cut half";
        EXPECT_NEAR(Grey(img, 500, 350), 0, 3) << "inactive";
        // Lets go of the button that the pressed case leaves held, away from the widget so that
        // the release is no click on it.
        events->MouseButton({700, 550}, false);
        Frames(1);
    }
}

}  // namespace
}  // namespace th
