/*
 * Runs one window's share of each frame: it turns SDL events into input state, pointer presses and
 * console keys, then draws the 3D scene, the game's UI and the developer panels, and presents the
 * result. BeginFrame drains the event queue, Draw renders, and DispatchConsoleLines hands typed
 * lines to the handler. The scene goes straight into the window, or through an offscreen target
 * when the settings ask for another scale or multisampling. Draw selects the window's GL and ImGui
 * contexts again each time. A screenshot request waits for the next Draw and overrides its reasons
 * to skip a frame.
 */
#include "platform/render/RenderModule.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/AdOverlay.h"
#include "platform/render/Gl.h"
#include "platform/render/GuiPictures.h"
#include "platform/render/Input.h"
#include "platform/render/KeyMap.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PngFile.h"
#include "platform/render/SyntheticEvents.h"
#include "platform/render/Window.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ImmediateGui.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace th {

namespace {

#ifdef __EMSCRIPTEN__
// The module the page's console lines go to (one window at a time).
RenderModule* g_pageModule = nullptr;
#endif

// The counter difference is scaled in double and narrowed last, because raw counter values are too
// large for a float to hold exactly.
float MsSince(Uint64 from) {
    return static_cast<float>(static_cast<double>(SDL_GetPerformanceCounter() - from) * 1000.0 /
                              static_cast<double>(SDL_GetPerformanceFrequency()));
}

// The InputField being typed into, or null.
InputField* FocusedField() {
    // A field that is focused but no longer interactable counts as none, so typed keys then go to
    // the game.
    GameObject* sel = EventSystem::Selection();
    if (!sel) return nullptr;
    auto* f = sel->GetComponent<InputField>();
    return f && f->isFocused() && f->IsInteractable() ? f : nullptr;
}

// Bytes are popped from the end until a lead or ASCII byte has gone. For "é", stored as C3 A9, A9
// is a continuation byte and the loop goes on; C3 is not, so it stops with both removed. An empty
// string stays empty.
void RemoveLastCodePoint(std::string& s) {
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;  // not a continuation byte: the code point has gone
    }
}

// SDL names buttons by letter, the game by position, so A becomes South. For a button without a
// counterpart *known is false and the returned South is only a filler the caller must ignore.
GamepadButton ButtonOf(int sdlButton, bool* known) {
    *known = true;
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A:
            return GamepadButton::South;
        case SDL_CONTROLLER_BUTTON_B:
            return GamepadButton::East;
        case SDL_CONTROLLER_BUTTON_X:
            return GamepadButton::West;
        case SDL_CONTROLLER_BUTTON_Y:
            return GamepadButton::North;
        case SDL_CONTROLLER_BUTTON_BACK:
            return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return GamepadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return GamepadButton::DpadRight;
        default:
            *known = false;
            return GamepadButton::South;
    }
}

// Works like ButtonOf: when *known is false, the returned LeftX means nothing.
GamepadAxis AxisOf(int sdlAxis, bool* known) {
    *known = true;
    switch (sdlAxis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return GamepadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return GamepadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return GamepadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return GamepadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return GamepadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return GamepadAxis::RightTrigger;
        default:
            *known = false;
            return GamepadAxis::LeftX;
    }
}

}  // namespace

// The order matters: the GL context must be current before the OpenGL backend and the scene start,
// and the ImGui context must exist before its fonts are loaded. If the scene fails to start, ok_
// stays false and Draw still shows the UI and the console.
RenderModule::RenderModule(Window& window)
    : window_(window), ui_(fonts_, textures_, atlas_), pointer_(window.size()) {
    SDL_GL_MakeCurrent(window_.sdl(), window_.glContext());
    imgui_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(imgui_);
    ImGuiIO& io = ImGui::GetIO();
    // With null names ImGui writes neither its settings file nor its log file.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    std::string note;
    fonts_.Load(*io.Fonts, ContentDir(), &note);
    if (!note.empty()) Log::Warning(note);
    // Fonts and sprites share one ImGui font atlas, so both go in here, before the first frame in
    // Draw turns the atlas into a texture.
    atlas_.Pack(*io.Fonts, ContentDir() + "/sprites");
    ImGui_ImplSDL2_InitForOpenGL(window_.sdl(), window_.glContext());
    ImGui_ImplOpenGL3_Init(kGlslVersion);
    ok_ = scene_.Init(&why_);
    if (!ok_) Log::Error("render: " + why_);
    OpenFirstGamepad();
    OpenAccelerometer();
    Input::SetHasTouchScreen(SDL_GetNumTouchDevices() > 0);
#ifdef __EMSCRIPTEN__
    g_pageModule = this;
#endif
}

