#include "app/App.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Commands.h"
#include "app/Console.h"
#include "app/PauseKey.h"
#include "app/Wiring.h"
#include "audio/VoiceDialogs.h"
#include "city/CityTypes.h"
#include "core/CoreTypes.h"
#include "garage/GarageTypes.h"
#include "keys/SavedKeys.h"
#include "level/LevelTypes.h"
#include "level/UIManager.h"
#include "menu/GraphicsSettings.h"
#include "menu/MenuTypes.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/analytics/LocalAnalytics.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/Device.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainLoop.h"
#include "platform/engine/Random.h"
#include "platform/engine/Trace.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Input.h"
#include "platform/render/KeyMap.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/SyntheticEvents.h"
#include "platform/render/Window.h"
#include "platform/store/FolderLock.h"
#include "platform/store/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTypes.h"
#include "platform/vehicle/DriveInput.h"
#include "platform/vehicle/MobileController.h"
#include "platform/vehicle/VehicleTypes.h"
#include "platform/web/FileStorage.h"
#include "promo/PromoSettings.h"
#include "promo/PromoTypes.h"
#include "promo/UTM_Handler.h"
#include "props/PropsTypes.h"
#include "racing/RacingTypes.h"
#include "replay/ReplayDirector.h"
#include "replay/ReplayViewer.h"
#include "replay/ShowMe.h"

namespace th {

namespace fs = std::filesystem;

// A given folder wins, then XDG_DATA_HOME, then HOME, then a folder under the working directory. A
// variable set to empty text counts as unset. With only HOME=/home/sam set, the result is
// /home/sam/.local/share/trailhead.
std::string ResolveDataDir(const std::string& given) {
    std::string dir = given;
    if (dir.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (xdg && *xdg)
            dir = std::string(xdg) + "/trailhead";
        else if (home && *home)
            dir = std::string(home) + "/.local/share/trailhead";
        else
            dir = "./trailhead-data";
    }
    // The error-code form keeps a failed creation from throwing. The path is returned either way,
    // and RunApp copes with an unusable folder when it tries to open the store there.
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

void RegisterAllTypes() {
    RegisterEngineTypes();
    RegisterUiTypes();
    RegisterAudioPlatformTypes();
    RegisterAudioTypes();
    RegisterAnimTypes();
    RegisterPhysicsTypes();
    RegisterVehicleTypes();
    RegisterRenderTypes();
    RegisterCoreTypes();
    RegisterMenuTypes();
    RegisterGarageTypes();
    RegisterLevelTypes();
    RegisterRacingTypes();
    RegisterCityTypes();
    RegisterPromoTypes();
    RegisterPropsTypes();
    RegisterReplayTypes();
}

namespace {

bool ReadBuildList(const std::string& contentDir, std::vector<BuildEntry>* out,
                   std::string* error) {
    std::string path = contentDir + "/scenes/build.json";
    std::string text, why;
    if (!ReadRegularFile(path, &text, &why)) {
        *error = path + ": cannot be read (" + why + ")";
        return false;
    }
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_array()) {
        *error = "scenes/build.json: expected a list of {\"name\", \"file\"}";
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& e = j[i];
        if (e.is_null()) {
            out->push_back({});
            continue;
        }
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() ||
            !e.contains("file") || !e["file"].is_string()) {
            *error = "scenes/build.json: /" + std::to_string(i) +
                     ": expected {\"name\", \"file\"} or null";
            return false;
        }
        out->push_back({e["name"].get<std::string>(), e["file"].get<std::string>()});
    }
    return true;
}

}  // namespace

namespace {

// A window drawn off screen (SDL_VIDEODRIVER=offscreen) or under CI is a test's: links stay traced.
bool WindowIsForTests() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const char* ci = std::getenv("CI");
    return (driver && std::string(driver) == "offscreen") || (ci && std::string(ci) == "true");
}

// The saved game inside the data folder.
constexpr const char* kSaveFile = "progress.db";

