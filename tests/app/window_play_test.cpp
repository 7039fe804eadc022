// The game in a window without a display (SDL's offscreen driver): a parking level driven for a
// few seconds, a screenshot that is a real picture with the vehicle in it, and a button pressed
// through real pointer events.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "platform/render/PngFile.h"
#include "support/RunGame.h"

namespace th {
namespace {

using test::RunGame;
using test::RunResult;
using test::TempDir;

RunResult RunInWindow(const std::string& script, const TempDir& dir,
                      const std::string& size = "640x360") {
    return test::RunInWindow(script, dir.str(), size);
}

// The script lines that start a level of the gameplay scene. The window draws every fourth
// frame: the game runs every frame, and the pictures checked are screenshots, always drawn.
std::string StartLevel(int mode, int level) {
    return "draw every 4\nset GameManager.ModeSelected " + std::to_string(mode) +
           "\nset GameManager.LevelSelected " + std::to_string(level) + "\nscene New Scene\n";
}

TEST(WindowPlayTest, AParkingLevelDrawsTheVehicleAndTakesAClick) {
    TempDir dir("window");
    std::string shot = dir.str() + "/parking.png";
    // The pause button sits at (110, 90) of the 1920x1080 canvas: (37, 30) in a 640x360 window.
    auto r = RunInWindow(StartLevel(0, 0) +
                             "wait 5.5\n"
                             "drive 0.5 0 0\n"
                             "wait 2\n"
                             "drive 0 0 1\n"
                             "wait 0.5\n"
                             "screenshot " +
                             shot +
                             "\n"
                             "expect UIManager.Panels[0].active == true\n"
                             "pointer click 37 30\n"
                             "frames 2\n"
                             "expect UIManager.Panels[1].active == true\n",
                         dir);
    if (test::NoWindow(r)) TH_SKIP_WITHOUT_WINDOW(r.output);
    ASSERT_EQ(r.status, 0) << r.output;

    PixelImage img;
    std::string err;
    ASSERT_TRUE(ReadPng(shot, &img, &err)) << err;
    ASSERT_GT(img.width, 0);
    std::set<unsigned> colours;
    int body = 0;  // the pickup's red paint, in the middle third of the picture
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const std::uint8_t* p = img.at(x, y);
            colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
            bool middle = x > img.width / 3 && x < 2 * img.width / 3 && y > img.height / 4 &&
                          y < 3 * img.height / 4;
            if (middle && p[0] > 140 && p[1] < 110 && p[2] < 90) ++body;
        }
    EXPECT_GT(colours.size(), 200u) << "a real picture, not a blank or flat one";
    EXPECT_GT(body, 500) << "the vehicle is in view";
}

// Off-road level 2 starts in front of a bridge between two ponds: once the vehicle has rolled a
// few metres, the ponds fill a wide band of the picture above the vehicle, in the water's blue.
TEST(WindowPlayTest, WaterAheadOfTheVehicleIsInView) {
    TempDir dir("window_water");
    std::string shot = dir.str() + "/water.png";
    auto r = RunInWindow(StartLevel(2, 1) +
                             "wait 5.5\n"
                             "drive 0.6 0\n"
                             "wait 2.5\n"
                             "drive 0 0 1\n"
                             "screenshot " +
                             shot + "\n",
                         dir);
    if (test::NoWindow(r)) TH_SKIP_WITHOUT_WINDOW(r.output);
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_EQ(r.output.find("is Failed"), std::string::npos) << "the bridge is passable";

    PixelImage img;
    std::string err;
    ASSERT_TRUE(ReadPng(shot, &img, &err)) << err;
    // Water pixels left and right of the bridge, above the bottom quarter of the picture (where
    // the vehicle and the track are). The ponds' blue-green is darker than the sky and bluer than
    // the grass in the late-afternoon light.
    int left = 0, right = 0;
    for (int y = 0; y < 3 * img.height / 4; ++y)
        for (int x = 0; x < img.width; ++x) {
            const std::uint8_t* p = img.at(x, y);
            bool water = p[2] > p[0] + 25 && p[2] >= p[1] && p[2] < 160;
            if (water) ++(x < img.width / 2 ? left : right);
        }
    // Half a percent of the picture on each side: the ponds' pale rims are not counted.
    const int band = img.width * img.height / 200;
    EXPECT_GT(left, band) << "the left pond is in view";
    EXPECT_GT(right, band) << "the right pond is in view";
}

// Held keys through the real SDL event path: W does nothing during the timed mode's start delay
// (the clock stands still), drives once the level runs, and does nothing while Escape has paused
// the level or after it failed.
TEST(WindowPlayTest, HeldKeysDriveOnlyWhileTheLevelRuns) {
    TempDir dir("window_keys");
    auto r = RunInWindow(StartLevel(4, 0) +
                             "key down w\n"
                             "wait 4\n"
                             "expect CarController.speed < 1\n"
                             "wait 2.5\n"
                             "expect CarController.speed > 3\n"
                             "key up w\n"
                             "key down space\n"
                             "wait 2.5\n"
                             "key up space\n"
                             "expect CarController.speed < 1\n"
                             "key press escape\n"
                             "expect UIManager.Panels[1].active == true\n"
                             "key down w\n"
                             "wait 1.5\n"
                             "expect CarController.speed < 1\n"
                             "call UIManager.btnResume\n"
                             "wait 1\n"
                             "expect CarController.speed > 3\n"
                             "key up w\n"
                             "key down space\n"
                             "wait 2.5\n"
                             "key up space\n"
                             "expect CarController.speed < 1\n"
                             "call UIManager.Failed\n"
                             "key down w\n"
                             "wait 1.5\n"
                             "expect CarController.speed < 1\n"
                             "expect UIManager.Panels[3].active == true\n",
                         dir, "320x180");
    if (test::NoWindow(r)) TH_SKIP_WITHOUT_WINDOW(r.output);
    ASSERT_EQ(r.status, 0) << r.output;
}

// The player's car where the autopilot has taken it, once a second of game time, and the
// traffic at the end: the lines a script prints for `get CarController.position`, `.heading`
// and `get TrafficSystem.carCount`.
std::vector<std::string> CarTrack(const RunResult& r) {
    std::vector<std::string> track;
    for (const std::string& l : r.lines)
        if (l.rfind("CarController.", 0) == 0 || l.rfind("TrafficSystem.", 0) == 0)
            track.push_back(l);
    return track;
}

// The same script drives the same way in the window as headless, to the last bit of every
// reported position: the window's drawing, and the view-only work headless frames leave out,
// change nothing that is played. A trolley level (a towed trailer) and a city route among the
// traffic.
TEST(WindowPlayTest, TheWindowPlaysExactlyAsHeadless) {
    std::string samples;
    for (int s = 0; s < 16; ++s)
        samples += "wait 1\nget CarController.position\nget CarController.heading\n";
    const std::string trolley =
        "draw every 30\nset GameManager.ModeSelected 3\n"
        "set GameManager.LevelSelected 1\nscene New Scene\nwait 5.2\n"
        "autopilot goal\n" +
        samples;
    const std::string city =
        "draw every 30\nstore set Mode string CityDrivingSignals\n"
        "set GameManager.ModeSelected 1\nset GameManager.LevelSelected 1\nscene New Scene\n"
        "call CinematicCameraManager.SkipButton\nwait 3.3\nautopilot goal\n" +
        samples + "get TrafficSystem.carCount\n";
    for (const std::string& script : {trolley, city}) {
        TempDir windowDir("window"), headlessDir("headless");
        auto inWindow = RunInWindow(script, windowDir, "320x180");
        if (test::NoWindow(inWindow)) TH_SKIP_WITHOUT_WINDOW(inWindow.output);
        ASSERT_EQ(inWindow.status, 0) << inWindow.output;
        auto headless = RunGame(script, headlessDir.str());
        ASSERT_EQ(headless.status, 0) << headless.output;
        std::vector<std::string> track = CarTrack(inWindow);
        EXPECT_GE(track.size(), 32u) << inWindow.output;
        EXPECT_EQ(track, CarTrack(headless));
    }
}

}  // namespace
}  // namespace th
