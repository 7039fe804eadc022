// Keys through real SDL events: driving axes, the pause request, the console and the overlay
// keys, and the console handing typed lines to the app between frames.
#include <string>
#include <vector>

#include "RenderFixture.h"

namespace th {
namespace {

using rendertest::RenderTest;

struct AxisCase {
    const char* name;
    std::vector<Key> held;
    float horizontal, vertical, handbrake;
};

TEST_F(RenderTest, HeldKeysDriveTheAxes) {
    ASSERT_NO_FATAL_FAILURE(Load(R"({"objects": []})"));
    // The hook the app passes the axes on with sees this frame's keys.
    float hooked = -5;
    module->onInput = [&] { hooked = Input::Axis("Vertical"); };
    const AxisCase cases[] = {
        {"nothing", {}, 0, 0, 0},
        {"W", {Key::W}, 0, 1, 0},
        {"down arrow", {Key::Down}, 0, -1, 0},
        {"A and up arrow", {Key::A, Key::Up}, -1, 1, 0},
        {"right arrow and D count once", {Key::Right, Key::D}, 1, 0, 0},
        {"left and right cancel", {Key::Left, Key::Right}, 0, 0, 0},
        {"space", {Key::Space}, 0, 0, 1},
    };
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (Key k : c.held)
            events->Key(k, true);
        Frames(1);
        EXPECT_EQ(Input::Axis("Horizontal"), c.horizontal);
        EXPECT_EQ(Input::Axis("Vertical"), c.vertical);
        EXPECT_EQ(Input::Axis("Handbrake"), c.handbrake);
        EXPECT_EQ(hooked, c.vertical);
        for (Key k : c.held)
            events->Key(k, false);
        Frames(1);
        EXPECT_EQ(Input::Axis("Horizontal"), 0);
        EXPECT_EQ(Input::Axis("Vertical"), 0);
    }
}

TEST_F(RenderTest, KeyDownAndPauseLastOneFrame) {
    ASSERT_NO_FATAL_FAILURE(Load(R"({"objects": []})"));
    events->Key(Key::Escape, true);
    Frames(1);
    EXPECT_TRUE(Input::pauseRequested());
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    Frames(1);  // still held
    EXPECT_FALSE(Input::pauseRequested());
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    events->Key(Key::Escape, false);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    EXPECT_FALSE(Input::GetKey(Key::Escape));
}

TEST_F(RenderTest, FocusLossReleasesHeldKeys) {
    ASSERT_NO_FATAL_FAILURE(Load(R"({"objects": []})"));
    events->Key(Key::W, true);
    Frames(1);
    ASSERT_EQ(Input::Axis("Vertical"), 1);
    events->Focus(false);
    Frames(1);
    EXPECT_EQ(Input::Axis("Vertical"), 0);
    EXPECT_TRUE(Input::pauseRequested());
}

TEST_F(RenderTest, ConsoleTakesTypingAndHandsLinesOverBetweenFrames) {
    ASSERT_NO_FATAL_FAILURE(Load(R"({"objects": []})"));
    std::vector<std::string> ran;
    module->SetConsoleHandler([&](const std::string& l) { ran.push_back(l); });
    events->Key(Key::Backquote, true);
    events->Text("`");  // what SDL also sends for the key; the console must not type it
    Frames(1);
    events->Key(Key::Backquote, false);
    Frames(1);
    ASSERT_TRUE(module->console().isOpen());

    events->Text("get Time.frameCount");
    events->Key(Key::W, true);  // typed into the console, not driving
    Frames(1);
    EXPECT_EQ(Input::Axis("Vertical"), 0);
    events->Key(Key::W, false);
    events->Key(Key::Return, true);
    Frames(1);
    events->Key(Key::Return, false);
    Frames(1);
    EXPECT_TRUE(ran.empty()) << "lines run only when the app dispatches them";
    module->DispatchConsoleLines();
    EXPECT_EQ(ran, std::vector<std::string>{"get Time.frameCount"});

    // Escape closes the console without asking for a pause.
    events->Key(Key::Escape, true);
    Frames(1);
    EXPECT_FALSE(module->console().isOpen());
    EXPECT_FALSE(Input::pauseRequested());
}

TEST_F(RenderTest, FunctionKeysToggleOverlayAndFullscreen) {
    ASSERT_NO_FATAL_FAILURE(Load(R"({"objects": []})"));
    EXPECT_FALSE(module->overlay().visible);
    events->Key(Key::F3, true);
    events->Key(Key::F3, false);
    Frames(1);
    EXPECT_TRUE(module->overlay().visible);
    // The overlay draws the stage times of the frames it watches.
    Frames(2);
    EXPECT_GE(module->frameTimes().frameMs, 0);
    EXPECT_GE(module->frameTimes().drawMs, 0);
    EXPECT_GE(module->frameTimes().simulationMs, 0);
    // Simulation and physics come from the frame loop (the physics figure is never "-")...
    EXPECT_GE(module->frameTimes().physicsMs, 0);
    EXPECT_LE(module->frameTimes().physicsMs, module->frameTimes().simulationMs);
    // ...unless the app reports its own.
    module->ReportTimes({-1, 1.5f, 0.5f, -1});
    Frames(1);
    EXPECT_EQ(module->frameTimes().simulationMs, 1.5f);
    EXPECT_EQ(module->frameTimes().physicsMs, 0.5f);

    bool was = window->fullscreen();
    events->Key(Key::F11, true);
    events->Key(Key::F11, false);
    Frames(1);
    EXPECT_NE(window->fullscreen(), was);
    window->SetFullscreen(was);
}

}  // namespace
}  // namespace th
