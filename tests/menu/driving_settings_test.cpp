// The settings' driving options: the tilt note follows the device's accelerometer, "always show"
// and the tilt sensitivity are stored, and the driving keys dialog rebinds a key or a pad button
// (stored and in force at once), refuses a key another action has with a message, cancels on
// Escape and resets to the defaults; the "Show Me" switch is stored.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "keys/SavedKeys.h"
#include "menu/ControlSettings.h"
#include "platform/device/Device.h"
#include "platform/render/Input.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Text.h"

namespace th {
namespace {

using menutest::MenuSceneTest;

const std::string kSettings = "Menu Canvas/Panels/Settings/";
const std::string kDialog = kSettings + "Keys Dialog/Box/";

class DrivingSettingsTest : public MenuSceneTest {
protected:
    DrivingSettingsTest() { Input::Reset(); }
    ~DrivingSettingsTest() override {
        Input::Reset();
        Device::SetHasAccelerometer(false);
    }
    void OpenSettings() {
        OpenMenu();
        menu->EnableRefrence(2);
        Frames(1);
        settings = engine.FindObjectOfType<ControlSettings>();
        ASSERT_NE(settings, nullptr);
    }
    // A key pressed down and let go over two frames, as the window reports it.
    void Press(Key k) {
        Input::NewFrame();
        Input::SetKey(k, true);
        Frames(1);
        Input::NewFrame();
        Input::SetKey(k, false);
        Frames(1);
    }
    std::string Cell(const std::string& action, const std::string& column) {
        return At(kDialog + action + "/" + column + "/Label").GetComponent<Text>()->text;
    }
    std::string Message() { return At(kDialog + "Message").GetComponent<Text>()->text; }
    ControlSettings* settings = nullptr;
};

TEST_F(DrivingSettingsTest, TheTiltNoteAlwaysShowAndSensitivity) {
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    EXPECT_TRUE(At(kSettings + "Tilt Note").activeSelf()) << "no accelerometer here";
    Device::SetHasAccelerometer(true);
    menu->EnableRefrence(0);
    menu->EnableRefrence(2);
    EXPECT_FALSE(At(kSettings + "Tilt Note").activeSelf());

    EXPECT_FALSE(At(kSettings + "Always Show Switch/On").activeSelf());
    ASSERT_TRUE(Click(kSettings + "Always Show Switch"));
    EXPECT_TRUE(At(kSettings + "Always Show Switch/On").activeSelf());
    EXPECT_EQ(Prefs::Get().GetInt(key::TouchControlsAlways, 0), 1);
    ASSERT_TRUE(Click(kSettings + "Always Show Switch"));
    EXPECT_EQ(Prefs::Get().GetInt(key::TouchControlsAlways, 1), 0);

    auto* slider = At(kSettings + "Tilt Sensitivity").GetComponent<Slider>();
    EXPECT_NEAR(slider->value, (1 - 0.25f) / 2.75f, 1e-3f) << "starts at 1";
    slider->SetValue(1);
    EXPECT_FLOAT_EQ(Prefs::Get().GetFloat(key::TiltSensitivity, 0), 3);
    slider->SetValue(0);
    EXPECT_FLOAT_EQ(Prefs::Get().GetFloat(key::TiltSensitivity, 0), 0.25f);
}

// The "Show Me" switch: on by default, a click turns the failed panel's offer off (stored under
// "ShowMe"), another turns it back on.
TEST_F(DrivingSettingsTest, TheShowMeSwitchTurnsTheOfferOffAndOn) {
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    const std::string sw = kSettings + "Show Me Switch";
    EXPECT_TRUE(At(sw + "/On").activeSelf());
    ASSERT_TRUE(Click(sw));
    EXPECT_FALSE(At(sw + "/On").activeSelf());
    EXPECT_EQ(Prefs::Get().GetInt(key::ShowMeOffered, 1), 0);
    ASSERT_TRUE(Click(sw));
    EXPECT_TRUE(At(sw + "/On").activeSelf());
    EXPECT_EQ(Prefs::Get().GetInt(key::ShowMeOffered, 0), 1);
}

TEST_F(DrivingSettingsTest, RebindsRefusesConflictsCancelsAndResets) {
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    ASSERT_TRUE(Click(kSettings + "Keys Button"));
    EXPECT_TRUE(At(kSettings + "Keys Dialog").activeSelf());
    EXPECT_EQ(Cell("Throttle", "Key"), "W");
    EXPECT_EQ(Cell("Handbrake", "Second Key"), "-");

    ASSERT_TRUE(Click(kDialog + "Throttle/Key"));
    EXPECT_EQ(Cell("Throttle", "Key"), ControlSettings::kWaiting);
    EXPECT_EQ(Message(), "Press a key for Throttle (Escape cancels)");
    Press(Key::I);
    EXPECT_EQ(Cell("Throttle", "Key"), "I");
    EXPECT_EQ(Input::bindings().key(DriveAction::Throttle, 0), Key::I) << "in force at once";
    EXPECT_EQ(Prefs::Get().GetString(key::DriveBindings).substr(0, 20), "Throttle=I|Up|RB;Bra");

    const std::string stored = Prefs::Get().GetString(key::DriveBindings);
    ASSERT_TRUE(Click(kDialog + "Brake/Key"));
    Press(Key::D);
    EXPECT_EQ(Message(), "D is already bound to Steer Right");
    EXPECT_EQ(Cell("Brake", "Key"), "S");
    EXPECT_EQ(Prefs::Get().GetString(key::DriveBindings), stored) << "a refusal stores nothing";

    ASSERT_TRUE(Click(kDialog + "Brake/Key"));
    Press(Key::Escape);
    EXPECT_EQ(Message(), "Nothing changed");
    EXPECT_EQ(Cell("Brake", "Key"), "S");
    EXPECT_EQ(settings->capturing(), -1);

    ASSERT_TRUE(Click(kDialog + "Handbrake/Pad"));
    Press(Key::J);
    EXPECT_EQ(settings->capturing(), 14) << "a key does not answer for a pad button";
    Input::NewFrame();
    Input::SetButton(GamepadButton::North, true);
    Frames(1);
    EXPECT_EQ(Cell("Handbrake", "Pad"), "Y");
    EXPECT_EQ(Input::bindings().button(DriveAction::Handbrake), GamepadButton::North);

    ASSERT_TRUE(Click(kDialog + "Reset"));
    EXPECT_EQ(Input::bindings(), DriveBindings::Defaults());
    EXPECT_EQ(Cell("Throttle", "Key"), "W");
    EXPECT_EQ(Prefs::Get().GetString(key::DriveBindings), DriveBindings::Defaults().Format());
    ASSERT_TRUE(Click(kDialog + "Close"));
    EXPECT_FALSE(At(kSettings + "Keys Dialog").activeSelf());
}

}  // namespace
}  // namespace th