// Leaves the engine first, so that it no longer calls this module, then closes the devices. The GL
// context is made current before the GL objects are deleted, and the ImGui backends shut down
// before the context they live in is destroyed.
RenderModule::~RenderModule() {
#ifdef __EMSCRIPTEN__
    // A newer module may have taken the pointer over; only the one still registered clears it.
    if (g_pageModule == this) g_pageModule = nullptr;
#endif
    if (Engine::Exists()) Engine::Get().RemoveModule(this);
    if (pad_) SDL_GameControllerClose(pad_);
    Input::SetGamepadConnected(false);
    if (accel_) SDL_SensorClose(accel_);
    // Only a subsystem that OpenAccelerometer managed to start is shut down again.
    if (sensorsStarted_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
    SDL_GL_MakeCurrent(window_.sdl(), window_.glContext());
    FreeSceneTarget();
    ImGui::SetCurrentContext(imgui_);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(imgui_);
}

// Without an engine the directory compiled into the program is used.
std::string RenderModule::ContentDir() const {
    return Engine::Exists() ? Engine::Get().config().contentDir
                            : std::string(TRAILHEAD_CONTENT_DIR);
}

// Does nothing while a pad is open, so a second pad never replaces the first. A device that fails
// to open is passed over for the next one.
void RenderModule::OpenFirstGamepad() {
    if (pad_) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i))
            if ((pad_ = SDL_GameControllerOpen(i))) {
                // Events carry the instance ID, not the index used for opening, so this is what
                // later events are compared with.
                padInstance_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
                Input::SetGamepadConnected(true);
                Log::Info(std::string("render: gamepad ") + SDL_GameControllerName(pad_));
                return;
            }
}

void RenderModule::OpenAccelerometer() {
    // Most desktops have none; a machine whose SDL lacks sensors simply has none either.
    sensorsStarted_ = SDL_InitSubSystem(SDL_INIT_SENSOR) == 0;
    if (!sensorsStarted_) return;
    // The first accelerometer that opens is kept; its instance ID later tells its readings from
    // those of other sensors.
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL)
            if ((accel_ = SDL_SensorOpen(i))) {
                accelInstance_ = SDL_SensorGetInstanceID(accel_);
                Input::SetHasAccelerometer(true);
                Log::Info(std::string("render: accelerometer ") + SDL_SensorGetName(accel_));
                return;
            }
}

// ---- input ----

void RenderModule::BeginFrame() {
    Uint64 t0 = SDL_GetPerformanceCounter();
    // Measured from one BeginFrame to the next, so it includes drawing and waiting. The first call
    // has no earlier start and leaves the value alone.
    if (lastBegin_) lastFrameMs_ = MsSince(lastBegin_);
    lastBegin_ = t0;
    ImGui::SetCurrentContext(imgui_);
    // The per-frame input state is advanced before the queue is drained, so that this frame's
    // events land in the new frame.
    Input::NewFrame();
    ScreenPointer::NewFrame();
    // The size is refreshed before the events too, since finger positions and presses are worked
    // out against it.
    pointer_.SetScreenSize(window_.size());
    ImmediateGui::SetScreenSize(window_.size());
    SDL_Event e;
    while (SDL_PollEvent(&e))
        HandleEvent(e);
    // A full-screen advert lets go of whatever the game was holding when it came up.
    if (ads_ && AdOverlay::Covering(*ads_)) {
        pointer_.ReleaseAll();
        ui_.CloseDropdown();
    }
    // The hook runs after all events, so it sees this frame's complete input; its time counts
    // towards the events stage.
    if (onInput) onInput();
    stages_.events = MsSince(t0);
}