// --export-save FILE / --import-save FILE: copy the saved game out or in, and stop.
int TransferSave(const AppOptions& opt, const std::string& savePath) {
    std::string error;
    if (!opt.exportSave.empty()) {
        if (!ExportSqliteStore(savePath, opt.exportSave, &error)) {
            std::cerr << "trailhead: cannot export the saved game: " << error << '\n';
            return 2;
        }
        std::cout << "trailhead: saved game exported to " << opt.exportSave << '\n';
        return 0;
    }
    // Never under a running game, whose later writes would mix into the import.
    const auto lock = FolderLock::Take(fs::path(savePath).parent_path().string(), &error);
    if (!lock || !ImportSqliteStore(opt.importSave, savePath, &error)) {
        std::cerr << "trailhead: cannot import " << opt.importSave << ": " << error
                  << " (the saved game is unchanged)\n";
        return 2;
    }
    std::cout << "trailhead: saved game imported from " << opt.importSave << '\n';
    return 0;
}

// The driving keys the player rebound; broken text in the save is reported and left there, and
// the default keys drive.
void ApplyStoredBindings() {
    DriveBindings bindings = DriveBindings::Defaults();
    if (Prefs::Get().HasKey(key::DriveBindings)) {
        std::string why;
        if (!DriveBindings::Parse(Prefs::Get().GetString(key::DriveBindings), &bindings, &why))
            Log::Warning("the saved driving keys are unreadable (" + why +
                         "); the default keys drive");
    }
    Input::SetBindings(bindings);
}

// touch down <finger> <x> <y> | touch down <finger> <object name or path> | touch move <finger>
// <x> <y> | touch up <finger>: real finger events, x and y as fractions of the window (an object
// puts the finger on its centre); tilt <x> <y> <z>: an accelerometer reading in m/s². Each runs
// one frame.
void AddTouchCommands(Console& console, Engine& engine, RenderModule& render) {
    console.AddCommand("touch", [&console, &engine, &render](const std::string& args) {
        const char* usage =
            "touch down <finger> <x> <y> | touch down <finger> <object> | touch move <finger> <x> "
            "<y> | touch up <finger>";
        std::istringstream in(args);
        std::string verb;
        long long finger = -1;
        if (!(in >> verb >> finger) || finger < 0 ||
            (verb != "down" && verb != "move" && verb != "up"))
            throw ScriptError{usage};
        std::string rest;
        std::getline(in >> std::ws, rest);
        Vec2 at;
        if (verb != "up") {
            std::istringstream xy(rest);
            float x = 0, y = 0;
            std::string extra;
            if (xy >> x >> y && !(xy >> extra)) {
                if (!(x >= 0 && x <= 1 && y >= 0 && y <= 1))
                    throw ScriptError{"touch: x and y are fractions of the window, 0 to 1"};
                at = {x, y};
            } else if (verb == "down" && !rest.empty()) {
                GameObject* go = engine.Find(rest);
                auto* rt = go ? go->GetComponent<RectTransform>() : nullptr;
                if (!rt) throw ScriptError{"touch: no active widget '" + rest + "'"};
                Vec2 size = render.window().size();
                Rect r = rt->ScreenRect(size);
                at = {(r.x + r.width * 0.5f) / size.x, (r.y + r.height * 0.5f) / size.y};
            } else {
                throw ScriptError{usage};
            }
        } else if (!rest.empty()) {
            throw ScriptError{usage};
        }
        using Action = SyntheticEvents::FingerAction;
        SyntheticEvents(render.window())
            .Finger(verb == "down"   ? Action::Down
                    : verb == "move" ? Action::Move
                                     : Action::Up,
                    finger, at);
        console.RunFrames(1);
    });
    console.AddCommand("tilt", [&console, &render](const std::string& args) {
        std::istringstream in(args);
        Vec3 g;
        std::string extra;
        if (!(in >> g.x >> g.y >> g.z) || (in >> extra) || !std::isfinite(g.x) ||
            !std::isfinite(g.y) || !std::isfinite(g.z))
            throw ScriptError{"tilt <x> <y> <z> (m/s², the device's axes)"};
        SyntheticEvents(render.window()).Accelerometer(g);
        console.RunFrames(1);
    });
}

// The running game: engine, console, window and sound. It lives on the heap because in a
// browser the interactive loop goes on after RunApp has returned (see MainLoop.h). Members go in
// the reverse order of their making.
struct Session {
    explicit Session(const EngineConfig& cfg) : engine(cfg) {}
    Engine engine;
    std::unique_ptr<Console> console;
    std::unique_ptr<Window> window;
    std::unique_ptr<RenderModule> render;
    std::unique_ptr<AudioMixer> mixer;
};

