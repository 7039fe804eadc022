// Opening the window where there is no display says so in one line, so the app can fall back to
// headless; SDL's invisible offscreen window only counts when asked for. Each case runs in a
// fresh process (SDL keeps its first video driver for the life of a process).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/render/Window.h"

namespace th {
namespace {

struct OpenCase {
    const char* name;
    const char* driver;   // SDL_VIDEODRIVER, or null for none
    const char* display;  // DISPLAY, or null for none
    bool allowOffscreen;
    const char* expect;  // start of the reason, or "" when the window must open
};

// Exits 0 when Window::Open behaves as the case says; prints the reason either way.
[[noreturn]] void OpenAndExit(const OpenCase& c) {
    if (c.driver)
        setenv("SDL_VIDEODRIVER", c.driver, 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    if (c.display)
        setenv("DISPLAY", c.display, 1);
    else
        unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    WindowConfig cfg;
    cfg.width = 64;
    cfg.height = 48;
    cfg.allowOffscreen = c.allowOffscreen;
    std::string why;
    auto w = Window::Open(cfg, &why);
    std::fprintf(stderr, "reason: %s\n", w ? "(opened)" : why.c_str());
    bool wantOpen = std::string(c.expect).empty();
    bool ok = wantOpen ? w != nullptr
                       : !w && why.rfind(c.expect, 0) == 0 && why.find('\n') == std::string::npos;
    w.reset();
    std::_Exit(ok ? 0 : 1);
}

TEST(RenderWindowOpenTest, SaysInOneLineWhyThereIsNoWindow) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const OpenCase cases[] = {
        {"no display at all", nullptr, nullptr, false, "no display: "},
        {"the dummy driver", "dummy", nullptr, false, "no display: "},
        {"an X display that is not there", "x11", ":987", false, "no display: "},
        {"offscreen asked for by the environment", "offscreen", nullptr, false, ""},
        {"offscreen allowed by the caller", nullptr, nullptr, true, ""},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(OpenAndExit(c), ::testing::ExitedWithCode(0), "reason: ");
    }
}

}  // namespace
}  // namespace th
