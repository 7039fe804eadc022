#include "app/Commands.h"

#include "app/AdsCommands.h"

#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"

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
}

}  // namespace th
