// Buttons: when a click does nothing, selection before the listeners run, bound calls from a
// scene file against run-time listeners, listeners changing the list while it runs.
#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"

namespace th {
namespace {

// Records the calls a scene file binds into a button.
class UiTestRecorder : public Component {
public:
    std::vector<std::string> calls;
    void Say(std::string s) { calls.push_back(std::move(s)); }
    void Ping() { calls.push_back("ping"); }
    // The names given here are the ones a scene file uses after the dot in "call", as in
    // "UiTestRecorder.Say". An operation may take one string, like Say, or nothing, like Ping.
    static void Reflect(Fields<UiTestRecorder>& f) {
        f.op("Say", &UiTestRecorder::Say);
        f.op("Ping", &UiTestRecorder::Ping);
    }
};

class UiButtonTest : public uitest::UiTest {
protected:
    // The base constructor has already registered the interface types. The name added here must
    // match the "type" and "call" strings in kMenuScene, and must be known before that scene is
    // loaded.
    UiButtonTest() { Registry::Get().Add<UiTestRecorder>("UiTestRecorder"); }

    // Canvas > Panel > Play, with a counting listener on Play.
    void Build() {
        // May be called again within one test: the pointers are overwritten, but clicks carries on
        // from its old value, so a caller that counts per round has to reset it.
        canvas = MakeCanvas();
        panel = MakeWidget("Panel", canvas, {0, 0, 800, 600});
        button = MakeButton("Play", panel);
        button->onClick.AddListener([this] { ++clicks; });
    }

    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

// One way of changing a button or its parent panel before a click. The clicks flag is the expected
// answer for three things at once: Click's return value, whether the listener ran, and whether the
// button became selected.
struct GateCase {
    const char* name;
    std::function<void(GameObject& panel, Button& b)> apply;
    bool clicks;
};

TEST_F(UiButtonTest, ClickHonoursActivityInteractableAndGroups) {
    const GateCase cases[] = {
        {"plain button", [](GameObject&, Button&) {}, true},
        {"object inactive", [](GameObject&, Button& b) { b.gameObject()->SetActive(false); },
         false},
        {"parent inactive", [](GameObject& p, Button&) { p.SetActive(false); }, false},
        {"interactable off", [](GameObject&, Button& b) { b.interactable = false; }, false},
        {"component disabled", [](GameObject&, Button& b) { b.SetEnabled(false); }, false},
        {"group above not interactable",
         [](GameObject& p, Button&) { p.AddComponent<CanvasGroup>()->interactable = false; },
         false},
        {"group on the button not interactable",
         [](GameObject&, Button& b) {
             b.gameObject()->AddComponent<CanvasGroup>()->interactable = false;
         },
         false},
        {"disabled group is ignored",
         [](GameObject& p, Button&) {
             // Same setting as the blocking group case above, but with the component switched off,
             // so only enabled groups may count.
             auto* g = p.AddComponent<CanvasGroup>();
             g->interactable = false;
             g->SetEnabled(false);
         },
         true},
        {"group that only hides does not block",
         [](GameObject& p, Button&) {
             auto* g = p.AddComponent<CanvasGroup>();
             g->alpha = 0;
             g->blocksRaycasts = false;
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        c.apply(*panel, *button);
        EXPECT_EQ(button->Click(), c.clicks);
        EXPECT_EQ(clicks, c.clicks ? 1 : 0);
        // A refused click must leave the selection alone as well as skip the listeners.
        EXPECT_EQ(EventSystem::Selection() == button->gameObject(), c.clicks);
        engine.Destroy(canvas);
        engine.Frame(1 / 60.f);
        // Build adds its listener to the same counter without clearing it, so a leftover 1 would
        // make the next accepted click read 2.
        clicks = 0;
    }
}

TEST_F(UiButtonTest, ClickSelectsTheButtonBeforeListenersRun) {
    for (bool withEventSystem : {true, false}) {
        SCOPED_TRACE(withEventSystem ? "with an EventSystem" : "fallback selection");
        EventSystem* es = nullptr;
        if (withEventSystem) es = engine.CreateObject("EventSystem")->AddComponent<EventSystem>();
        Build();
        Button* other = MakeButton("Other", panel);
        // Selecting another button first means the later checks see a real change of selection,
        // from Other to Play, and not just a first selection.
        other->Click();
        ASSERT_EQ(EventSystem::Selection(), other->gameObject());

        GameObject* seen = nullptr;
        // The null start value makes the check below fail if the listener never runs. The lambda
        // refers to locals of this loop pass, which is fine because the canvas with the button is
        // destroyed before the pass ends.
        button->onClick.AddListener([&] { seen = EventSystem::Selection(); });
        ASSERT_TRUE(button->Click());
        EXPECT_EQ(seen, button->gameObject());
        EXPECT_TRUE(button->IsSelected());
        EXPECT_FALSE(other->IsSelected());
        if (es) {
            EXPECT_EQ(es->currentSelectedGameObject(), button->gameObject());
        }
        // In the second pass es is null, so this also checks that the EventSystem destroyed in the
        // first pass is no longer current and that clicking did not create one.
        EXPECT_EQ(EventSystem::current(), es);

        engine.Destroy(canvas);
        if (es) engine.Destroy(es->gameObject());
        engine.Frame(1 / 60.f);
    }
}

// The first call names its target object and passes an argument, the second gives neither. Both
// are expected to reach the recorder on Logic, the only one in the scene.
constexpr const char* kMenuScene = R"({
  "name": "Menu",
  "objects": [
    {"name": "Logic", "components": [{"type": "UiTestRecorder"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Play", "components": [
        {"type": "RectTransform", "sizeDelta": [300, 100]},
        {"type": "Image", "sprite": "ui/button"},
        {"type": "Button", "onClick": [
          {"call": "UiTestRecorder.Say", "arg": "level 3", "target": "Logic"},
          {"call": "UiTestRecorder.Ping"}
        ]}
      ]}
    ]}
  ]
})";

TEST_F(UiButtonTest, SceneFileBindsOnClickToAnOperationWithItsArgument) {
    std::string err;
    ASSERT_TRUE(engine.LoadSceneFromText(kMenuScene, "test.json", &err)) << err;
    auto* rec = engine.FindObjectOfType<UiTestRecorder>();
    auto* play = engine.FindObjectOfType<Button>();
    ASSERT_TRUE(rec && play);
    EXPECT_EQ(play->onClick.persistentCount(), 2);

    EXPECT_TRUE(play->Click());
    // Bound calls run in the order they are listed in the file.
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"level 3", "ping"}));
}

