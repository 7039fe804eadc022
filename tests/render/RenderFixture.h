#pragma once
// Shared set-up for the window tests: one real window for the whole test run, on SDL's offscreen
// driver (EGL with Mesa's software OpenGL here and in CI). When that cannot make an OpenGL 3.3
// context the fixture starts its own Xvfb server and tries the X11 driver; when neither works
// the window tests are skipped with both reasons. TRAILHEAD_TEST_DISPLAY=xvfb goes straight to
// Xvfb (to check that path), TRAILHEAD_TEST_DISPLAY=native uses whatever display there is.
//
// Each test gets a fresh engine (content folder: a fresh temporary directory, so tests can drop
// sprites into it) and a fresh RenderModule on that window. The window is 800x600, the test
// canvases' reference resolution, so canvas units are window points.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/render/Input.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/SyntheticEvents.h"
#include "platform/render/Window.h"
#include "platform/ui/UiTypes.h"
#include "support/RunGame.h"

namespace th::rendertest {

constexpr int kWidth = 800, kHeight = 600;

// An Xvfb server for the rest of the run.
class Xvfb {
public:
    ~Xvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    // Starts one; false with the reason. Xvfb picks a free display number itself and reports
    // it (-displayfd), so test processes running in parallel never share a server.
    bool Start(std::string* why) {
        int fds[2];
        if (pipe(fds) != 0) {
            *why = "cannot start Xvfb (no pipe)";
            return false;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            *why = "cannot start Xvfb (fork failed)";
            return false;
        }
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, 5000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty()) {
            int status = 0;
            bool gone = waitpid(pid_, &status, WNOHANG) == pid_;
            if (gone) pid_ = -1;
            *why = gone && WIFEXITED(status) && WEXITSTATUS(status) == 127
                       ? "Xvfb is not installed (package xvfb)"
                       : "Xvfb did not report a display within 5 s";
            return false;
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
        return true;
    }

private:
    pid_t pid_ = -1;
};

struct SharedDisplay {
    std::unique_ptr<Xvfb> xvfb;
    std::unique_ptr<Window> window;
    std::string why;   // when there is no window
    std::string path;  // which display path worked
};

// Made once and kept open until the process ends: the window and its OpenGL libraries are never
// torn down (closing SDL video unloads Mesa, whose leftovers the leak checker can then no longer
// name); only the Xvfb server is stopped at exit.
inline SharedDisplay& Display() {
    static SharedDisplay* d = [] {
        auto* sp = new SharedDisplay;
        SharedDisplay& s = *sp;
        WindowConfig cfg;
        cfg.width = kWidth;
        cfg.height = kHeight;
        cfg.vsync = false;
        cfg.allowOffscreen = true;
        const char* mode = std::getenv("TRAILHEAD_TEST_DISPLAY");
        std::string m = mode ? mode : "";
        std::string whyOffscreen = "not tried";
        if (m.empty() || m == "offscreen") {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            s.window = Window::Open(cfg, &whyOffscreen);
            if (s.window) s.path = "offscreen";
        } else if (m == "native") {
            s.window = Window::Open(cfg, &whyOffscreen);
            if (s.window) s.path = s.window->driver();
        }
        if (!s.window && m != "native") {
            unsetenv("SDL_VIDEODRIVER");
            std::string whyX;
            s.xvfb = std::make_unique<Xvfb>();
            if (s.xvfb->Start(&whyX)) {
                setenv("SDL_VIDEODRIVER", "x11", 1);
                s.window = Window::Open(cfg, &whyX);
                if (s.window) s.path = "xvfb";
            }
            if (!s.window) s.why = "offscreen: " + whyOffscreen + "; Xvfb: " + whyX;
        } else if (!s.window) {
            s.why = whyOffscreen;
        }
        if (s.window)
            std::fprintf(stderr, "[render tests: %s display, OpenGL %s]\n", s.path.c_str(),
                         s.window->glDescription().c_str());
        if (s.xvfb) std::atexit([] { Display().xvfb.reset(); });
        return sp;
    }();
    return *d;
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        SharedDisplay& d = Display();
        if (!d.window) TH_SKIP_WITHOUT_WINDOW("no window for the render tests: " + d.why);
        window = d.window.get();
        // An earlier test may have gone fullscreen (which resizes the window).
        window->SetFullscreen(false);
        window->Resize(kWidth, kHeight);
        RegisterEngineTypes();
        RegisterUiTypes();
        RegisterRenderTypes();
        Input::Reset();
        content = std::filesystem::path(::testing::TempDir()) /
                  ("trailhead-render-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(content);
        std::filesystem::create_directories(content / "sprites");
        EngineConfig cfg;
        cfg.contentDir = content.string();
        engine = std::make_unique<Engine>(cfg);
        module = std::make_unique<RenderModule>(*window);
        ASSERT_TRUE(module->ok()) << module->why();
        engine->AddModule(module.get());
        events = std::make_unique<SyntheticEvents>(*window);
    }

    void TearDown() override {
        module.reset();
        engine.reset();
        Input::Reset();
        if (!content.empty()) std::filesystem::remove_all(content);
    }

    void Load(const std::string& json) {
        std::string error;
        ASSERT_TRUE(engine->LoadSceneFromText(json, "test.json", &error)) << error;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Frame(1.0f / 60.0f);
    }
    // Draws one more frame into a PNG and reads it back.
    PixelImage Shot(const std::string& name) {
        std::string path = (ShotDir() / name).string();
        module->RequestScreenshot(path);
        Frames(1);
        PixelImage img;
        const ScreenshotResult& r = module->lastScreenshot();
        EXPECT_TRUE(r.ok) << r.error;
        std::string error;
        EXPECT_TRUE(ReadPng(path, &img, &error)) << error;
        return img;
    }
    // Where screenshots go: $TRAILHEAD_SCREENSHOT_DIR, else the test's temporary folder.
    std::filesystem::path ShotDir() const {
        const char* dir = std::getenv("TRAILHEAD_SCREENSHOT_DIR");
        return dir && *dir ? std::filesystem::path(dir) : content;
    }

    Window* window = nullptr;
    std::filesystem::path content;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<RenderModule> module;
    std::unique_ptr<SyntheticEvents> events;
};

}  // namespace th::rendertest
