// content/scenes/app.json as the app reads it: a file added to the running scene.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"

namespace {

// A content folder of our own, whose app.json each input replaces; the shipped scenes folder
// is linked in so includes resolve.
const std::string& ContentDir() {
    static const std::string dir = [] {
        namespace fs = std::filesystem;
        const fs::path d = fs::temp_directory_path() / ("th-fuzz-app-" + std::to_string(getpid()));
        fs::create_directories(d / "scenes");
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(fs::path(TRAILHEAD_FUZZ_CONTENT) / "scenes"))
            if (e.path().filename() != "app.json")
                fs::create_symlink(e.path(), d / "scenes" / e.path().filename(), ec);
        for (const char* sub : {"levels", "vehicles"})
            fs::create_directory_symlink(fs::path(TRAILHEAD_FUZZ_CONTENT) / sub, d / sub, ec);
        return d.string();
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    th::fuzz::Init();
    std::ofstream(ContentDir() + "/scenes/app.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    th::EngineConfig cfg;
    cfg.contentDir = ContentDir();
    th::Engine engine(cfg);
    std::string error;
    engine.AddObjectsFromFile("scenes/app.json", &error);
    return 0;
}