void RenderModule::HandleEvent(const SDL_Event& e) {
    // The console key only opens and closes the console; it never types.
    if (e.type == SDL_TEXTINPUT && std::string(e.text.text) == "`") return;
    // ImGui sees the event first, even if the game goes on to use it as well.
    ImGui_ImplSDL2_ProcessEvent(&e);
    // ImGui may claim the mouse only while the console is open; otherwise the other panels never
    // block clicks or scrolling.
    bool imguiMouse = console_.isOpen() && ImGui::GetIO().WantCaptureMouse;
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != window_.id()) break;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Releases that happen while another window has the focus may never arrive
                    // here, so everything held is let go now. Clearing mouseDown_ also makes a
                    // late button-up pass without ending a press that no longer exists.
                    Input::ReleaseAll();
                    Input::RequestPause();
                    pointer_.ReleaseAll();
                    mouseDown_ = false;
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    mouseInside_ = false;
                    break;
                case SDL_WINDOWEVENT_ENTER:
                    mouseInside_ = true;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    quit_ = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    pointer_.SetScreenSize(window_.size());
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(e);
            break;
        case SDL_TEXTINPUT:
            if (console_.isOpen()) break;
            // Text is added at the end of the field; there is no caret position here.
            if (InputField* f = FocusedField()) f->SetText(f->text + e.text.text);
            break;
        case SDL_MOUSEMOTION:
            // SDL also reports touches as mouse events under this ID. They are dropped because the
            // finger events below already handle them, and a touch would otherwise count twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            mouse_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
            mouseInside_ = true;
            ScreenPointer::Set(mouse_, (e.motion.state & SDL_BUTTON_LMASK) != 0);
            // Pointer 0 is the mouse. Dragging is reported only for a press that PointerDown
            // accepted.
            if (mouseDown_) pointer_.Drag(mouse_, 0);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouse_ = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            mouseInside_ = true;
            // A press on the console does not set mouseDown_, so its release is not passed to the
            // game's UI either.
            if (imguiMouse) break;
            ScreenPointer::Set(mouse_, true);
            mouseDown_ = PointerDown(mouse_, 0);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouse_ = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            // The raw pointer state is released even if the press was never accepted, so it cannot
            // stay down.
            ScreenPointer::Set(mouse_, false);
            if (!mouseDown_) break;
            mouseDown_ = false;
            PointerUp(mouse_, 0);
            break;
        case SDL_MOUSEWHEEL:
            if (!imguiMouse) Scroll(e.wheel.preciseX, e.wheel.preciseY);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse comes as itself
            if (e.type == SDL_FINGERDOWN && e.tfinger.touchId != SyntheticEvents::kTouchId)
                Input::SetHasTouchScreen(true);
            // SDL gives finger positions as fractions of the window: x = 0.5 in a window 1280 wide
            // becomes 640.
            Vec2 s = window_.size();
            Vec2 p{e.tfinger.x * s.x, e.tfinger.y * s.y};
            // Finger IDs are cut to 16 bits and moved up by one, giving 1 to 65536. Finger 0
            // becomes pointer 1, so no finger shares pointer 0 with the mouse.
            int id = 1 + static_cast<int>(e.tfinger.fingerId & 0xFFFF);
            if (e.type == SDL_FINGERDOWN)
                PointerDown(p, id);
            else if (e.type == SDL_FINGERUP)
                PointerUp(p, id);
            else
                pointer_.Drag(p, id);
            break;
        }
        case SDL_SENSORUPDATE:
            // A made-up reading counts as coming from a sensor the device has.
            if (e.sensor.which == SyntheticEvents::kAccelerometerId)
                Input::SetHasAccelerometer(true);
            else if (!accel_ || e.sensor.which != accelInstance_)
                break;
            Input::SetAccelerometer({e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]});
            break;
        case SDL_CONTROLLERDEVICEADDED:
            OpenFirstGamepad();
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Only the loss of the pad in use matters. Its handle and ID are cleared before the
            // search, because OpenFirstGamepad returns at once while pad_ is set; another
            // connected pad then takes over.
            if (pad_ && e.cdevice.which == padInstance_) {
                SDL_GameControllerClose(pad_);
                pad_ = nullptr;
                padInstance_ = -1;
                Input::SetGamepadConnected(false);
                OpenFirstGamepad();
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            // Events of pads other than the opened one are ignored.
            if (e.cbutton.which != padInstance_) break;
            bool known = false;
            GamepadButton b = ButtonOf(e.cbutton.button, &known);
            if (known) Input::SetButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            if (e.caxis.which != padInstance_) break;
            bool known = false;
            GamepadAxis a = AxisOf(e.caxis.axis, &known);
            // Full deflection of 32767 becomes 1. The negative end, -32768, comes out a hair below
            // -1.
            if (known) Input::SetAxis(a, static_cast<float>(e.caxis.value) / 32767.0f);
            break;
        }
        default:
            break;
    }
}

