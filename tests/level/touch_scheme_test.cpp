// The touch controls in the gameplay scene: every level's start hands the stored scheme, the
// "always show" choice and the tilt sensitivity to the vehicle package (a stored value outside
// 0 to 2 leaves the scheme alone); the driving panel's control switch cycles wheel, buttons,
// tilt, passing over tilt where the device has no accelerometer; the controls show and hide as
// the player's input says and feed the car's driving input (headless: presses are made by hand;
// the window tests press them through SDL).
#include <gtest/gtest.h>

#include <vector>

#include "app/App.h"
#include "core/GameManager.h"
#include "keys/SavedKeys.h"
#include "level/UIManager.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/store/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/DriveInput.h"
#include "platform/vehicle/MobileController.h"

namespace th {
namespace {

// Class settings such as the scheme are static and outlive an engine, so they are reset both
// before and after each test; each test gets an engine and a GameManager of its own.
class TouchSchemeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterAllTypes(); }
    void SetUp() override {
        Prefs::Install(nullptr);
        CarController::ResetClassSettings();
        Device::SetHasAccelerometer(false);
        EngineConfig cfg;
        cfg.buildList = {{"Splash", "scenes/splash.json"},
                         {"MainMenu", "scenes/menu.json"},
                         {"New Scene", "scenes/gameplay.json"}};
        engine_ = std::make_unique<Engine>(cfg);
        // Made by hand, since the tests go straight to the gameplay scene. StartLevel keeps using
        // this pointer across loads, so the object has to outlive the scene that is replaced.
        gm_ = engine_->CreateObject("GameManager")->AddComponent<GameManager>();
    }
    void TearDown() override {
        // The engine goes first, so that objects being destroyed cannot write to the shared
        // settings after their reset.
        engine_.reset();
        DriveInput::Reset();
        CarController::ResetClassSettings();
        Device::SetHasAccelerometer(false);
        Prefs::Install(nullptr);
    }
    // The ASSERTs here end just this helper, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE. Mode and level must be chosen before the load.
    void StartLevel(int mode) {
        gm_->ModeSelected = mode;
        gm_->LevelSelected = 0;
        ASSERT_TRUE(engine_->LoadScene("New Scene"));
        for (int k = 0; k < 3; ++k)
            engine_->Frame(1 / 60.0f);
        ASSERT_NE(UIManager::instance.get(), nullptr);
    }
    std::unique_ptr<Engine> engine_;
    GameManager* gm_ = nullptr;
};

TEST_F(TouchSchemeTest, EveryModeTakesTheStoredScheme) {
    for (int mode = 0; mode <= 6; ++mode) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        int stored = mode % 3;
        Prefs::Get().SetInt(key::Control, stored);
        Prefs::Get().SetInt(key::TouchControlsAlways, mode % 2);
        Prefs::Get().SetFloat(key::TiltSensitivity, 9.0f);
        // The live scheme starts different from the stored one, so a match shows that the level
        // start applied it: for mode 4, stored is 1 and the scheme starts at 2.
        CarController::controlType = (stored + 1) % 3;
        ASSERT_NO_FATAL_FAILURE(StartLevel(mode));
        EXPECT_EQ(CarController::controlType, stored);
        EXPECT_EQ(MobileController::alwaysShow, mode % 2 == 1);
        EXPECT_EQ(MobileController::tiltSensitivity, 3.0f) << "brought into range";
    }
    Prefs::Get().SetInt(key::Control, 5);
    CarController::controlType = 1;
    ASSERT_NO_FATAL_FAILURE(StartLevel(0));
    EXPECT_EQ(CarController::controlType, 1) << "a stored value outside 0 to 2 is ignored";
}

TEST_F(TouchSchemeTest, TheControlSwitchPassesOverTiltWithoutAnAccelerometer) {
    ASSERT_NO_FATAL_FAILURE(StartLevel(0));
    Prefs::Get().SetInt(key::Control, 1);
    struct Case {
        bool accelerometer;
        std::vector<int> schemes;
    };
    // The order is 2, 0, 1 and round again. Without an accelerometer 1, the tilt scheme, drops
    // out, and 2 and 0 alternate.
    for (const Case& c : {Case{true, {2, 0, 1, 2, 0, 1}}, Case{false, {2, 0, 2, 0, 2, 0}}}) {
        SCOPED_TRACE(c.accelerometer ? "with an accelerometer" : "without one");
        Device::SetHasAccelerometer(c.accelerometer);
        UIManager& ui = *UIManager::instance.get();
        ui.i = 0;
        std::vector<int> seen;
        for (size_t k = 0; k < c.schemes.size(); ++k) {
            ui.ControlChanger();
            seen.push_back(CarController::controlType);
        }
        EXPECT_EQ(seen, c.schemes);
        EXPECT_EQ(Prefs::Get().GetInt(key::Control, 0), 1) << "the stored choice stays";
    }
}

