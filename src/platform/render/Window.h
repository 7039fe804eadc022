#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context, resizable, vsync on by default,
// fullscreen on request (F11 in the game). One window at a time; its context stays current on
// the thread that opened it.
#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/render/WindowConfig.h"

struct SDL_Window;

namespace th {

class Window {
public:
    // Opens the window, or returns null with one line saying why (no display, no OpenGL 3.3),
    // so that the caller can carry on headless.
    static std::unique_ptr<Window> Open(const WindowConfig& config, std::string* why);
    // Hands a link to the system's browser (SDL's URL opener); false when it could not.
    static bool OpenInBrowser(const std::string& url);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Size in screen points: what the interface and pointer positions use.
    Vec2 size() const;
    // Size of the OpenGL framebuffer in pixels (larger than size() on high-density screens).
    void DrawableSize(int* width, int* height) const;
    void Resize(int width, int height);

    bool fullscreen() const;
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!fullscreen()); }
    bool vsync() const { return vsync_; }
    // False when the driver refused the change.
    bool SetVsync(bool on);

    void Swap();
    // Waits until everything sent to OpenGL is drawn. A swap does not wait on every driver
    // (an offscreen surface shows nothing), so a benchmark that times whole frames calls it.
    void Finish();

    SDL_Window* sdl() const { return window_; }
    void* glContext() const { return context_; }
    unsigned id() const { return id_; }
    // "x11", "wayland", "offscreen", ...
    const std::string& driver() const { return driver_; }
    // e.g. "4.5 (Core Profile) Mesa 22.3.6, llvmpipe (LLVM 15.0.6, 256 bits)"
    const std::string& glDescription() const { return gl_; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    unsigned id_ = 0;
    bool vsync_ = false;
    bool sdlStarted_ = false;
    std::string driver_, gl_;
};

}  // namespace th