TEST_F(UiButtonTest, RemoveAllListenersKeepsTheBoundCalls) {
    std::string err;
    ASSERT_TRUE(engine.LoadSceneFromText(kMenuScene, "test.json", &err)) << err;
    auto* rec = engine.FindObjectOfType<UiTestRecorder>();
    auto* play = engine.FindObjectOfType<Button>();
    ASSERT_TRUE(rec && play);
    play->onClick.AddListener([rec] { rec->calls.push_back("run-time"); });

    play->Click();
    // Run-time listeners come after the bound calls, so the new entry is last.
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"level 3", "ping", "run-time"}));

    play->onClick.RemoveAllListeners();
    // Emptying the record leaves only what the second click adds.
    rec->calls.clear();
    play->Click();
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"level 3", "ping"}));
}

TEST_F(UiButtonTest, ListenersMayRemoveListenersWhileTheClickRuns) {
    Build();
    std::vector<std::string> log;
    // The ids are declared up front because the lambdas capture them by reference and read them
    // only when a click runs. By then both have been assigned, even though "dropper" is added
    // before later gets its value.
    int once = 0, later = 0;
    once = button->onClick.AddListener([&] {
        log.push_back("once");
        // The listener removes itself while its own call is still running, so the list has to cope
        // with losing the entry it is executing.
        button->onClick.RemoveListener(once);
    });
    button->onClick.AddListener([&] {
        log.push_back("dropper");
        // Runs on both clicks. On the second one the id has already been removed, and removing it
        // again must change nothing.
        button->onClick.RemoveListener(later);
    });
    later = button->onClick.AddListener([&] { log.push_back("later"); });
    button->onClick.AddListener([&] { log.push_back("last"); });

    button->Click();
    button->Click();
    // "once" runs a single time; "later" is removed by an earlier listener before its turn.
    EXPECT_EQ(log, (std::vector<std::string>{"once", "dropper", "last", "dropper", "last"}));
    // The counting listener from Build sits first in the list and must run on both clicks despite
    // the removals behind it.
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace th
