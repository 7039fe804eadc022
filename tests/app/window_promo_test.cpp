// Served promotion media drawn for real: the game in a window without a display, against a
// loopback promotion server serving a native picture and a native video; the MORE GAMES panel
// shows the picture in its featured tile and the video in its video slot, as runtime sprites
// whose pixels are the served ones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "platform/render/PngFile.h"
#include "promo/PromoFixture.h"
#include "support/RunGame.h"

namespace th {
namespace {

using promotest::ListJson;
using promotest::PngBytes;
using promotest::VideoBytes;

TEST(WindowPromoTest, ServedPictureAndVideoShowInTheMoreGamesPanel) {
    test::LoopbackServer server;
    server.Set("/native.png", 200, PngBytes(34, 40, 30, 200, 90), "image/png");
    server.Set("/native.thv", 200, VideoBytes(24, 28, 8, 8));
    server.Set("/utm", 200,
               ListJson({{1, "Green", "native", server.Url("/native.png"), "com.example.green",
                          "MoreGamesPanel"},
                         {2, "Clip", "nativevideo", server.Url("/native.thv"), "com.example.clip",
                          "MoreGamesPanel"}}),
               "application/json");
    test::TempDir dir("window_promo");
    const std::string shot = dir.str() + "/panel.png";
    // A minute of game time in steps, each with a real-time pause so that the downloads on the
    // worker threads finish however busy the machine is.
    std::string wait;
    for (int i = 0; i < 30; ++i)
        wait += "wait 2\nsleep 0.1\n";
    const std::string script =
        "draw every 1000\n"
        "scene MainMenu\n" +
        wait +
        "draw every 1\n"
        "call MenuHandler.MoreGamesButton\n"
        "frames 3\n"
        "screenshot " +
        shot +
        "\n"
        "pictures\n";
    auto r = test::RunGame(script, dir.str(), "--window 960x540 --promo-url " + server.Url("/utm"),
                           "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0", false);
    if (test::NoWindow(r)) TH_SKIP_WITHOUT_WINDOW(r.output);
    ASSERT_EQ(r.status, 0) << r.output;
    PixelImage img;
    std::string err;
    ASSERT_TRUE(ReadPng(shot, &img, &err)) << err;
    bool picture = false, video = false;
    for (const std::string& line : r.lines) {
        if (line.rfind("picture: ~utm/", 0) != 0) continue;
        std::istringstream in(line.substr(9));
        std::string sprite;
        int x = 0, y = 0, w = 0, h = 0;
        ASSERT_TRUE(in >> sprite >> x >> y >> w >> h) << line;
        const std::uint8_t* p = img.at(x + w / 2, y + h / 2);
        if (sprite.rfind("~utm/native/", 0) == 0) {
            picture = true;
            EXPECT_NEAR(p[0], 30, 12) << line;
            EXPECT_NEAR(p[1], 200, 12) << line;
            EXPECT_NEAR(p[2], 90, 12) << line;
        } else if (sprite.rfind("~utm/video/", 0) == 0) {
            video = true;
            EXPECT_NEAR(p[1], 90, 12) << line;
            EXPECT_NEAR(p[2], 160, 12) << line;
        }
    }
    EXPECT_TRUE(picture) << r.output;
    EXPECT_TRUE(video) << r.output;
}

}  // namespace
}  // namespace th
