// The touch-control scheme across the gameplay scene's modes: every level's start hands the
// stored scheme, the "always show" choice and the tilt sensitivity to the vehicle package (a
// stored value outside 0 to 2 leaves the scheme alone), and the driving panel's control switch
// cycles wheel, buttons, tilt, passing over tilt where the device has no accelerometer.
#include <gtest/gtest.h>

#include <vector>

#include "app/App.h"
#include "core/GameManager.h"
#include "keys/SavedKeys.h"
#include "level/UIManager.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/store/Prefs.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/MobileController.h"

namespace th {
namespace {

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
        gm_ = engine_->CreateObject("GameManager")->AddComponent<GameManager>();
    }
    void TearDown() override {
        engine_.reset();
        CarController::ResetClassSettings();
        Device::SetHasAccelerometer(false);
        Prefs::Install(nullptr);
    }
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

}  // namespace
}  // namespace th
