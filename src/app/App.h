#pragma once
// Start-up shared by every way of running the game: options, the data folder, the store, the
// engine with its build list, the app-wide objects and the console.
#include <cstdint>
#include <string>

namespace th {

struct AppOptions {
    bool headless = false;
    std::string dataDir;     // empty: $XDG_DATA_HOME/trailhead or ~/.local/share/trailhead
    std::string contentDir;  // empty: the content folder the game was built with
    std::string script;      // "-" for standard input
    std::uint32_t seed = 1;
    bool seedGiven = false;
    int memoryMB = 0;  // 0: the machine's
    bool offline = false;
    bool noSound = false;                   // the window opens without the sound device
    int windowWidth = 0, windowHeight = 0;  // 0: the window's default size
    std::string exportSave;  // --export-save FILE: copy the saved game to FILE and stop
    std::string importSave;  // --import-save FILE: replace the saved game with FILE and stop
    std::string promoUrl;    // --promo-url URL: the promotion server (plain http to loopback only)
};

// The data folder the options name (created if missing).
std::string ResolveDataDir(const std::string& given);
// Registers every component type of the game with the registry (idempotent).
void RegisterAllTypes();
// Runs the game as the options say; returns the process exit status.
int RunApp(const AppOptions& opt);

}  // namespace th
