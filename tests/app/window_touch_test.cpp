// Driving by touch through SDL's finger events, in a small window (the logic itself has headless
// tests): each scheme drives the vehicle forward, turns it and stops it; two fingers steer and
// accelerate at once; a finger sliding off a button lets it go and a second finger on a held one
// changes nothing; pausing lets go of everything; keyboard driving hides the controls; tilt is
// passed over by the control switch without a sensor and a reading steers; the chosen scheme
// and rebound keys last across a restart; the race's throttle takes a finger.
#include <gtest/gtest.h>

#include "support/RunGame.h"

namespace th {
namespace {

using test::RunGame;
using test::RunResult;
using test::TempDir;

RunResult RunSmall(const std::string& script, const TempDir& dir) {
    return RunGame(script, dir.str(), "--window 320x180 --no-sound",
                   "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0", /*headless=*/false);
}

std::string StartLevel(int mode, int level) {
    return "set GameManager.ModeSelected " + std::to_string(mode) +
           "\nset GameManager.LevelSelected " + std::to_string(level) + "\nscene New Scene\n";
}

// The controls hidden on a desktop until a tap on the driving area brings them up.
const char* kTapToShow =
    "expect MobileController.shown == false\n"
    "touch down 0 0.5 0.4\n"
    "touch up 0\n"
    "expect MobileController.shown == true\n";

// Let go of the throttle (finger 1), brake with the handbrake on (the brake alone goes on into
// reverse once the vehicle stands) to a stop, let go.
const char* kBrakeToAStop =
    "touch up 1\n"
    "touch down 1 Brake\n"
    "touch down 4 Handbrake\n"
    "wait 2.5\n"
    "expect MobileController.brake.isHeld == true\n"
    "expect MobileController.handbrake.isHeld == true\n"
    "expect CarController.speed < 1\n"
    "touch up 1\n"
    "touch up 4\n";

TEST(WindowTouchTest, ButtonsDriveTurnAndStopWithTwoFingersAndLetGoOnPause) {
    TempDir dir("touch_buttons");
    auto r = RunSmall(std::string("store set Control int 0\n") + StartLevel(0, 0) + "wait 5.5\n" +
                          kTapToShow +
                          "expect MobileController.scheme == 0\n"
                          "touch down 1 Throttle\n"
                          "touch down 2 Steer Right\n"
                          "wait 1.5\n"
                          "expect CarController.speed > 3\n"
                          "expect CarController.frontWheels[0].steerAngle > 5\n"
                          // A second finger on the held throttle, and its release, change nothing.
                          "touch down 3 Throttle\n"
                          "touch up 3\n"
                          "expect MobileController.throttle.isHeld == true\n"
                          // Sliding off the steering button lets it go.
                          "touch move 2 0.5 0.5\n"
                          "expect MobileController.steerRight.isHeld == false\n"
                          "expect MobileController.steerOutput == 0\n"
                          "touch up 2\n" +
                          kBrakeToAStop +
                          // Pausing lets go of every held control; they stay let go on resuming.
                          "touch down 1 Throttle\n"
                          "touch down 2 Steer Left\n"
                          "key press escape\n"
                          "expect UIManager.Panels[1].active == true\n"
                          "expect MobileController.throttle.isHeld == false\n"
                          "expect MobileController.steerLeft.isHeld == false\n"
                          "call UIManager.btnResume\n"
                          "wait 1\n"
                          "expect MobileController.throttle.isHeld == false\n"
                          "expect CarController.speed < 1\n"
                          "touch up 1\n"
                          "touch up 2\n"
                          // Driving with the keyboard hides the controls.
                          "key down w\n"
                          "frames 2\n"
                          "expect MobileController.shown == false\n"
                          "key up w\n",
                      dir);
    if (test::NoWindow(r)) TH_SKIP_WITHOUT_WINDOW(r.output);
    ASSERT_EQ(r.status, 0) << r.output;
}

// The wheel's centre, top and right-hand edge in a 320x180 window: its 320-unit disc stands 40
// units in from the lower-left corner of a canvas 1080 units high.
TEST(WindowTouchTest, TheWheelTurnsWithTheFingerAndReturnsWhenLetGo) {
    TempDir dir("touch_wheel");
    auto r = RunSmall(std::string("store set Control int 2\n") + StartLevel(2, 0) + "wait 5.5\n" +
                          kTapToShow +
                          "expect MobileController.scheme == 2\n"
                          "touch down 1 Throttle\n"
                          "touch down 2 0.1042 0.7037\n"
                          "touch move 2 0.1483 0.7474\n"
                          "touch move 2 0.1667 0.8148\n"
                          "wait 1\n"
                          "expect MobileController.wheelAngle > 80\n"
                          "expect MobileController.steerOutput > 0.3\n"
                          "expect CarController.speed > 3\n"
                          "expect CarController.frontWheels[0].steerAngle > 5\n"
                          "touch up 2\n"
                          "wait 0.5\n"
                          "expect MobileController.wheelAngle == 0\n" +
                          kBrakeToAStop,
                      dir);
    if (test::NoWindow(r)) TH_SKIP_WITHOUT_WINDOW(r.output);
    ASSERT_EQ(r.status, 0) << r.output;
}

// Stored tilt without a sensor: the control switch goes wheel, buttons, then wheel again (tilt
// passed over) and the stored choice stays; chosen again, the first reading is the holding
// angle and turning the device 30° clockwise steers right.
TEST(WindowTouchTest, TiltIsPassedOverWithoutASensorAndAReadingSteers) {
    TempDir dir("touch_tilt");
    const std::string sw = "click Canvas/Driving Panel/Tutorial/Control Switch\n";
    auto r = RunSmall(std::string("store set Control int 1\n") + StartLevel(0, 1) + "wait 5.5\n" +
                          kTapToShow + "expect MobileController.scheme == 1\n" + sw + sw + sw +
                          "frames 1\n"
                          "expect MobileController.scheme == 2\n"
                          "expect PlayerData.Control == 1\n"
                          "call UIManager.btnControls 1\n"
                          "tilt 9.81 0 0\n"
                          "tilt 8.5 4.9 0\n"
                          "expect MobileController.scheme == 1\n"
                          "touch down 1 Throttle\n"
                          "wait 1.5\n"
                          "expect MobileController.steerOutput > 0.3\n"
                          "expect CarController.speed > 3\n"
                          "expect CarController.frontWheels[0].steerAngle > 5\n"
                          "tilt 9.81 0.3 0\n"
                          "expect MobileController.steerOutput == 0\n" +
                          kBrakeToAStop,
                      dir);
    if (test::NoWindow(r)) TH_SKIP_WITHOUT_WINDOW(r.output);
    ASSERT_EQ(r.status, 0) << r.output;
}

// One run stores a scheme and rebound keys (as the settings do); the next run, in the same data
// folder, drives with them: I drives and W no longer does, and the wheel comes up.
TEST(WindowTouchTest, TheSchemeAndReboundKeysLastAcrossARestart) {
    TempDir dir("touch_restart");
    auto first = RunSmall(
        "store set Control int 2\n"
        "store set DriveBindings string Throttle=I|Up|RB;Brake=K|Down|LB;"
        "Steer Left=J|Left|D-pad left;Steer Right=L|Right|D-pad right;Handbrake=Space||A\n",
        dir);
    if (test::NoWindow(first)) TH_SKIP_WITHOUT_WINDOW(first.output);
    ASSERT_EQ(first.status, 0) << first.output;
    auto r = RunSmall(StartLevel(0, 0) +
                          "wait 5.5\n"
                          "key down w\n"
                          "wait 1\n"
                          "expect CarController.speed < 1\n"
                          "key up w\n"
                          "key down i\n"
                          "wait 1.5\n"
                          "expect CarController.speed > 3\n"
                          "key up i\n"
                          "touch down 0 0.5 0.4\n"
                          "touch up 0\n"
                          "expect MobileController.scheme == 2\n"
                          "expect MobileController.shown == true\n",
                      dir);
    ASSERT_EQ(r.status, 0) << r.output;
}

// The race's throttle during the countdown: a finger on it revs the engine in neutral, and
// sliding off it lets the revs fall back to idle.
TEST(WindowTouchTest, TheRacesThrottleTakesAFinger) {
    TempDir dir("touch_race");
    auto r = RunSmall(
        "store set RacingTutorial int 1\n"
        "scene 4\n"
        "wait 3.6\n"
        "expect GameHandler.isGameStart == false\n"
        "touch down 1 Play\n"
        "frames 30\n"
        "expect ThrottleButton.pressed == true\n"
        "expect GameHandler.playervehicle.rawEngineRPM > 3000\n"
        "touch move 1 0.5 0.3\n"
        "expect ThrottleButton.pressed == false\n"
        "frames 30\n"
        "expect GameHandler.playervehicle.rawEngineRPM < 1500\n",
        dir);
    if (test::NoWindow(r)) TH_SKIP_WITHOUT_WINDOW(r.output);
    ASSERT_EQ(r.status, 0) << r.output;
}

}  // namespace
}  // namespace th
