// Pointer commands of the console, run in-process against a small scene.
#include <gtest/gtest.h>

#include "app/Commands.h"
#include "app/Console.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiTypes.h"
#include "support/TestComponents.h"

namespace th {
namespace {

// Runs console commands directly against an engine in the same process, with output lines
// collected in `out`.
class ConsoleClickTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both registrations precede the load, which names Recorder and Button as text.
        test::RegisterTestTypes();
        RegisterUiTypes();
        std::string err;
        ASSERT_TRUE(engine.LoadSceneFromText(R"({"objects": [
          {"name": "Counter", "components": [{"type": "Recorder"}]},
          {"name": "Canvas", "children": [
            {"name": "Go", "components": [{"type": "Button", "onClick": [{"call": "Recorder.Add", "arg": 2}]}]},
            {"name": "Off", "components": [{"type": "Button", "interactable": false, "onClick": [{"call": "Recorder.Bump"}]}]},
            {"name": "Hidden", "active": false, "components": [{"type": "Button", "onClick": [{"call": "Recorder.Bump"}]}]}
          ]}]})",
                                             "click.json", &err))
            << err;
        AddAppCommands(console, engine);
    }
    // The 1 is the script line number, which is where the "error: 1:" prefix in the expected
    // messages comes from.
    Console::Status Run(const std::string& line) { return console.Execute(line, 1); }
    int Count() { return engine.FindObjectOfType<test::Recorder>()->count; }

    // Member order matters: the console refers to the engine and its callback writes to `out`, so
    // both are declared before it and destroyed after it.
    Engine engine;
    std::vector<std::string> out;
    Console console{engine, [this](const std::string& l) { out.push_back(l); }};
};

// A click on a disabled or inactive button is still Ok as a command, since the path led to a
// button. The count of 2 comes from Go's argument, and neither it nor the selection may change
// afterwards.
TEST_F(ConsoleClickTest, ClickPressesOnlyLiveInteractableButtons) {
    EXPECT_EQ(Run("click Canvas/Go"), Console::Status::Ok);
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(EventSystem::Selection(), engine.FindPath("Canvas/Go"));  // selected as pressed
    EXPECT_EQ(Run("click Canvas/Off"), Console::Status::Ok);
    EXPECT_EQ(Run("click Canvas/Hidden"), Console::Status::Ok);
    EXPECT_EQ(Count(), 2);  // neither did anything
    EXPECT_EQ(EventSystem::Selection(), engine.FindPath("Canvas/Go"));
}

// Selecting, unlike clicking, works on a button that is not interactable. A path that leads
// nowhere and an object without a Button give different errors.
TEST_F(ConsoleClickTest, SelectAndBadPaths) {
    EXPECT_EQ(Run("select Canvas/Off"), Console::Status::Ok);
    EXPECT_EQ(EventSystem::Selection(), engine.FindPath("Canvas/Off"));
    EXPECT_EQ(Run("click Canvas/Nope"), Console::Status::Error);
    EXPECT_EQ(out.back(), "error: 1: no object at 'Canvas/Nope'");
    EXPECT_EQ(Run("click Counter"), Console::Status::Error);
    EXPECT_EQ(out.back(), "error: 1: 'Counter' has no Button");
}

}  // namespace
}  // namespace th
