// The game itself against a loopback promotion server: --promo-url, the request, a download, and
// a tap on the main menu's promotion icon opening the served item's store page.
#include <gtest/gtest.h>

#include "PromoFixture.h"
#include "support/RunGame.h"

namespace th {
namespace {

using promotest::ListJson;
using promotest::PngBytes;

bool Contains(const test::RunResult& r, const std::string& text) {
    return r.output.find(text) != std::string::npos;
}

TEST(PromoAppTest, PromoUrlMustBeSecureOrLoopback) {
    test::TempDir dir("promo_url");
    for (const char* url : {"http://promo.example/utm", "ftp://127.0.0.1/utm", "not a url"}) {
        auto r = test::RunGame("quit\n", dir.str(), std::string("--promo-url '") + url + "'");
        EXPECT_EQ(r.status, 2) << url;
        EXPECT_TRUE(Contains(r, "trailhead: --promo-url")) << r.output;
    }
}

TEST(PromoAppTest, ServedIconOpensItsStorePageFromTheMenu) {
    test::LoopbackServer server;
    server.Set("/icon.png", 200, PngBytes(16, 16), "image/png");
    server.Set(
        "/utm", 200,
        ListJson({{1, "Racer", "icon", server.Url("/icon.png"), "com.example.racer", "MainMenu"}}),
        "application/json");
    test::TempDir dir("promo_app");
    // Frames run far faster than real time headless: ten game minutes of frames leave the
    // loopback server ample time even on a loaded machine, and the icon turns to the served
    // picture at its next change.
    const std::string script =
        "set UTM_Class.debugLog true\n"
        "scene MainMenu\n"
        "wait 600\n"
        "click Menu Canvas/Panels/Main/Promotion Icon\n";
    for (bool offline : {false, true}) {
        auto r = test::RunGame(script, dir.str(),
                               "--promo-url " + server.Url("/utm") + (offline ? " --offline" : ""));
        ASSERT_EQ(r.status, 0) << r.output;
        if (offline) {
            EXPECT_TRUE(Contains(r, "log: warning: Internet Not Available.")) << r.output;
            EXPECT_FALSE(Contains(r, "analytics: UTM_ServerRequest_Send"));
            continue;
        }
        EXPECT_TRUE(Contains(r, "log: Racer Icon Downloaded")) << r.output;
        EXPECT_TRUE(r.Has("analytics: UTM_TextureRequest_Successful"));
        EXPECT_TRUE(
            r.Has("link: https://store.example/apps/details?id=com.example.racer"
                  "&referrer=utm_source%3DTHO_icon_MainMenu"))
            << r.output;
        EXPECT_TRUE(r.Has("analytics: Racer_MainMenu_icon"));
    }
    EXPECT_EQ(server.CountOf("/utm"), 1) << "the offline run asks nothing";
}

}  // namespace
}  // namespace th
