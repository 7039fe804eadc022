/*
 * Opens an SDL window with an OpenGL context and wraps the SDL calls for its size, fullscreen
 * state, vsync and buffer swap. Open starts the SDL subsystems, turns away drivers that show
 * nothing, creates window and context, and only then queries OpenGL and sets vsync, since both
 * need a current context. Each stage records what it opened in the Window, so an early return lets
 * the destructor undo just that much.
 */
#include "platform/render/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/render/Gl.h"

namespace th {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;

// SDL returns an empty string when no error is set; the fallback keeps the brackets in Open's
// messages from being empty.
std::string SdlError() {
    const char* e = SDL_GetError();
    return e && *e ? e : "unknown error";
}

// SDL reads these attributes when a window and its context are created, so this has to run before
// SDL_CreateWindow on every try. The reset clears what an earlier try asked for.
void SetContextAttributes(int samples) {
    SDL_GL_ResetAttributes();
#ifdef __EMSCRIPTEN__
    // WebGL2: OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    // macOS gives a core profile context only when it is forward compatible.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowConfig& cfg, std::string* why) {
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        *why = "no display: SDL video did not start (" + SdlError() + ")";
        return nullptr;
    }
    // From here on the window's destructor undoes whatever was opened.
    std::unique_ptr<Window> w(new Window);
    w->sdlStarted_ = true;
    const char* drv = SDL_GetCurrentVideoDriver();
    w->driver_ = drv ? drv : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    bool askedOffscreen = asked && std::strcmp(asked, "offscreen") == 0;
    // The dummy driver is refused even when asked for by name; offscreen passes if either the
    // config or the environment variable asks for it.
    if (w->driver_ == "dummy" ||
        (w->driver_ == "offscreen" && !cfg.allowOffscreen && !askedOffscreen)) {
        *why = "no display: SDL found none (only its '" + w->driver_ +
               "' driver; set SDL_VIDEODRIVER=offscreen to draw without one)";
        return nullptr;
    }

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (cfg.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
#ifdef __EMSCRIPTEN__
    // No multisampling in the page: on high-density phone screens it buys little, and in the
    // browsers' software renderer it costs a third of the frame.
    const int wanted = 0;
#else
    const int wanted = cfg.msaaSamples;
#endif
    // With msaaSamples at 4 this tries 4, then 0. The window is made anew each time because its
    // pixel format is fixed at creation.
    for (int samples : {wanted, 0}) {
        SetContextAttributes(samples);
        w->window_ = SDL_CreateWindow(cfg.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, cfg.width, cfg.height, flags);
        if (w->window_) {
            w->context_ = SDL_GL_CreateContext(w->window_);
            if (w->context_) break;
            SDL_DestroyWindow(w->window_);
            w->window_ = nullptr;
        }
        // When the first try already asked for 0 samples, a second would only repeat it.
        if (samples == 0) break;
    }
    if (!w->window_ || !w->context_) {
        *why =
            "no OpenGL 3.3 core context on the '" + w->driver_ + "' display (" + SdlError() + ")";
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
#ifndef __EMSCRIPTEN__
    // epoxy packs the version as major * 10 + minor, so 3.3 is 33; a 3.1 context gives 31 and the
    // message reads "OpenGL 3.1".
    if (epoxy_gl_version() < 33) {
        *why = "OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." +
               std::to_string(epoxy_gl_version() % 10) + " is too old (3.3 core needed)";
        return nullptr;
    }
#endif
    w->id_ = SDL_GetWindowID(w->window_);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    w->gl_ = std::string(version ? version : "?") + ", " + (renderer ? renderer : "?");
    w->SetVsync(cfg.vsync);
    return w;
}

// The context goes before its window and the subsystems last. The checks matter because Open can
// give up with only some of these in place.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_QuitSubSystem(kSubsystems);
}

Vec2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Window::DrawableSize(int* width, int* height) const {
    SDL_GL_GetDrawableSize(window_, width, height);
}

void Window::Resize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
}

bool Window::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::SetFullscreen(bool on) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::SetVsync(bool on) {
    bool ok = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
    // A refused change leaves vsync_ at the last setting the driver accepted.
    if (ok) vsync_ = on;
    return ok;
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

void Window::Finish() {
    glFinish();
}

}  // namespace th

namespace th {

bool Window::OpenInBrowser(const std::string& url) {
    return SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace th
