#pragma once
// Runs the game binary on a console script, as a process of its own, and reports what it cost:
// for the benchmarks of launch time and memory.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace th::bench {

struct GameRun {
    bool ok = false;       // exited with status 0
    double wallMs = 0;     // start to exit
    double cpuMs = 0;      // user and system time of the process and its threads
    double peakRssMb = 0;  // peak resident memory of the game
    double markMs = -1;    // start to the first output line holding `mark`, when asked for
};

// `args` come after the binary (--data-dir and --script are added); a window opens on SDL's
// offscreen driver unless "--headless" is among them. The game's output goes to a terminal of
// its own, so that it comes line by line, and is dropped; a line holding `mark` is timed.
inline GameRun RunGameProcess(const std::vector<std::string>& args, const std::string& script,
                              const std::string& mark = "") {
    namespace fs = std::filesystem;
    static int n = 0;
    fs::path dir = fs::temp_directory_path() /
                   ("th_bench_" + std::to_string(getpid()) + "_" + std::to_string(n++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string scriptPath = (dir / "script.txt").string();
    std::ofstream(scriptPath) << script;
    std::vector<std::string> all = {TRAILHEAD_BIN, "--data-dir", dir.string()};
    all.insert(all.end(), args.begin(), args.end());
    all.push_back("--script");
    all.push_back(scriptPath);
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    GameRun run;
    auto t0 = std::chrono::steady_clock::now();
    int terminal = -1;
    pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        execv(TRAILHEAD_BIN, argv.data());
        _exit(127);
    }
    if (pid > 0) {
        // The peak is read from the game's own memory map while it runs (its rusage would count
        // the pages of this process it was forked from), every 10 ms and at each output.
        const std::string status = "/proc/" + std::to_string(pid) + "/status";
        std::string seen;
        char buf[4096];
        for (;;) {
            pollfd p{terminal, POLLIN, 0};
            int ready = poll(&p, 1, 10);
            if (std::ifstream in(status); in)
                for (std::string line; std::getline(in, line);)
                    if (line.rfind("VmHWM:", 0) == 0)
                        run.peakRssMb = std::max(run.peakRssMb, std::atof(line.c_str() + 6) / 1024);
            if (ready == 0) continue;
            ssize_t got = read(terminal, buf, sizeof buf);
            if (got <= 0) break;
            if (mark.empty() || run.markMs >= 0) continue;
            seen.append(buf, static_cast<size_t>(got));
            if (seen.find(mark) != std::string::npos)
                run.markMs =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                        .count();
        }
        close(terminal);
    }
    int status = 0;
    rusage use{};
    if (pid > 0 && wait4(pid, &status, 0, &use) == pid) {
        run.wallMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        run.cpuMs = static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1e3 +
                    static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) * 1e-3;
        run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    fs::remove_all(dir);
    return run;
}

}  // namespace th::bench
