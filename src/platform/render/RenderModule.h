#pragma once
// The window's engine module. Each frame:
//   BeginFrame  pumps SDL events: keys, the gamepad and the accelerometer into Input, the
//               mouse (pointer 0) and each finger (a pointer of its own) through UiPointer to
//               the interface (clicks, holds, drags), typing into the
//               selected InputField, F11 fullscreen, F3 the frame-time overlay, backquote the
//               console, window focus loss as a pause request, the window's close as quit.
//   Draw        draws the active scene from Camera::main(), then every canvas through Dear
//               ImGui, the ad network's banners and full-screen advert (when it has an
//               AdPresenter), the console and the overlay; takes a requested screenshot; swaps.
// While a full-screen advert is up, presses go to it and never to the widgets underneath.
// The window (and its OpenGL context) must outlive the module. Without a window none of this
// runs; the components it draws are plain data then (ParticleSystem still simulates).
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdPresenter.h"
#include "platform/engine/Engine.h"
#include "platform/render/DebugConsole.h"
#include "platform/render/DrawStats.h"
#include "platform/render/FontSet.h"
#include "platform/render/FrameOverlay.h"
#include "platform/render/FrameTimes.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/ScreenshotResult.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/StageTimes.h"
#include "platform/render/TextureCache.h"
#include "platform/render/UiRenderer.h"
#include "platform/ui/UiPointer.h"

union SDL_Event;
struct ImGuiContext;
struct _SDL_GameController;
struct _SDL_Sensor;

namespace th {

class Window;

class RenderModule : public EngineModule {
public:
    explicit RenderModule(Window& window);
    ~RenderModule() override;
    RenderModule(const RenderModule&) = delete;
    RenderModule& operator=(const RenderModule&) = delete;

    // False when the renderer could not start on this context; why() says what failed.
    bool ok() const { return ok_; }
    const std::string& why() const { return why_; }

    void BeginFrame() override;
    void Draw() override;

    // Runs at the end of every BeginFrame, once this frame's input is in, before any Start,
    // FixedUpdate or Update: where the app hands Input's axes to the driving layer.
    std::function<void()> onInput;

    // The player closed the window (or SDL was told to quit).
    bool quitRequested() const { return quit_; }
    void ClearQuitRequest() { quit_ = false; }

    // Writes the next drawn frame (scene and interface, without the console and the overlay) to
    // `path` as PNG, creating its folder. The result is logged and kept in lastScreenshot().
    void RequestScreenshot(const std::string& path);
    // Draws only every n-th frame (1: every frame); the simulation and input run every frame
    // regardless. Scripts that play a long stretch in the window and check a few pictures use
    // it; a frame with a screenshot to take is always drawn.
    void SetDrawEvery(int n) { drawEvery_ = n < 1 ? 1 : n; }
    bool screenshotPending() const { return !screenshotPath_.empty(); }
    const ScreenshotResult& lastScreenshot() const { return shot_; }

    // The on-screen console. Lines the player sends are handed to the handler by
    // DispatchConsoleLines, which the app calls between frames (a command may run frames).
    DebugConsole& console() { return console_; }
    void SetConsoleHandler(std::function<void(const std::string&)> handler) {
        consoleHandler_ = std::move(handler);
    }
    void DispatchConsoleLines();

    // The render scale and quality level in force from the next frame on. Below scale 1, or with
    // the level's multisampling, the scene is drawn into a picture of its own (scaled, resolved)
    // and copied to the window; the interface is drawn over it at the window's size.
    void SetSettings(const RenderSettings& s);
    const RenderSettings& settings() const { return settings_; }
    // The size the scene was last drawn at, in pixels.
    int sceneWidth() const { return sceneW_; }
    int sceneHeight() const { return sceneH_; }

    // The app's simulation and physics times for the overlay (see FrameTimes).
    void ReportTimes(const FrameTimes& t) { reported_ = t; }
    // The times of the last drawn frame.
    const FrameTimes& frameTimes() const { return times_; }
    const StageTimes& stageTimes() const { return stages_; }
    const DrawStats& drawStats() const { return scene_.stats(); }
    FrameOverlay& overlay() { return overlay_; }

    // A line shown at the bottom of the window while it is not empty (the app's "progress is
    // not being saved" notice). Drawn over the canvases, screenshots included.
    std::string notice;

    // The ad network to draw and click; null (the default) draws no adverts. It must outlive
    // the module or be reset to null first.
    void SetAdPresenter(AdPresenter* ads) { ads_ = ads; }
    AdPresenter* adPresenter() const { return ads_; }

    UiPointer& pointer() { return pointer_; }
    UiRenderer& ui() { return ui_; }
    const SpriteAtlas& atlas() const { return atlas_; }
    SceneRenderer& scene() { return scene_; }
    Window& window() { return window_; }

private:
    void HandleEvent(const SDL_Event& e);
    void HandleKey(const SDL_Event& e);
    // False when an advert took the press (the interface never sees it).
    bool PointerDown(Vec2 p, int id);
    void PointerUp(Vec2 p, int id);
    void Scroll(float dx, float dy);
    void Capture(int width, int height);
    // Draws the scene at the settings' size into the window's framebuffer.
    void DrawScene(int width, int height, const std::string& content);
    void FreeSceneTarget();
    void DrawNotice(Vec2 screen);
    void OpenFirstGamepad();
    void OpenAccelerometer();
    std::string ContentDir() const;

    Window& window_;
    bool ok_ = false;
    int drawEvery_ = 1;
    int sinceDrawn_ = 0;
    bool drawnWhileSwitching_ = false;  // a frame was drawn since the pending scene switch began
    std::string why_;
    ImGuiContext* imgui_ = nullptr;
    FontSet fonts_;
    TextureCache textures_;
    SpriteAtlas atlas_;
    SceneRenderer scene_;
    UiRenderer ui_;
    UiPointer pointer_;
    DebugConsole console_;
    FrameOverlay overlay_;
    AdPresenter* ads_ = nullptr;
    std::function<void(const std::string&)> consoleHandler_;
    _SDL_GameController* pad_ = nullptr;
    int padInstance_ = -1;
    _SDL_Sensor* accel_ = nullptr;
    int accelInstance_ = -1;
    bool sensorsStarted_ = false;

    Vec2 mouse_;
    bool mouseInside_ = false;
    bool mouseDown_ = false;
    bool quit_ = false;

    std::string screenshotPath_;
    ScreenshotResult shot_;

    RenderSettings settings_;
    int sceneW_ = 0, sceneH_ = 0;
    // The scene's own picture: drawn into (multisampled when asked), then resolved into the
    // plain one where it is multisampled, then scaled to the window.
    struct SceneTarget {
        unsigned fbo = 0, color = 0, depth = 0;  // drawn into
        unsigned resolveFbo = 0, resolveColor = 0;
        int width = 0, height = 0, samples = 0;
    } target_;
    bool targetRefused_ = false;  // the driver would not make that picture

    FrameTimes reported_, times_;
    StageTimes stages_;
    unsigned long long lastBegin_ = 0;
    float lastFrameMs_ = -1;
};

}  // namespace th