// Builds a press at the centre of the control. The rectangle is laid out for the same 1920 by 1080
// screen that the event reports, so the point falls inside it.
PointerEvent PressOn(const PointerHoldable& c) {
    Rect r = c.gameObject()->GetComponent<RectTransform>()->ScreenRect({1920, 1080});
    Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
    return {1, at, at, {}, {1920, 1080}};
}

TEST_F(TouchSchemeTest, TheControlsShowAsTheInputSaysAndFeedTheCar) {
    Prefs::Get().SetInt(key::Control, 0);
    ASSERT_NO_FATAL_FAILURE(StartLevel(0));
    // Waits for the start panel to give way to driving, with a bound of 360 frames, or 6 s, so
    // that a level that never runs fails at the next check instead of hanging.
    for (int k = 0; k < 360 && !UIManager::instance->LevelRunning(); ++k)
        engine_->Frame(1 / 60.0f);
    ASSERT_TRUE(UIManager::instance->LevelRunning());
    auto* mc = engine_->FindObjectOfType<MobileController>();
    ASSERT_NE(mc, nullptr);
    auto frame = [this] { engine_->Frame(1 / 60.0f); };
    auto shows = [](const Handle<PointerHoldable>& h) { return h->gameObject()->activeSelf(); };

    frame();
    EXPECT_FALSE(mc->shown) << "a desktop shows none until a press";
    MobileController::touchScreen = true;
    frame();
    EXPECT_TRUE(mc->shown) << "a touch screen shows them";
    EXPECT_TRUE(shows(mc->steerLeft) && shows(mc->throttle) && !shows(mc->wheel));
    MobileController::NoteKeysOrPad();
    frame();
    EXPECT_FALSE(mc->shown) << "keyboard driving hides them";
    EXPECT_FALSE(shows(mc->throttle));
    // Both events come before the frame, so when it runs nothing is held any more; the press must
    // have been remembered.
    mc->drivingArea->OnPointerDown(PressOn(*mc->drivingArea));
    mc->drivingArea->OnPointerUp({});
    frame();
    EXPECT_TRUE(mc->shown) << "a tap on the road, down and up in one frame, brings them back";

    // pedal is compared exactly and steerSign by sign alone, so the amount of steering is left
    // open.
    struct Case {
        const char* name;
        bool throttle, brake, left, right, handbrake;
        float pedal, steerSign;
    };
    const Case cases[] = {
        {"throttle", true, false, false, false, false, 1, 0},
        {"the brake wins over the throttle", true, true, false, false, false, -1, 0},
        {"steer right with the throttle", true, false, false, true, false, 1, 1},
        {"both steering buttons cancel", false, false, true, true, false, 0, 0},
        {"handbrake and steer left", false, false, true, false, true, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::pair<const Handle<PointerHoldable>*, bool> held[] = {
            {&mc->throttle, c.throttle},
            {&mc->brake, c.brake},
            {&mc->steerLeft, c.left},
            {&mc->steerRight, c.right},
            {&mc->handbrake, c.handbrake}};
        // Each of the five controls is either pressed or released for the row, so nothing held by
        // the row before leaks into this one. The last row leaves the handbrake and left steering
        // held, which the checks after the loop need.
        for (auto [h, on] : held)
            if (on)
                (*h)->OnPointerDown(PressOn(**h));
            else
                (*h)->Release();
        frame();
        EXPECT_EQ(DriveInput::throttle(), c.pedal);
        EXPECT_EQ(DriveInput::handbrake(), c.handbrake);
        float steer = DriveInput::steer();
        EXPECT_EQ(steer > 0 ? 1 : steer < 0 ? -1 : 0, c.steerSign);
    }

    CarController::controlType = 2;
    frame();
    EXPECT_TRUE(shows(mc->wheel) && !shows(mc->steerLeft) && !shows(mc->steerRight));
    EXPECT_FALSE(mc->steerLeft->isHeld) << "a control that goes lets go";
    MobileController::alwaysShow = true;
    // A note of key driving is what hid the controls earlier; here it must lose to alwaysShow.
    MobileController::NoteKeysOrPad();
    frame();
    EXPECT_TRUE(mc->shown) << "always show";

    // The handbrake is still held from the last row, so its release can be put down to the pause.
    UIManager::instance->btnPause();
    frame();
    EXPECT_FALSE(mc->handbrake->isHeld) << "a pause lets go of everything";
    EXPECT_EQ(DriveInput::throttle(), 0);
    EXPECT_FALSE(DriveInput::handbrake());
}

}  // namespace
}  // namespace th