// A key press is offered in turn to the window keys, the console, an open dropdown and the focused
// text field, and reaches the game only if none of them keeps it. Releases skip this chain.
void RenderModule::HandleKey(const SDL_Event& e) {
    Key key = KeyFromScancode(e.key.keysym.scancode);
    bool down = e.type == SDL_KEYDOWN;
    if (!down) {
        Input::SetKey(key, false);  // a release always counts, so no key sticks
        return;
    }
    // Auto-repeat is dropped for everyone, so holding Backspace in a field removes one character
    // only.
    if (e.key.repeat) return;
    switch (key) {
        case Key::F11:
            window_.ToggleFullscreen();
            return;
        case Key::F3:
            overlay_.visible = !overlay_.visible;
            return;
        case Key::Backquote:
            console_.Toggle();
            return;
        default:
            break;
    }
    if (console_.isOpen()) {
        if (key == Key::Escape) console_.SetOpen(false);
        return;  // typing goes to the console only
    }
    // Escape closes the open list and is used up by that; a second press reaches the game.
    if (key == Key::Escape && ui_.openDropdown()) {
        ui_.CloseDropdown();
        return;
    }
    if (InputField* f = FocusedField()) {
        if (key == Key::Backspace) {
            std::string t = f->text;
            RemoveLastCodePoint(t);
            f->SetText(t);
        } else if (key == Key::Return) {
            // Return ends the edit, but the key itself is still kept from the game by the check
            // below.
            f->EndEdit();
        }
        if (key != Key::Escape) return;  // typing does not drive; Escape still pauses
    }
    Input::SetKey(key, true);
}

// Returns whether the press was taken as a pointer press. An advert comes first and gives false,
// so the mouse neither drags nor sends a release for it. The dropdown list is asked before the
// canvases, and only for the mouse, pointer 0.
bool RenderModule::PointerDown(Vec2 p, int id) {
    if (ads_ && AdOverlay::Press(*ads_, p, window_.size())) return false;
    if (id == 0 && ui_.PressOnDropdownList(p)) return true;
    pointer_.PointerDown(p, id);
    return true;
}

// The release yields the control that was clicked, if there was one. dynamic_cast gives null for
// null and for other kinds of control, so only a clicked dropdown opens its list.
void RenderModule::PointerUp(Vec2 p, int id) {
    Selectable* clicked = pointer_.PointerUp(p, id);
    if (auto* d = dynamic_cast<Dropdown*>(clicked)) ui_.OpenDropdown(d);
}

void RenderModule::Scroll(float dx, float dy) {
    // Scrolling acts at the last known mouse position, which means nothing once the mouse has left
    // the window.
    if (!Engine::Exists() || !mouseInside_) return;
    pointer_.Scroll(mouse_, {dx, dy});
}

// ---- drawing ----