// Takes the modules out of the engine, ends the session, then saves and closes the store.
void EndSession(std::unique_ptr<Session> s, int sink) {
    if (s->render) s->engine.RemoveModule(s->render.get());
    if (s->mixer && s->mixer->isOpen()) {
        s->engine.RemoveModule(s->mixer.get());
        AudioOutput::SetCurrent(nullptr);
    }
    std::cout.flush();
    s.reset();
    Prefs::Get().Save();
    Prefs::Install(nullptr);
    Log::RemoveSink(sink);
    Trace::SetSink(nullptr);
}

// Interactive play: the splash opens, then the menu; frames follow real time until the window
// closes or the game quits, and then the session ends.
void PlayInWindow(std::unique_ptr<Session> session, int sink) {
    Session* s = session.release();
    s->engine.LoadScene(0);
    auto last =
        std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::steady_clock::now());
    RunMainLoop(
        [s, last] {
            if (s->render->quitRequested() || Device::quitRequested()) return false;
            auto now = std::chrono::steady_clock::now();
            float dt = std::chrono::duration<float>(now - *last).count();
            *last = now;
            s->engine.Frame(std::min(dt, 0.1f));
            ReplayViewer::RunPendingSeek(s->engine);
            s->render->DispatchConsoleLines();
            return true;
        },
        [s, sink] { EndSession(std::unique_ptr<Session>(s), sink); });
}

}  // namespace

