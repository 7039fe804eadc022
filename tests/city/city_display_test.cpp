// The driving panel's controls (indicators, air conditioning, control type, dimming, sliding
// group) and the city display's alert pop-up.
#include "city/CityFixture.h"
#include "core/PlayerData.h"
#include "platform/anim/Animator.h"
#include "platform/device/Device.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace th {
namespace {

using test::CityTest;

// Checks the driving panel by pressing UIManager's handlers directly and then reading back car
// state, colours, stored settings and animator states. Each test calls Load() before it touches
// ui(), car() or Obj(), and the tests with a delay then run the clock on with Seconds(). The two
// accessors look their target up on every call, so a test that loads again for each row doesn't
// hold on to an object from an earlier load.
class CityDisplayTest : public CityTest {
protected:
    UIManager& ui() { return *UIManager::instance.get(); }
    Color ControlMark(int b) {
        return Obj("Canvas/Control" + std::to_string(b) + "/Mark")->GetComponent<Image>()->color;
    }
};

TEST_F(CityDisplayTest, PressingTheLitIndicatorSwitchesItOffForGood) {
    Load();
    car().indicatorsOn = CarController::IndicatorLeft;
    ui().LeftIndicatorButton();
    EXPECT_EQ(car().indicatorsOn, CarController::IndicatorsOff);
    // Half a second is well past the 0.2 s delay, so a routine wrongly started by the press would
    // have lit a side by now.
    Seconds(0.5f);
    EXPECT_EQ(car().indicatorsOn, CarController::IndicatorsOff);
}

TEST_F(CityDisplayTest, AnotherStateGoesOffAtOnceAndToTheNewSide0p2sLater) {
    struct Row {
        bool leftButton;
        int before;
    };
    // The side already lit is left out for both buttons, since pressing it only switches off.
    // Hazards (IndicatorsAll) count as another state, so the left button ends on left alone.
    for (Row r : {Row{true, CarController::IndicatorRight}, Row{true, CarController::IndicatorsOff},
                  Row{true, CarController::IndicatorsAll}, Row{false, CarController::IndicatorLeft},
                  Row{false, CarController::IndicatorsOff}}) {
        Load();
        car().indicatorsOn = r.before;
        r.leftButton ? ui().LeftIndicatorButton() : ui().RightIndicatorButton();
        EXPECT_EQ(car().indicatorsOn, CarController::IndicatorsOff);
        Seconds(0.15f);
        EXPECT_EQ(car().indicatorsOn, CarController::IndicatorsOff);
        // 0.15 + 0.1 = 0.25 s, just past the delay.
        Seconds(0.1f);
        EXPECT_EQ(car().indicatorsOn,
                  r.leftButton ? CarController::IndicatorLeft : CarController::IndicatorRight);
        // The delay counter must be back at 0, because the next press counts on from whatever it
        // holds.
        EXPECT_FLOAT_EQ(ui().time, 0);
    }
}

TEST_F(CityDisplayTest, TwoPressesWithin0p2sShareOneDelayAndTheLastToFinishDecides) {
    Load();
    ui().LeftIndicatorButton();
    Seconds(0.05f);
    ui().RightIndicatorButton();
    // The left routine reaches the end first and sets left; the right one starts again from 0
    // and sets right two steps later.
    Seconds(0.1f);
    // Both routines add to the same counter: 0.05 s from the left one alone, then 0.1 s from both,
    // makes about 0.25. Left is therefore set only 0.15 s after its press.
    EXPECT_EQ(car().indicatorsOn, CarController::IndicatorLeft);
    Seconds(0.25f);
    EXPECT_EQ(car().indicatorsOn, CarController::IndicatorRight);
}

TEST_F(CityDisplayTest, TheAlertShowsTheLatestAndHidesWhenTheFirstHideFallsDue) {
    Load();
    city().CountChallan(CityHandler::WrongLaneChallan);
    Seconds(1.0f);
    city().UpdateBonus(true, CityHandler::SignalBonus);
    EXPECT_TRUE(Shown("Canvas/CityUI/Alert"));
    EXPECT_EQ(TextAt("Canvas/CityUI/Alert/Text"), "Signal Bonus");
    EXPECT_EQ(Obj("Canvas/CityUI/Alert/Image")->GetComponent<Image>()->sprite, "bonus");
    // Now 2.9 s after the fine but only 1.9 s after the bonus. The second alert replaces the text
    // without putting off the first hide.
    Seconds(1.9f);
    EXPECT_TRUE(Shown("Canvas/CityUI/Alert"));
    Seconds(0.2f);  // 3 s after the fine
    EXPECT_FALSE(Shown("Canvas/CityUI/Alert"));
    EXPECT_EQ(TextAt("Canvas/CityUI/Alert/Text"), "Signal Bonus");
}

TEST_F(CityDisplayTest, TheAirConditioningButtonTogglesGreenAndYellow) {
    const Color green{0, 1, 0, 1}, yellow{1, 0.92156863f, 0.015686275f, 1};
    struct Row {
        Color first, afterOne;
    };
    // The grey row shows that any colour other than green turns green, not just yellow.
    for (Row r : {Row{green, yellow}, Row{yellow, green}, Row{{0.3f, 0.3f, 0.3f, 1}, green}}) {
        Load();
        Image* ac = Obj("Canvas/Ac")->GetComponent<Image>();
        ac->color = r.first;
        ui().BtnAc();
        EXPECT_EQ(ac->color, r.afterOne);
        ui().BtnAc();
        EXPECT_EQ(ac->color, r.afterOne == green ? yellow : green);
    }
}

TEST_F(CityDisplayTest, ControlButtonsStoreTheTypeAndHighlightOnlyTheirOwn) {
    Load();
    UIManager& u = ui();
    u.btnControls(1);
    EXPECT_EQ(PlayerData::Control(), 1);
    EXPECT_EQ(CarController::controlType, 1);
    EXPECT_EQ(ControlMark(0), u.basic);
    EXPECT_EQ(ControlMark(1), u.highlighted);
    EXPECT_EQ(ControlMark(2), u.basic);
    u.btnControls(7);  // outside 0..2: only the colours reset
    EXPECT_EQ(PlayerData::Control(), 1);
    for (int b = 0; b < 3; ++b)
        EXPECT_EQ(ControlMark(b), u.basic);
}

TEST_F(CityDisplayTest, TheControlCycleGoesWheelButtonsTiltAndIsNotStored) {
    Load();
    PlayerData::SetControl(1);
    // On a device with an accelerometer (without one tilt is passed over: touch_scheme_test).
    Device::SetHasAccelerometer(true);
    // Starts at 2 although the stored type is 1.
    for (int expected : {2, 0, 1, 2, 0}) {
        ui().ControlChanger();
        EXPECT_EQ(CarController::controlType, expected);
    }
    EXPECT_EQ(PlayerData::Control(), 1);
    // An index past the cycle gives type 0; carrying on from the last step would have given 1.
    ui().i = 5;
    ui().ControlChanger();
    EXPECT_EQ(CarController::controlType, 0);
    // The sensor flag is static and outlives this test, so it is put back for the ones that
    // follow.
    Device::SetHasAccelerometer(false);
}

TEST_F(CityDisplayTest, DimmingAndSlidingAlternate) {
    Load();
    // Starting from full alpha makes the first press dim to 0.5.
    ui().isFullAlpha = true;
    auto* group = Obj("Canvas/Panel0")->GetComponent<CanvasGroup>();
    auto* slide = Obj("Canvas/Slide")->GetComponent<Animator>();
    const float alphas[] = {0.5f, 1.0f, 0.5f};
    const char* states[] = {"Forward", "Backward", "Forward"};
    for (int k = 0; k < 3; ++k) {
        ui().btnVisibility();
        ui().btnHider();
        EXPECT_FLOAT_EQ(group->alpha, alphas[k]);
        EXPECT_EQ(slide->currentState, states[k]);
    }
}

}  // namespace
}  // namespace th