void RenderModule::Draw() {
    // Headless frames (a replay's seek) draw nothing, unless a screenshot waits.
    if (Engine::Get().headless() && screenshotPath_.empty()) return;
    // With drawEvery_ at 3, two calls only count up and return, and the third draws and sets the
    // count back to 0. A waiting screenshot is tested before the count, so it draws at once.
    if (drawEvery_ > 1 && screenshotPath_.empty() && ++sinceDrawn_ < drawEvery_) return;
    // While a scene switch is pending, the screen keeps the first frame drawn after it was asked
    // for (the loading panel): the frames until the new scene is in draw nothing new.
    const bool switching = Engine::Get().sceneSwitchPending();
    // On the first frame of a switch the flag is still false, so that frame is drawn and sets it.
    // Later ones return here until the switch is over, when the next drawn frame clears the flag.
    if (switching && drawnWhileSwitching_ && screenshotPath_.empty()) return;
    drawnWhileSwitching_ = switching;
    sinceDrawn_ = 0;
    Uint64 t0 = SDL_GetPerformanceCounter();
    SDL_GL_MakeCurrent(window_.sdl(), window_.glContext());
    ImGui::SetCurrentContext(imgui_);
    std::string content = ContentDir();
    int dw = 0, dh = 0;
    // This is the size in pixels, which on high-density screens can be larger than the window size
    // used for the UI and the mouse.
    window_.DrawableSize(&dw, &dh);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // If the scene never started, the UI is still drawn, so the console stays usable.
    if (ok_) DrawScene(dw, dh, content);
    stages_.scene = MsSince(t0);

    Uint64 t1 = SDL_GetPerformanceCounter();
    ImGui_ImplOpenGL3_NewFrame();  // makes the atlas texture on the first frame
    // Has to follow the backend's new frame, which creates the texture that the sprites are bound
    // to.
    atlas_.Bind(*ImGui::GetIO().Fonts);
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    UiFrameState st;
    st.screen = window_.size();
    st.mouse = mouse_;
    st.mouseInside = mouseInside_;
    bool covered = ads_ && AdOverlay::Covering(*ads_);
    // Nothing counts as hovered under a full-screen advert or when the mouse is outside the
    // window.
    st.hovered = mouseInside_ && !covered ? pointer_.Pick(mouse_) : nullptr;
    st.pressed = pointer_.pressed(0);
    // Unscaled time keeps the UI moving while the game's time scale is zero.
    st.time = Time::unscaledTime();
    ui_.Draw(ImGui::GetBackgroundDrawList(), ImGui::GetForegroundDrawList(), st, content);
    DrawGuiPictures(ImGui::GetBackgroundDrawList(), textures_, atlas_, content);
    // Over the canvases, under the console and the overlay (ImGui windows draw above the
    // background list).
    if (ads_) AdOverlay::Draw(ImGui::GetBackgroundDrawList(), fonts_, *ads_, st.screen);
    if (!notice.empty()) DrawNotice(st.screen);
    bool shoot = !screenshotPath_.empty();
    // Screenshots show the game, not the developer panels.
    if (!shoot) {
        console_.Draw();
        overlay_.Draw(stages_, scene_.stats(), console_.isOpen() ? console_.Height() : 0);
    }
    ImGui::Render();
    stages_.ui = MsSince(t1);

    Uint64 t2 = SDL_GetPerformanceCounter();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // Read after the UI has been drawn and before the swap, since the back buffer's contents are
    // undefined once it has been presented.
    if (shoot) Capture(dw, dh);
    stages_.submit = MsSince(t2);

    Uint64 t3 = SDL_GetPerformanceCounter();
    window_.Swap();
    stages_.present = MsSince(t3);

    // The frame time is the last full interval seen by BeginFrame, while the draw time below
    // belongs to this very frame and includes the swap.
    times_.frameMs = lastFrameMs_;
    // The frame loop's own figures, unless the app reported others.
    const FrameCost& cost = Engine::Get().frameCost();
    // A figure reported by the app counts when it is zero or more; a negative one falls back to
    // the engine's. The report is reset after use, so it serves one drawn frame.
    times_.simulationMs = reported_.simulationMs >= 0 ? reported_.simulationMs : cost.simulationMs;
    times_.physicsMs = reported_.physicsMs >= 0 ? reported_.physicsMs : cost.physicsMs;
    times_.drawMs = MsSince(t0);
    reported_ = {};
    overlay_.Record(times_);
}