int RunApp(const AppOptions& opt) {
    std::string contentDir = opt.contentDir.empty() ? TRAILHEAD_CONTENT_DIR : opt.contentDir;
    if (const char* env = std::getenv("TRAILHEAD_CONTENT"); env && *env && opt.contentDir.empty())
        contentDir = env;

    // Console output and log lines share standard output, in order.
    int sink = Log::AddSink([](const std::string& l) { std::cout << "log: " << l << '\n'; });

    std::string dataDir = ResolveDataDir(opt.dataDir);
    const std::string savePath = dataDir + "/" + kSaveFile;
    if (!opt.exportSave.empty() || !opt.importSave.empty()) {
        Log::RemoveSink(sink);
        return TransferSave(opt, savePath);
    }
    // One game at a time on a data folder; held until the store is closed at the end.
    std::string lockError;
    const auto lock = FolderLock::Take(dataDir, &lockError);
    if (!lock) {
        std::cerr << "trailhead: " << lockError << '\n';
        Log::RemoveSink(sink);
        return 2;
    }
    LocalAnalytics::Get().SetDataDir(dataDir);
    auto store = OpenSqliteStore(savePath);
    if (!store) {
        const std::string why = "no saved game can be written in " + dataDir;
        Log::Warning(why + "; progress lasts this run only");
        store = MakeMemoryStore(why);
    }
    Prefs::Install(std::move(store));
    ApplyStoredBindings();

    Device::OverrideSystemMemoryMB(opt.memoryMB);
    Device::SetOffline(opt.offline);
    Device::SetNetworkStateSource(Device::SystemNetworkUp);
    FileStorage::SetDataDir(dataDir);
    ReplayDirector::KeepIn(dataDir + "/replays");
    PromoSettings::Load(contentDir + "/promo/promotion.json", dataDir + "/promotion.json");
    if (!opt.promoUrl.empty()) {
        std::string why;
        if (!PromoSettings::OverrideEndpoint(opt.promoUrl, &why)) {
            std::cerr << "trailhead: --promo-url " << opt.promoUrl << ": " << why << '\n';
            Log::RemoveSink(sink);
            return 2;
        }
    }
    Trace::SetSink([](const std::string& channel, const std::string& text) {
        std::cout << channel << ": " << text << '\n';
    });
    // Links are traced; the window (below) also opens them.
    Device::SetLinkHandler([](const std::string& url) { Trace::Emit("link", url); });
    Random::InitState(opt.seed);
    RegisterAllTypes();
    WireGame();

    EngineConfig cfg;
    cfg.contentDir = contentDir;
    std::string error;
    if (!ReadBuildList(contentDir, &cfg.buildList, &error)) {
        std::cerr << "trailhead: " << error << '\n';
        Log::RemoveSink(sink);
        return 2;
    }

    int status = 0;
    {
        auto session = std::make_unique<Session>(cfg);
        Engine& engine = session->engine;
        // The objects the splash scene keeps across loads exist before the first command, so a
        // script may set their fields and then load any scene directly.
        if (!engine.AddObjectsFromFile("scenes/app.json", &error)) {
            std::cerr << "trailhead: " << error << '\n';
            Log::RemoveSink(sink);
            return 2;
        }
        session->console =
            std::make_unique<Console>(engine, [](const std::string& l) { std::cout << l << '\n'; });
        Console& console = *session->console;
        AddAppCommands(console, engine);
        console.stopRequested = [] { return Device::quitRequested(); };

        // The window, unless told to run headless or there is no display to open one on.
        std::unique_ptr<Window>& window = session->window;
        std::unique_ptr<RenderModule>& render = session->render;
        if (!opt.headless) {
            WindowConfig wc;
            // The scene's multisampling is the quality level's, in a picture of its own.
            wc.msaaSamples = 0;
            const char* driver = std::getenv("SDL_VIDEODRIVER");
            wc.allowOffscreen = driver && std::string(driver) == "offscreen";
            if (opt.windowWidth > 0 && opt.windowHeight > 0) {
                wc.width = opt.windowWidth;
                wc.height = opt.windowHeight;
            }
            std::string why;
            window = Window::Open(wc, &why);
            if (window) {
                render = std::make_unique<RenderModule>(*window);
                if (!render->ok()) {
                    why = render->why();
                    render.reset();
                    window.reset();
                }
            }
            if (!render)
                std::cout << "trailhead: no window (" << why
                          << "); running the demo script headless\n";
        }
        // Nothing shows the scenes: the frames leave out what only serves the view.
        engine.SetHeadless(!render);
        // Sound plays with the window; headless runs only keep the sources' state.
        std::unique_ptr<AudioMixer>& mixer = session->mixer;
        if (render && !opt.noSound) {
            mixer = std::make_unique<AudioMixer>(contentDir + "/sounds");
            if (mixer->Open()) {
                engine.AddModule(mixer.get());
                AudioOutput::SetCurrent(mixer.get());
            }
        }
        if (render && !WindowIsForTests()) {
            // In the window a link opens in the system browser: web links and the store's
            // app-details address only. Headless runs and tests only trace it.
            Device::SetLinkHandler([](const std::string& url) {
                Trace::Emit("link", url);
                if (!LinkMayOpen(url, PromoSettings::Get().storeAppDetails)) {
                    Log::Warning("link not opened (not a web or store link): " + url);
                    return;
                }
                if (!Window::OpenInBrowser(url)) Log::Warning("link could not be opened: " + url);
            });
        }
        if (render) {
            engine.AddModule(render.get());
            render->SetAdPresenter(&LocalAdNetwork::Get());
            render->onInput = [&render] {
                // Said in the window for as long as it lasts (the store logs it once).
                render->notice = Prefs::Get().saving() ? "" : "Progress is not being saved";
                render->SetSettings(GraphicsSettings::Current());
                // Keys and the gamepad drive the player's car (and hide the touch controls);
                // Escape (or losing focus) pauses.
                float vertical = Input::Axis("Vertical"), horizontal = Input::Axis("Horizontal");
                bool handbrake = Input::Axis("Handbrake") > 0.5f;
                DriveInput::SetAxes(vertical, horizontal, handbrake);
                if (vertical != 0 || horizontal != 0 || handbrake)
                    MobileController::NoteKeysOrPad();
                MobileController::touchScreen = Input::hasTouchScreen();
                Device::SetHasAccelerometer(Input::hasAccelerometer());
                if (Input::accelerometerUpdated())
                    MobileController::FeedTilt(Input::accelerometer());
                if (Input::pauseRequested()) PauseOrGoBack(Input::GetKeyDown(Key::Escape));
            };
            render->SetConsoleHandler(
                [&console](const std::string& line) { console.Execute(line, 0); });
            console.stopRequested = [&render] {
                return Device::quitRequested() || render->quitRequested();
            };
            console.AddCommand("screenshot", [&console, &render](const std::string& path) {
                if (path.empty()) throw ScriptError{"screenshot <file.png>"};
                render->RequestScreenshot(path);
                console.RunFrames(1);  // the next drawn frame
                if (!render->lastScreenshot().ok)
                    throw ScriptError{"screenshot failed: " + render->lastScreenshot().error};
            });
            // pictures: every sprite the last frame drew, with the window rectangle it showed in.
            console.AddCommand("pictures", [&console, &render](const std::string&) {
                for (const UiRenderer::Picture& p : render->ui().pictures())
                    console.Print("picture: " + p.sprite + " " +
                                  std::to_string(std::lround(p.rect.x)) + " " +
                                  std::to_string(std::lround(p.rect.y)) + " " +
                                  std::to_string(std::lround(p.rect.width)) + " " +
                                  std::to_string(std::lround(p.rect.height)));
            });
            // pointer click <x> <y>: a real mouse press and release at window point (x, y).
            console.AddCommand("pointer", [&console, &render](const std::string& args) {
                std::istringstream in(args);
                std::string verb;
                float x = 0, y = 0;
                if (!(in >> verb >> x >> y) || verb != "click")
                    throw ScriptError{"pointer click <x> <y>"};
                SyntheticEvents events(render->window());
                events.Click(Vec2{x, y});
                console.RunFrames(1);
            });
            // draw every <n>: the window draws only every n-th frame from here on (1: every
            // frame); screenshots still show the frame they are taken on.
            console.AddCommand("draw", [&render](const std::string& args) {
                std::istringstream in(args);
                std::string verb, extra;
                int n = 0;
                if (!(in >> verb >> n) || (in >> extra) || verb != "every" || n < 1)
                    throw ScriptError{"draw every <frames>"};
                render->SetDrawEvery(n);
            });
            // key down|up|press <name>: a real key event (names as SDL spells them: w, space,
            // escape, up, ...); press is down, one frame, up.
            console.AddCommand("key", [&console, &render](const std::string& args) {
                std::istringstream in(args);
                std::string verb, name, extra;
                const char* usage = "key down|up|press <key name>";
                if (!(in >> verb >> name) || (in >> extra) ||
                    (verb != "down" && verb != "up" && verb != "press"))
                    throw ScriptError{usage};
                Key key = KeyFromName(name);
                if (key == Key::Unknown) throw ScriptError{"unknown key '" + name + "'"};
                SyntheticEvents events(render->window());
                if (verb != "up") events.Key(key, true);
                if (verb == "press") {
                    console.RunFrames(1);
                    events.Key(key, false);
                }
                if (verb == "up") events.Key(key, false);
                console.RunFrames(1);
            });
            AddTouchCommands(console, engine, *render);
        } else {
            console.AddCommand("screenshot", [](const std::string&) {
                throw ScriptError{"screenshot needs a window (run without --headless)"};
            });
            console.AddCommand("key", [](const std::string&) {
                throw ScriptError{"key needs a window (run without --headless)"};
            });
            console.AddCommand("pictures", [](const std::string&) {
                throw ScriptError{"pictures needs a window (run without --headless)"};
            });
            console.AddCommand("draw", [](const std::string&) {});  // nothing is drawn headless
            for (const char* name : {"touch", "tilt"})
                console.AddCommand(name, [name](const std::string&) {
                    throw ScriptError{std::string(name) +
                                      " needs a window (run without --headless)"};
                });
        }

        std::string script = opt.script;
        if (!opt.headless && !render && script.empty()) script = contentDir + "/scripts/demo.txt";
        if (render && script.empty()) {
            PlayInWindow(std::move(session), sink);
            return 0;
        } else if (script.empty()) {
            std::cerr << "trailhead: --headless needs --script FILE|-\n";
            status = 2;
        } else if (script == "-") {
            status = console.Run(std::cin);
        } else if (std::error_code ec; fs::is_directory(script, ec)) {
            std::cout << "error: cannot read script " << script << ": it is a folder\n";
            status = 2;
        } else if (std::string text, why; !ReadRegularFile(script, &text, &why)) {
            // A pipe is read with --script - (standard input), never waited on by name.
            std::cerr << "trailhead: cannot read script " << script << " (" << why << ")\n";
            status = 2;
        } else {
            std::istringstream in(text);
            status = console.Run(in);
        }
        EndSession(std::move(session), sink);
    }
    return status;
}

}  // namespace th
