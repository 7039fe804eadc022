// Rebinding the driving keys and pad buttons: conflicts and the game's own keys are refused with
// a message and change nothing, a rebound key drives and the old one no longer does, and the
// bindings survive their text form (what the saved game keeps) while broken text is refused.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/DriveBindings.h"
#include "platform/render/Input.h"

namespace th {
namespace {

// Tests driving bindings at two levels: DriveBindings as a plain value that can be edited,
// formatted and parsed, and Input, which turns raw key, button and trigger states into named axes.
// Refusals come back as false plus an exact message, so the tests compare the text as well as the
// result. Input is reached through static calls and its state outlives a test, so the fixture
// resets it both before and after each one. Bindings reach the axes only once Input::SetBindings
// is called.
class DriveBindingsTest : public ::testing::Test {
protected:
    DriveBindingsTest() { Input::Reset(); }
    ~DriveBindingsTest() override { Input::Reset(); }
};

TEST_F(DriveBindingsTest, ConflictsAndTheGamesOwnKeysAreRefused) {
    struct Case {
        const char* name;
        DriveAction action;
        int slot;
        Key key;
        const char* why;  // null: bound
    };
    // A key may be put again into the slot that holds it (S into Brake slot 0), but not into the
    // action's other slot: W sits in Throttle slot 0, so slot 1 refuses it. Slots are 0 and 1,
    // which makes 2 the first invalid one.
    const Case cases[] = {
        {"a free key", DriveAction::Throttle, 0, Key::I, nullptr},
        {"the key it already has", DriveAction::Brake, 0, Key::S, nullptr},
        {"another action's key", DriveAction::Throttle, 0, Key::S, "S is already bound to Brake"},
        {"another action's second key", DriveAction::SteerLeft, 1, Key::Up,
         "Up is already bound to Throttle"},
        {"its own other slot", DriveAction::Throttle, 1, Key::W, "W is already bound to Throttle"},
        {"Escape", DriveAction::Handbrake, 1, Key::Escape,
         "Escape is kept for the game: it pauses"},
        {"F11", DriveAction::Handbrake, 1, Key::F11,
         "F11 is kept for the game: it switches fullscreen"},
        {"no key", DriveAction::Handbrake, 1, Key::Unknown, "That key cannot be bound"},
        {"no such slot", DriveAction::Handbrake, 2, Key::J, "That key cannot be bound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from the defaults in each row keeps a successful bind from causing a conflict
        // in a later row.
        DriveBindings b = DriveBindings::Defaults();
        std::string why;
        bool ok = b.BindKey(c.action, c.slot, c.key, &why);
        EXPECT_EQ(ok, c.why == nullptr) << why;
        if (c.why) {
            EXPECT_EQ(why, c.why);
            EXPECT_EQ(b, DriveBindings::Defaults()) << "a refusal changes nothing";
        } else {
            EXPECT_EQ(b.key(c.action, c.slot), c.key);
        }
    }
    // Pad buttons take no slot, as an action has just one. The same object goes through all three
    // calls, so the last also shows that binding still works after two refusals.
    DriveBindings b = DriveBindings::Defaults();
    std::string why;
    EXPECT_FALSE(b.BindButton(DriveAction::Throttle, GamepadButton::South, &why));
    EXPECT_EQ(why, "A is already bound to Handbrake");
    EXPECT_FALSE(b.BindButton(DriveAction::Throttle, GamepadButton::Start, &why));
    EXPECT_EQ(why, "Start is kept for the game: it pauses");
    EXPECT_TRUE(b.BindButton(DriveAction::Throttle, GamepadButton::North, &why));
    EXPECT_EQ(b.button(DriveAction::Throttle), GamepadButton::North);
}

TEST_F(DriveBindingsTest, AReboundKeyDrivesAndTheOldOneNoLonger) {
    DriveBindings b = DriveBindings::Defaults();
    std::string why;
    ASSERT_TRUE(b.BindKey(DriveAction::Throttle, 0, Key::I, &why)) << why;
    ASSERT_TRUE(b.BindKey(DriveAction::SteerLeft, 0, Key::J, &why)) << why;
    ASSERT_TRUE(b.BindButton(DriveAction::Handbrake, GamepadButton::West, &why)) << why;
    Input::SetBindings(b);

    // These old inputs stay held to the end of the test, so the later axis values also show that
    // they add nothing beside the new ones.
    Input::SetKey(Key::W, true);
    Input::SetKey(Key::A, true);
    Input::SetButton(GamepadButton::South, true);
    EXPECT_EQ(Input::Axis("Vertical"), 0) << "W no longer drives";
    EXPECT_EQ(Input::Axis("Horizontal"), 0);
    EXPECT_EQ(Input::Axis("Handbrake"), 0);

    Input::SetKey(Key::I, true);
    Input::SetKey(Key::J, true);
    Input::SetButton(GamepadButton::West, true);
    EXPECT_EQ(Input::Axis("Vertical"), 1);
    EXPECT_EQ(Input::Axis("Horizontal"), -1);
    EXPECT_EQ(Input::Axis("Handbrake"), 1);
    Input::SetKey(Key::I, false);
    Input::SetKey(Key::Up, true);
    EXPECT_EQ(Input::Axis("Vertical"), 1) << "the second key stays bound";
}

// The trigger alone gives 1 and the shoulder button, bound to Brake, gives -1. Adding them would
// give 0, so -1 shows that the button overrides the trigger. Once it is released, the trigger
// counts again without being set anew.
TEST_F(DriveBindingsTest, ThePadsBoundButtonsBeatItsSticks) {
    Input::SetAxis(GamepadAxis::RightTrigger, 1);
    Input::SetButton(GamepadButton::LeftShoulder, true);
    EXPECT_EQ(Input::Axis("Vertical"), -1);
    Input::SetButton(GamepadButton::LeftShoulder, false);
    EXPECT_EQ(Input::Axis("Vertical"), 1);
}

TEST_F(DriveBindingsTest, TextRoundTripsAndBrokenTextIsRefused) {
    DriveBindings b = DriveBindings::Defaults();
    // Each entry is name=first key|second key|button, and an empty field means unbound, as in
    // Handbrake's second key.
    EXPECT_EQ(b.Format(),
              "Throttle=W|Up|RB;Brake=S|Down|LB;Steer Left=A|Left|D-pad left;"
              "Steer Right=D|Right|D-pad right;Handbrake=Space||A");
    std::string why;
    ASSERT_TRUE(b.BindKey(DriveAction::Handbrake, 1, Key::LeftShift, &why));
    ASSERT_TRUE(b.BindButton(DriveAction::Brake, GamepadButton::East, &why));
    DriveBindings back;
    ASSERT_TRUE(DriveBindings::Parse(b.Format(), &back, &why)) << why;
    EXPECT_EQ(back, b);

    struct Case {
        const char* text;
        const char* why;
    };
    // Completes the Throttle and Brake entries used at the end, so that the duplicate W is the
    // only thing wrong with that text.
    const std::string rest = ";Steer Left=A|Left|;Steer Right=D|Right|;Handbrake=Space||A";
    // An unknown name is reported ahead of missing actions: "Boost=W||" lacks Throttle too, yet
    // the message is about Boost.
    const Case cases[] = {
        {"", "Throttle is missing"},
        {"Throttle=W|Up|RB", "Brake is missing"},
        {"Boost=W||", "no driving action named 'Boost'"},
        {"Throttle=W|Up", "Throttle: expected key|key|button"},
        {"Throttle=Nope||", "Throttle: no key named 'Nope'"},
        {"Throttle=W||Z", "Throttle: no pad button named 'Z'"},
        {"Throttle=W||;Throttle=S||", "Throttle is given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // b differs from the defaults by now, so this catches a failed parse that resets its
        // output as well as one that leaves it half filled.
        DriveBindings out = b;
        EXPECT_FALSE(DriveBindings::Parse(c.text, &out, &why));
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(out, b) << "a refusal leaves the bindings alone";
    }
    EXPECT_FALSE(DriveBindings::Parse("Throttle=W||;Brake=W||" + rest, &back, &why));
    EXPECT_EQ(why, "W is already bound to Throttle");
}

}  // namespace
}  // namespace th
