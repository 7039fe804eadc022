// trailhead: the game. Without --headless it plays in a window (until the window exists it runs
// the demo script headless); with --headless --script FILE it runs a console script.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "app/App.h"

namespace {

void Usage() {
    std::fprintf(
        stderr,
        "usage: trailhead [--headless] [--data-dir DIR] [--seed N] [--memory-mb N] "
        "[--offline] [--no-sound] [--content DIR] [--window WIDTHxHEIGHT] [--promo-url URL] "
        "[--script FILE|-]\n"
        "       trailhead [--data-dir DIR] --export-save FILE | --import-save FILE\n");
}

// Accepts the text only if strtol consumes all of it: "12" gives 12, while "12px" and an empty
// text return false and leave *out unchanged.
bool ParseInt(const char* s, long* out) {
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (!s[0] || *end) return false;
    *out = v;
    return true;
}

}  // namespace

// Reads the arguments from left to right into an AppOptions, then lets RunApp supply the exit
// status. A malformed command line ends with status 2 before the app starts. When an option is
// repeated, the later value replaces the earlier one.
int main(int argc, char** argv) {
    th::AppOptions opt;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Captures i by reference, so fetching a value also moves the loop past it. The next
        // argument is taken as it stands, even if it begins with dashes. If there is none, the
        // process exits here.
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "trailhead: %s needs a value\n", what);
                std::exit(2);
            }
            return argv[++i];
        };
        long n = 0;
        if (a == "--headless") {
            opt.headless = true;
        } else if (a == "--data-dir") {
            opt.dataDir = value("--data-dir");
        } else if (a == "--content") {
            opt.contentDir = value("--content");
        } else if (a == "--script") {
            opt.script = value("--script");
        } else if (a == "--export-save") {
            opt.exportSave = value("--export-save");
        } else if (a == "--import-save") {
            opt.importSave = value("--import-save");
        } else if (a == "--promo-url") {
            opt.promoUrl = value("--promo-url");
        } else if (a == "--offline") {
            opt.offline = true;
        } else if (a == "--no-sound") {
            opt.noSound = true;
        } else if (a == "--seed") {
            if (!ParseInt(value("--seed"), &n)) return Usage(), 2;
            // The cast wraps modulo 2^32, so a seed of -1 becomes 4294967295. seedGiven is what
            // tells an explicit seed of 0 from no seed.
            opt.seed = static_cast<std::uint32_t>(n);
            opt.seedGiven = true;
        } else if (a == "--memory-mb") {
            if (!ParseInt(value("--memory-mb"), &n) || n <= 0) return Usage(), 2;
            opt.memoryMB = static_cast<int>(n);
        } else if (a == "--window") {
            // WIDTHxHEIGHT in pixels, each 64 to 8192.
            std::string v = value("--window");
            size_t x = v.find('x');
            long w = 0, h = 0;
            // "1280x720" splits at index 4 into "1280" and "720". Only the first x splits, so
            // "64x64x64" fails when ParseInt meets the second one. The limits are checked on the
            // long values, which keeps the casts to int below lossless.
            if (x == std::string::npos || !ParseInt(v.substr(0, x).c_str(), &w) ||
                !ParseInt(v.substr(x + 1).c_str(), &h) || w < 64 || h < 64 || w > 8192 || h > 8192)
                return Usage(), 2;
            opt.windowWidth = static_cast<int>(w);
            opt.windowHeight = static_cast<int>(h);
        } else if (a == "--help" || a == "-h") {
            // Help that was asked for ends with status 0, unlike the same text after a mistake.
            Usage();
            return 0;
        } else {
            std::fprintf(stderr, "trailhead: unknown option '%s'\n", a.c_str());
            Usage();
            return 2;
        }
    }
    // Checked after the loop so that the order of the two options does not matter.
    if (!opt.exportSave.empty() && !opt.importSave.empty()) {
        std::fprintf(stderr, "trailhead: --export-save and --import-save go one at a time\n");
        return 2;
    }
    return th::RunApp(opt);
}
