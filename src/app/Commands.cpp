/*
 * Lets a script act on the running game: it registers commands that press buttons, move the
 * selection, hold driving input and start or stop the autopilots. A handler reports a mistake by
 * throwing ScriptError, which Console::Execute turns into an error line that ends the run. The
 * handlers ask for no frames themselves, so a script follows them with wait or frames to let the
 * game move.
 */
#include "app/Commands.h"

#include "app/AdsCommands.h"
#include "app/CinemaCommands.h"
#include "app/ReplayCommands.h"
#include "city/CityAutopilot.h"
#include "core/GameManager.h"
#include "core/ModeTable.h"
#include "level/LevelAutopilot.h"
#include "level/NewSceneHandler.h"
#include "platform/engine/Trace.h"
#include "platform/vehicle/Autopilot.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/DriveInput.h"
#include "racing/RaceAutopilot.h"

#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"

#include <set>
#include <sstream>

namespace th {

namespace {

// An object by '/'-separated path from a scene root (active or not).
GameObject& ObjectAt(Engine& engine, const std::string& path) {
    if (path.empty()) throw ScriptError{"expected an object path"};
    GameObject* go = engine.FindPath(path);
    if (!go) throw ScriptError{"no object at '" + path + "'"};
    return *go;
}

}  // namespace

// Handlers that use the engine keep a reference to it, so it must outlive them. Console::Execute
// tries its own words first, so a command added here as "wait" or "set" would never run.
void AddAppCommands(Console& console, Engine& engine) {
    // A pointer press: nothing happens when the object is inactive in the hierarchy or its
    // button is not interactable (Button::Click checks both and selects first).
    console.AddCommand("click", [&engine](const std::string& args) {
        GameObject& go = ObjectAt(engine, args);
        Button* b = go.GetComponent<Button>();
        if (!b) throw ScriptError{"'" + args + "' has no Button"};
        b->Click();
    });
    console.AddCommand("select", [&engine](const std::string& args) {
        EventSystem::SetSelection(&ObjectAt(engine, args));
    });
    AddAdsCommands(console);
    AddCinemaCommands(console, engine);
    AddReplayCommands(console, engine);

    // drive <throttle -1..1> <steer -1..1> [handbrake 0|1]: held until changed.
    console.AddCommand("drive", [](const std::string& args) {
        std::istringstream in(args);
        float throttle = 0, steer = 0;
        int handbrake = 0;
        if (!(in >> throttle >> steer))
            throw ScriptError{"drive <throttle -1..1> <steer -1..1> [handbrake 0|1]"};
        if (!(in >> handbrake)) handbrake = 0;
        std::string extra;
        // A fourth value is refused, as in "drive 1 0 1 5". SetDrive comes after the checks, so a
        // refused line leaves the held input as it was.
        if (in >> extra || throttle < -1 || throttle > 1 || steer < -1 || steer > 1 ||
            (handbrake != 0 && handbrake != 1))
            throw ScriptError{"drive <throttle -1..1> <steer -1..1> [handbrake 0|1]"};
        DriveInput::SetDrive(throttle, steer, handbrake == 1);
    });
    // autopilot goal | race perfect|early|late | <object path> | off | break <rule>... | break none
    console.AddCommand("autopilot", [&engine](const std::string& args) {
        if (args == "off") {
            Autopilot::Stop();
            LevelAutopilot::StopAll();
            RaceAutopilot::StopAll();
            CityAutopilot::StopAll();
            // Driving input is held until changed, so neutral is set after the autopilots stop;
            // otherwise the last throttle could stay on.
            DriveInput::SetDrive(0, 0, false);
            return;
        }
        if (args == "goal") {
            std::string why;
            NewSceneHandler* nsh = NewSceneHandler::instance.get();
            // The handler is tested first, so the mode is read only when a handler exists; without
            // one, or in another mode, the level autopilot takes the goal.
            bool city = nsh && GameManager::Playing().mode == kModeCity;
            if (!(city ? CityAutopilot::Start(&why) : LevelAutopilot::Start(&why)))
                throw ScriptError{why};
            return;
        }
        if (args.rfind("break", 0) == 0 && (args.size() == 5 || args[5] == ' ')) {
            // The rules the next city drive breaks; "none" keeps them all again.
            std::istringstream in(args.substr(5));
            std::set<std::string> rules;
            std::string rule;
            while (in >> rule) {
                if (rule == "none") continue;
                if (!CityAutopilot::IsRule(rule))
                    throw ScriptError{"autopilot break signal|speed|indicator ... | none"};
                rules.insert(rule);
            }
            if (args.size() == 5)
                throw ScriptError{"autopilot break signal|speed|indicator ... | none"};
            // Replaces the earlier set only after each word has passed, so a bad rule changes
            // nothing. The set drops repeats and sorts: "break speed signal speed" is traced as
            // "breaks signal speed".
            CityAutopilot::rulesToBreak = rules;
            std::string list;
            for (auto& r : rules)
                list += (list.empty() ? "" : " ") + r;
            Trace::Emit("autopilot", "breaks " + (list.empty() ? std::string("none") : list));
            return;
        }
        if (args.rfind("race", 0) == 0 && (args.size() == 4 || args[4] == ' ')) {
            std::string why;
            // "race early" passes on "early". The size test matters for plain "race": substr(5) on
            // four characters would throw std::out_of_range.
            if (!RaceAutopilot::Start(args.size() > 5 ? args.substr(5) : "", &why))
                throw ScriptError{why};
            return;
        }
        // Keywords are matched before paths, so a root object named "goal" or "off" cannot be a
        // target here.
        GameObject& target = ObjectAt(engine, args);
        CarController* car = CarController::FindPlayer();
        if (!car) throw ScriptError{"no player vehicle to drive"};
        Autopilot::Start(
            Handle<CarController>(car), Handle<GameObject>(&target), [](const std::string& line) {
                // The report reads "autopilot: <what>"; print it as a trace line.
                auto colon = line.find(": ");
                Trace::Emit("autopilot",
                            colon == std::string::npos ? line : line.substr(colon + 2));
            });
    });
}

}  // namespace th
