#pragma once
// Runs the real game binary headless on a script and collects what it prints.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace th::test {

struct RunResult {
    // Stays -1 when the pipe cannot be opened or the command does not exit normally.
    int status = -1;
    std::string output;
    std::vector<std::string> lines;
    bool Has(const std::string& line) const {
        for (auto& l : lines)
            if (l == line) return true;
        return false;
    }
};

// A fresh data folder that goes away with the object.
class TempDir {
public:
    explicit TempDir(const std::string& tag) {
        static int n = 0;
        // The process id keeps parallel test binaries apart, and the counter keeps folders within
        // one process apart even under the same tag.
        path_ = std::filesystem::temp_directory_path() /
                ("th_" + tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string str() const { return path_.string(); }
    std::filesystem::path path() const { return path_; }

private:
    std::filesystem::path path_;
};

// `env` goes in front of the command ("SDL_VIDEODRIVER=offscreen"); headless false runs it with
// its window.
inline RunResult RunGame(const std::string& script, const std::string& dataDir,
                         const std::string& extraArgs = "", const std::string& env = "",
                         bool headless = true) {
    std::string scriptPath = dataDir + "/script.txt";
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the game starts.
    std::ofstream(scriptPath) << script;
    std::string cmd = env + " " + std::string(TRAILHEAD_BIN) + (headless ? " --headless" : "") +
                      " --data-dir '" + dataDir + "' " + extraArgs + " --script '" + scriptPath +
                      "' 2>&1";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    // Reads to end of file before pclose, so a game that prints a lot cannot stall on a full pipe.
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        r.output.append(buf, n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    size_t start = 0;
    while (start < r.output.size()) {
        size_t nl = r.output.find('\n', start);
        // A last line without a newline is still kept: "a\n\nb" gives "a", "" and "b", while a
        // trailing newline adds no empty entry.
        if (nl == std::string::npos) nl = r.output.size();
        r.lines.push_back(r.output.substr(start, nl - start));
        start = nl + 1;
    }
    return r;
}

// The game in its window on SDL's offscreen driver, `args` after the window's size ("--offline",
// "--no-sound"). (Mesa keeps allocations until exit; leak reports of a sanitizer build are not
// ours here.)
inline RunResult RunInWindow(const std::string& script, const std::string& dataDir,
                             const std::string& size = "640x360", const std::string& args = "") {
    return RunGame(script, dataDir, "--window " + size + " " + args,
                   "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0", /*headless=*/false);
}

// True when the game could not open its window (no OpenGL context on this machine).
inline bool NoWindow(const RunResult& r) {
    return r.output.find("no window") != std::string::npos;
}

// CI sets CI=true. There a window test without an OpenGL context is a broken set-up and fails;
// on a developer's machine without one it is skipped.
inline bool InCi() {
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

}  // namespace th::test

#define TH_SKIP_WITHOUT_WINDOW(why)                                                     \
    do {                                                                                \
        if (::th::test::InCi()) FAIL() << "no OpenGL context under CI=true: " << (why); \
        GTEST_SKIP() << "no OpenGL here: " << (why);                                    \
    } while (0)
