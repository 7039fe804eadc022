// The input state the vehicle layer reads: axes from keys and the gamepad (keys first, stick
// dead zone, triggers), per-frame edges, the pause request, release on focus loss.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Log.h"
#include "platform/render/Input.h"

namespace th {
namespace {

// Raw key, axis and button values are fed straight into Input, and the tests read back the driving
// axes, key edges and pause request. That state is shared by the whole process, so the fixture
// clears it before and after each test. Setters take effect at once, while edges and pause
// requests last until NewFrame, so where a test calls NewFrame decides what it may expect.
class RenderInputTest : public ::testing::Test {
protected:
    RenderInputTest() { Input::Reset(); }
    ~RenderInputTest() override { Input::Reset(); }
};

// The pad values are raw input and the last three fields are the axes expected from them. Rows
// fill the fields by position, so a new field must be added to each row in the same place.
struct PadCase {
    const char* name;
    std::vector<Key> keys;
    float leftX, leftY, leftTrigger, rightTrigger;
    bool south;
    float horizontal, vertical, handbrake;
};

TEST_F(RenderInputTest, AxesCombineKeysAndGamepad) {
    // Stick up is negative in the raw value, so -0.7 must read as 0.7 forward. Values beyond the
    // dead zone aren't rescaled: -0.6 stays -0.6. Sources replace each other instead of adding up:
    // left trigger 0.9 with the stick at 0.7 forward gives -0.9, not -0.2.
    const PadCase cases[] = {
        {"stick steers", {}, -0.6f, 0, 0, 0, false, -0.6f, 0, 0},
        {"inside the dead zone", {}, 0.1f, -0.1f, 0.05f, 0, false, 0, 0, 0},
        {"right trigger drives", {}, 0, 0, 0, 0.8f, false, 0, 0.8f, 0},
        {"left trigger reverses", {}, 0, 0, 0.5f, 0, false, 0, -0.5f, 0},
        {"stick pushed up drives without triggers", {}, 0, -0.7f, 0, 0, false, 0, 0.7f, 0},
        {"triggers beat the stick", {}, 0, -0.7f, 0.9f, 0, false, 0, -0.9f, 0},
        {"keys beat the pad", {Key::D, Key::S}, -1, -1, 0, 1, false, 1, -1, 0},
        {"pad button brakes", {}, 0, 0, 0, 0, true, 0, 0, 1},
    };
    for (const PadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, D and S from the keys row would still be held in the pad button row and
        // spoil its zero axes.
        Input::Reset();
        Input::SetGamepadConnected(true);
        for (Key k : c.keys)
            Input::SetKey(k, true);
        Input::SetAxis(GamepadAxis::LeftX, c.leftX);
        Input::SetAxis(GamepadAxis::LeftY, c.leftY);
        Input::SetAxis(GamepadAxis::LeftTrigger, c.leftTrigger);
        Input::SetAxis(GamepadAxis::RightTrigger, c.rightTrigger);
        Input::SetButton(GamepadButton::South, c.south);
        EXPECT_FLOAT_EQ(Input::Axis("Horizontal"), c.horizontal);
        EXPECT_FLOAT_EQ(Input::Axis("Vertical"), c.vertical);
        EXPECT_FLOAT_EQ(Input::Axis("Handbrake"), c.handbrake);
    }
}

TEST_F(RenderInputTest, EdgesBelongToTheFrameTheyHappenIn) {
    Input::SetKey(Key::Space, true);
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    Input::SetKey(Key::Space, true);  // key repeat: no new edge, still down
    Input::NewFrame();
    EXPECT_TRUE(Input::GetKey(Key::Space));
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    Input::SetKey(Key::Space, false);
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    Input::NewFrame();
    EXPECT_FALSE(Input::GetKeyUp(Key::Space));
}

TEST_F(RenderInputTest, PauseComesFromEscapeStartAndFocusLossForOneFrame) {
    Input::SetKey(Key::Escape, true);
    EXPECT_TRUE(Input::pauseRequested());
    // Escape is still held here, so the request must come from the press and not from the held
    // state.
    Input::NewFrame();
    EXPECT_FALSE(Input::pauseRequested());
    Input::SetButton(GamepadButton::Start, true);
    EXPECT_TRUE(Input::pauseRequested());
    Input::NewFrame();
    Input::SetKey(Key::W, true);
    Input::SetAxis(GamepadAxis::LeftX, 1);
    Input::ReleaseAll();  // what focus loss does, with RequestPause
    EXPECT_FALSE(Input::GetKey(Key::W));
    // A forced release still reports an up edge, so code waiting for the key to come up isn't left
    // hanging.
    EXPECT_TRUE(Input::GetKeyUp(Key::W));
    EXPECT_EQ(Input::Axis("Horizontal"), 0);
}

TEST_F(RenderInputTest, OutOfRangeValuesAndUnknownAxes) {
    Input::SetAxis(GamepadAxis::RightTrigger, 3);
    EXPECT_EQ(Input::GetAxis(GamepadAxis::RightTrigger), 1);
    Input::SetAxis(GamepadAxis::LeftTrigger, -1);  // triggers never go below 0
    EXPECT_EQ(Input::GetAxis(GamepadAxis::LeftTrigger), 0);
    // NaN compares false with everything, so a plain range check could let it through into the
    // steering.
    Input::SetAxis(GamepadAxis::LeftX, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Input::Axis("Horizontal"), 0);
    Input::SetKey(Key::Unknown, true);
    EXPECT_FALSE(Input::GetKey(Key::Unknown));

    // Capture starts before the first lookup because the warning is expected once for the name,
    // however often it is asked for. Counting only lines that mention the name ignores unrelated
    // log output.
    LogCapture log;
    EXPECT_EQ(Input::Axis("Throttle"), 0);
    EXPECT_EQ(Input::Axis("Throttle"), 0);
    int mentions = 0;
    for (const auto& l : log.lines())
        mentions += l.find("Throttle") != std::string::npos;
    EXPECT_EQ(mentions, 1);
}

}  // namespace
}  // namespace th
