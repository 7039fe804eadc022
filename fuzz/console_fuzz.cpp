// The script console's line parser over a live engine with the app-wide objects: every command,
// argument and value conversion. Each input is a script; runs are cut short after a few frames.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "app/Commands.h"
#include "app/Console.h"
#include "platform/store/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    th::fuzz::Init();
    th::Prefs::Install(nullptr);  // a fresh in-memory store
    th::Engine engine(th::fuzz::ContentConfig());
    std::string error;
    engine.AddObjectsFromFile("scenes/app.json", &error);
    th::Console console(engine, [](const std::string&) {});
    th::AddAppCommands(console, engine);
    long frames = 0;
    console.onFrame = [&frames] { ++frames; };
    console.stopRequested = [&frames] { return frames > 120; };
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    console.Run(script);
    return 0;
}