// Keeps a corrected copy of the settings and passes the quality preset on to the scene and the
// particles. DrawScene reads the scale and level from the copy, so a change shows at the next
// drawn frame.
void RenderModule::SetSettings(const RenderSettings& s) {
    settings_ = s;
    // Clamping cannot repair a NaN, so a value that is not finite is replaced by 1, the window's
    // own size.
    settings_.renderScale =
        std::isfinite(s.renderScale)
            ? Clamp(s.renderScale, RenderSettings::kMinScale, RenderSettings::kMaxScale)
            : 1.0f;
    QualityPreset q = QualityPresetFor(s.qualityLevel);
    settings_.qualityLevel = std::clamp(s.qualityLevel, 0, kQualityLevels - 1);
    scene_.shadowMapSize = q.shadowMapSize;
    scene_.shadowTaps = q.shadowTaps;
    // The density is static: it applies to the particle systems of the whole program, not just to
    // this module.
    ParticleSystem::density = q.effectDensity;
}

// Renders at the scaled size into an offscreen target and copies the result to the window,
// resolving multisampling on the way. width and height are the window's pixels, w and h the
// scene's. On return framebuffer 0, the window, is bound for the UI.
void RenderModule::DrawScene(int width, int height, const std::string& content) {
    int samples = QualityPresetFor(settings_.qualityLevel).msaaSamples;
    // At a scale of 0.75 a window of 1280x720 gives a scene of 960x540. The lower bound of 1 keeps
    // a tiny or minimised window from asking for an empty buffer.
    int w = std::max(1, static_cast<int>(std::lround(width * settings_.renderScale)));
    int h = std::max(1, static_cast<int>(std::lround(height * settings_.renderScale)));
    sceneW_ = w;
    sceneH_ = h;
    if (targetRefused_ || (samples == 0 && w == width && h == height)) {
        // Straight into the window: no picture of its own to copy.
        FreeSceneTarget();
        scene_.Render(width, height, textures_, content);
        return;
    }
    SceneTarget& t = target_;
    // The buffers are kept between frames and rebuilt only when the size or the sample count
    // changes.
    if (t.width != w || t.height != h || t.samples != samples) {
        FreeSceneTarget();
        t.width = w;
        t.height = h;
        t.samples = samples;
        glGenFramebuffers(1, &t.fbo);
        glGenRenderbuffers(1, &t.color);
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.color);
        // A sample count of 0 gives ordinary storage, so a scene that is only scaled uses this
        // same call. Colour and depth must have equal sample counts for the framebuffer to be
        // complete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // A multisampled picture is resolved at its own size first: the resolving copy cannot
        // scale.
        if (samples > 0 && (w != width || h != height)) {
            glGenFramebuffers(1, &t.resolveFbo);
            glGenRenderbuffers(1, &t.resolveColor);
            glBindRenderbuffer(GL_RENDERBUFFER, t.resolveColor);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
            glBindRenderbuffer(GL_RENDERBUFFER, 0);
            glBindFramebuffer(GL_FRAMEBUFFER, t.resolveFbo);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      t.resolveColor);
        }
        if (!complete) {
            // Said once; from then on the scene goes straight into the window.
            Log::Warning("render: no picture of " + std::to_string(w) + "x" + std::to_string(h) +
                         " with " + std::to_string(samples) +
                         " samples; drawing the scene at the window's size");
            FreeSceneTarget();
            // With this set, later calls take the direct path at the top and do not try the
            // allocation again.
            targetRefused_ = true;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            scene_.Render(width, height, textures_, content);
            return;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    scene_.Render(w, h, textures_, content);
    unsigned from = t.fbo;
    // Multisampled and scaled: the first copy merges the samples at an unchanged size, and the
    // second, below, stretches the single-sampled result to the window.
    if (t.resolveFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.resolveFbo);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        from = t.resolveFbo;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // At equal sizes the copy is exact, and it may resolve the samples directly. At different
    // sizes linear filtering smooths the stretched picture.
    glBlitFramebuffer(0, 0, w, h, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      w == width && h == height ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// A zero fbo means there is no target, so repeated calls do nothing. Needs the window's GL context
// to be current. Resetting the struct clears the stored size as well, so the next offscreen draw
// builds new buffers.
void RenderModule::FreeSceneTarget() {
    SceneTarget& t = target_;
    if (!t.fbo) return;
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteRenderbuffers(1, &t.color);
    glDeleteRenderbuffers(1, &t.depth);
    if (t.resolveFbo) glDeleteFramebuffers(1, &t.resolveFbo);
    if (t.resolveColor) glDeleteRenderbuffers(1, &t.resolveColor);
    t = {};
}

// Centres the text near the bottom edge on a red box. On a 1280x720 screen a text of 200x18 starts
// at (540, 688), and its box runs from (530, 683) to (750, 711). Rounding the position keeps the
// letters on whole units.
void RenderModule::DrawNotice(Vec2 screen) {
    constexpr float kPx = 18;
    ImFont* font = fonts_.For(kPx);
    if (!font) return;
    ImDrawList* list = ImGui::GetForegroundDrawList();
    const ImVec2 size = font->CalcTextSizeA(kPx, FLT_MAX, 0, notice.c_str());
    const ImVec2 at{std::round((screen.x - size.x) * 0.5f), std::round(screen.y - size.y - 14)};
    list->AddRectFilled({at.x - 10, at.y - 5}, {at.x + size.x + 10, at.y + size.y + 5},
                        IM_COL32(120, 20, 20, 220), 6);
    list->AddText(font, kPx, at, IM_COL32(255, 255, 255, 255), notice.c_str());
}

void RenderModule::RequestScreenshot(const std::string& path) {
    // Only one request is held: a second one before the next Draw replaces the first.
    screenshotPath_ = path;
}

// Copies the back buffer into a file and leaves the outcome in shot_, whether it worked or not.
void RenderModule::Capture(int width, int height) {
    shot_ = {};
    shot_.path = screenshotPath_;
    shot_.frame = Time::frameCount();
    // Cleared before the work starts, so a failed shot is not tried again in every frame.
    screenshotPath_.clear();
    PixelImage img;
    img.width = width;
    img.height = height;
    img.rgba.resize(static_cast<size_t>(width) * height * 4);
    // Rows are packed without padding, as PixelImage expects them.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    // OpenGL counts rows from the bottom; pictures from the top.
    size_t row = static_cast<size_t>(width) * 4;
    // Rows are swapped in pairs from the outside in. With 5 rows, 0 changes with 4 and 1 with 3,
    // and row 2 stays where it is.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(img.rgba.begin() + static_cast<long>(row * y),
                         img.rgba.begin() + static_cast<long>(row * (y + 1)),
                         img.rgba.begin() + static_cast<long>(row * (height - 1 - y)));
    std::error_code ec;
    auto parent = std::filesystem::path(shot_.path).parent_path();
    // The error code is not examined here: if the folder could not be made, writing the file fails
    // and reports it.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    shot_.ok = WritePng(shot_.path, img, &shot_.error);
    shot_.width = width;
    shot_.height = height;
    if (shot_.ok)
        Log::Info("screenshot: " + shot_.path + " (" + std::to_string(width) + "x" +
                  std::to_string(height) + ")");
    else
        Log::Warning("screenshot: " + shot_.error);
}

void RenderModule::DispatchConsoleLines() {
    // Lines are taken from the console even when no handler is set; they are then dropped rather
    // than kept for later.
    for (const std::string& line : console_.TakeLines())
        if (consoleHandler_) consoleHandler_(line);
}

}  // namespace th

#ifdef __EMSCRIPTEN__
// The page's way into the console (Module.trailheadConsole in tools/web/pre.js): the line runs
// after the current frame, as one typed into the on-screen console; its output goes to the
// page's console log. 0 while no window is open.
extern "C" EMSCRIPTEN_KEEPALIVE int th_web_console(const char* line) {
    if (!th::g_pageModule) return 0;
    th::g_pageModule->console().Submit(line);
    return 1;
}
#endif
