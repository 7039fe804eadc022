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
#include "app/Wiring.h"
#include "audio/VoiceDialogs.h"
#include "city/CityTypes.h"
#include "core/CoreTypes.h"
#include "garage/GarageTypes.h"
#include "level/LevelTypes.h"
#include "level/UIManager.h"
#include "menu/MenuTypes.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/analytics/LocalAnalytics.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/Device.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Trace.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Input.h"
#include "platform/render/KeyMap.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/SyntheticEvents.h"
#include "platform/render/Window.h"
#include "platform/store/Prefs.h"
#include "platform/ui/UiTypes.h"
#include "platform/vehicle/DriveInput.h"
#include "platform/vehicle/VehicleTypes.h"
#include "racing/RacingTypes.h"

namespace th {

namespace fs = std::filesystem;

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
}

namespace {

bool ReadBuildList(const std::string& contentDir, std::vector<BuildEntry>* out,
                   std::string* error) {
    std::string path = contentDir + "/scenes/build.json";
    std::ifstream in(path);
    if (!in) {
        *error = path + ": cannot be read";
        return false;
    }
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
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
    if (!ImportSqliteStore(opt.importSave, savePath, &error)) {
        std::cerr << "trailhead: cannot import " << opt.importSave << ": " << error
                  << " (the saved game is unchanged)\n";
        return 2;
    }
    std::cout << "trailhead: saved game imported from " << opt.importSave << '\n';
    return 0;
}

// Interactive play: the splash opens, then the menu; frames follow real time until the window
// closes or the game quits. `afterFirstFrame` runs once the first frame is on screen.
int PlayInWindow(Engine& engine, RenderModule& render,
                 const std::function<void()>& afterFirstFrame) {
    engine.LoadScene(0);
    auto last = std::chrono::steady_clock::now();
    bool first = true;
    while (!render.quitRequested() && !Device::quitRequested()) {
        auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        engine.Frame(std::min(dt, 0.1f));
        if (first) {
            first = false;
            afterFirstFrame();
            last = std::chrono::steady_clock::now();  // its time is not the game's
        }
        render.DispatchConsoleLines();
    }
    return 0;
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
    LocalAnalytics::Get().SetDataDir(dataDir);
    auto store = OpenSqliteStore(savePath);
    if (!store) {
        const std::string why = "no saved game can be written in " + dataDir;
        Log::Warning(why + "; progress lasts this run only");
        store = MakeMemoryStore(why);
    }
    Prefs::Install(std::move(store));

    Device::OverrideSystemMemoryMB(opt.memoryMB);
    Device::SetOffline(opt.offline);
    Trace::SetSink([](const std::string& channel, const std::string& text) {
        std::cout << channel << ": " << text << '\n';
    });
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
        Engine engine(cfg);
        // The objects the splash scene keeps across loads exist before the first command, so a
        // script may set their fields and then load any scene directly.
        if (!engine.AddObjectsFromFile("scenes/app.json", &error)) {
            std::cerr << "trailhead: " << error << '\n';
            Log::RemoveSink(sink);
            return 2;
        }
        Console console(engine, [](const std::string& l) { std::cout << l << '\n'; });
        AddAppCommands(console, engine);
        console.stopRequested = [] { return Device::quitRequested(); };

        // The window, unless told to run headless or there is no display to open one on.
        std::unique_ptr<Window> window;
        std::unique_ptr<RenderModule> render;
        if (!opt.headless) {
            WindowConfig wc;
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
        // Sound plays with the window; headless runs only keep the sources' state. Interactive
        // play opens the device once its first frame is on screen (the splash plays nothing,
        // and finding out that there is no device can take a tenth of a second); a script may
        // start a sound in its first frame, so it has the device from the start.
        std::unique_ptr<AudioMixer> mixer;
        auto openSound = [&] {
            if (!render || opt.noSound || mixer) return;
            mixer = std::make_unique<AudioMixer>(contentDir + "/sounds");
            if (mixer->Open()) {
                engine.AddModule(mixer.get());
                AudioOutput::SetCurrent(mixer.get());
            }
        };
        const bool interactive = render && opt.script.empty();
        if (!interactive) openSound();
        if (render) {
            engine.AddModule(render.get());
            render->SetAdPresenter(&LocalAdNetwork::Get());
            render->onInput = [&render] {
                // Said in the window for as long as it lasts (the store logs it once).
                render->notice = Prefs::Get().saving() ? "" : "Progress is not being saved";
                // Keys and the gamepad drive the player's car; Escape (or losing focus) pauses.
                DriveInput::SetAxes(Input::Axis("Vertical"), Input::Axis("Horizontal"),
                                    Input::Axis("Handbrake") > 0.5f);
                if (Input::pauseRequested())
                    if (UIManager* ui = UIManager::instance.get();
                        ui && ui->PanelAt(0) && ui->PanelAt(0)->activeSelf())
                        ui->btnPause();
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
        }

        std::string script = opt.script;
        if (!opt.headless && !render && script.empty()) script = contentDir + "/scripts/demo.txt";
        if (render && script.empty()) {
            status = PlayInWindow(engine, *render, openSound);
        } else if (script.empty()) {
            std::cerr << "trailhead: --headless needs --script FILE|-\n";
            status = 2;
        } else if (script == "-") {
            status = console.Run(std::cin);
        } else if (std::error_code ec; fs::is_directory(script, ec)) {
            std::cout << "error: cannot read script " << script << ": it is a folder\n";
            status = 2;
        } else {
            std::ifstream in(script);
            if (!in) {
                std::cerr << "trailhead: cannot read script " << script << '\n';
                status = 2;
            } else {
                status = console.Run(in);
            }
        }
        if (render) engine.RemoveModule(render.get());
        if (mixer && mixer->isOpen()) {
            engine.RemoveModule(mixer.get());
            AudioOutput::SetCurrent(nullptr);
        }
        std::cout.flush();
    }
    Prefs::Get().Save();
    Prefs::Install(nullptr);
    Log::RemoveSink(sink);
    Trace::SetSink(nullptr);
    return status;
}

}  // namespace th
