// The current selection: it never outlives the selected object, it follows the enabled
// EventSystem, and moving it away from an input field ends the edit.
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/InputField.h"

namespace th {
namespace {

using UiSelectionTest = uitest::UiTest;

// All four cases share the fixture's one engine, with and without an EventSystem, so each pass has
// to clean up after itself.
TEST_F(UiSelectionTest, SelectionReadsNullOnceTheSelectedObjectIsDestroyed) {
    struct Case {
        const char* name;
        bool withEventSystem;
        bool destroyParent;
    };
    const Case cases[] = {
        {"EventSystem, destroy the button", true, false},
        {"EventSystem, destroy its parent", true, true},
        {"fallback, destroy the button", false, false},
        {"fallback, destroy its parent", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventSystem* es = nullptr;
        if (c.withEventSystem) es = engine.CreateObject("EventSystem")->AddComponent<EventSystem>();
        GameObject* canvas = MakeCanvas();
        GameObject* panel = MakeWidget("Panel", canvas, {0, 0, 400, 400});
        Button* b = MakeButton("Retry", panel);
        // The click also makes the button the current selection, which the check right after
        // Destroy relies on.
        ASSERT_TRUE(b->Click());

        // b stays usable until the next Frame call because destruction is deferred; after that
        // frame it must not be read, so the later checks compare with nullptr only. Destroying the
        // panel takes the button along as its child.
        engine.Destroy(c.destroyParent ? panel : b->gameObject());
        // Destroying takes effect at the end of the frame.
        EXPECT_EQ(EventSystem::Selection(), b->gameObject());
        engine.Frame(1 / 60.f);
        EXPECT_EQ(EventSystem::Selection(), nullptr);
        if (es) {
            EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
        }

        // An EventSystem left over from this pass would be the current one in the fallback cases
        // and hide what they test.
        engine.Destroy(canvas);
        if (es) engine.Destroy(es->gameObject());
        engine.Frame(1 / 60.f);
    }
}

TEST_F(UiSelectionTest, TheLatestEnabledEventSystemHoldsTheSelection) {
    GameObject* canvas = MakeCanvas();
    Button* a = MakeButton("A", canvas);
    Button* b = MakeButton("B", canvas);
    a->Click();  // no EventSystem yet: the fallback has A

    auto* first = engine.CreateObject("ES1")->AddComponent<EventSystem>();
    auto* second = engine.CreateObject("ES2")->AddComponent<EventSystem>();
    EXPECT_EQ(EventSystem::current(), second);
    // The selection is not handed over: a new EventSystem starts empty, while A stays behind in
    // the fallback.
    EXPECT_EQ(EventSystem::Selection(), nullptr);
    b->Click();
    EXPECT_EQ(second->currentSelectedGameObject(), b->gameObject());
    EXPECT_EQ(first->currentSelectedGameObject(), nullptr);

    // Switching off the object and switching off the component both take an EventSystem out of
    // use. With neither left, the fallback is read again and still holds A, although B was clicked
    // in between.
    second->gameObject()->SetActive(false);
    EXPECT_EQ(EventSystem::current(), first);
    first->SetEnabled(false);
    EXPECT_EQ(EventSystem::current(), nullptr);
    EXPECT_EQ(EventSystem::Selection(), a->gameObject());
}

TEST_F(UiSelectionTest, FirstSelectedIsSelectedAtStart) {
    GameObject* canvas = MakeCanvas();
    Button* play = MakeButton("Play", canvas);
    GameObject* esObject = engine.CreateObject("EventSystem");
    // The object is inactive while the component is added, so firstSelectedGameObject is already
    // set when the EventSystem is first enabled.
    esObject->SetActive(false);
    auto* es = esObject->AddComponent<EventSystem>();
    es->firstSelectedGameObject = play->gameObject();
    esObject->SetActive(true);
    engine.Frame(1 / 60.f);
    EXPECT_EQ(EventSystem::Selection(), play->gameObject());
}

TEST_F(UiSelectionTest, MovingTheSelectionOffAnInputFieldEndsTheEditOnce) {
    GameObject* canvas = MakeCanvas();
    auto* name = MakeWidget("Name", canvas, {0, 0, 400, 60})->AddComponent<InputField>();
    Button* ok = MakeButton("Ok", canvas);
    std::vector<std::string> log;
    name->onEndEdit.AddListener([&](std::string t) { log.push_back("end " + t); });
    ok->onClick.AddListener([&] { log.push_back("ok"); });

    name->Select();
    EXPECT_TRUE(name->isFocused());
    name->SetText("Ana");
    // The click moves the selection before onClick runs, so "end Ana" is logged ahead of "ok" and
    // a click handler can count on the finished text.
    ok->Click();
    EXPECT_FALSE(name->isFocused());
    EXPECT_EQ(log, (std::vector<std::string>{"end Ana", "ok"}));

    // Ended with Enter first: losing the selection afterwards does not end it again.
    log.clear();
    name->Select();
    name->SetText("Bo");
    name->EndEdit();
    ok->Click();
    EXPECT_EQ(log, (std::vector<std::string>{"end Bo", "ok"}));
}

}  // namespace
}  // namespace th
