#!/usr/bin/env bash
# Runs every benchmark of bench/ and prints the table of the performance figures, each against its
# budget, with the machine it was taken on (a Markdown table, as the README gives it).
#
#   tools/build.sh -DTRAILHEAD_BENCH=ON     # once
#   tools/bench.sh                          # BENCH_CPUS=2-14 pins it to those cores,
#                                           # BENCH_FILTER=<regex> runs some benchmarks only
#
# The raw results stay in $BUILD_DIR/bench.json.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
bin="$build/bin/trailhead_bench"
if [ ! -x "$bin" ]; then
    echo "bench.sh: no $bin; build it with tools/build.sh -DTRAILHEAD_BENCH=ON" >&2
    exit 2
fi
out="$build/bench.json"
run=("$bin" --benchmark_out="$out" --benchmark_out_format=json)
[ -n "${BENCH_FILTER:-}" ] && run+=(--benchmark_filter="$BENCH_FILTER")
[ -n "${BENCH_CPUS:-}" ] && run=(taskset -c "$BENCH_CPUS" "${run[@]}")
load="$(cut -d' ' -f1-3 /proc/loadavg)"
# The gameplay benchmarks play real levels, whose log lines go to standard output.
SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" "${run[@]}" > "$build/bench.log" 2>&1 ||
    { tail -20 "$build/bench.log"; exit 1; }
python3 - "$out" "$load" "$build" <<'EOF'
import json, os, platform, re, subprocess, sys

results = {b["name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
load, build = sys.argv[2], sys.argv[3]

def get(name, key):
    for full, b in results.items():
        if full == name or full.startswith(name + "/"):
            if b.get("error_occurred"):
                return None
            return b.get(key)
    return None

def cpu_model():
    for line in open("/proc/cpuinfo"):
        if line.startswith("model name"):
            return line.split(":", 1)[1].strip()
    return platform.processor() or "unknown CPU"

def mesa():
    try:
        v = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "libgl1-mesa-dri"],
                           capture_output=True, text=True).stdout.strip()
        return "Mesa " + v.split("-")[0] if v else "Mesa (version unknown)"
    except OSError:
        return "Mesa (version unknown)"

def build_type():
    try:
        for line in open(os.path.join(build, "CMakeCache.txt")):
            if line.startswith("CMAKE_BUILD_TYPE:"):
                return line.split("=", 1)[1].strip()
    except OSError:
        pass
    return "unknown build"

# (figure, budget text, value, unit, met test); value None: not measured.
def row(figure, budget, value, unit, met=None, fmt="{:.3g}"):
    if value is None:
        return f"| {figure} | {budget} | not measured | |"
    text = fmt.format(value) + unit
    verdict = "" if met is None else ("met" if met(value) else "**not met**")
    return f"| {figure} | {budget} | {text} | {verdict} |"

lines = [
    f"Machine: {cpu_model()}, {os.cpu_count()} cores, load average {load} at the start; "
    f"{mesa()} (llvmpipe); {build_type()} build.",
    "",
    "| figure | budget | measured | |",
    "|---|---|---|---|",
]
for n in (1, 10, 50):
    lines.append(row(f"physics and vehicle layer vs bare Bullet, {n} vehicle{'s' if n > 1 else ''} "
                     f"(`BM_PhysicsOverhead/{n}`, median batch ratio)", "≤ 1.05×",
                     get(f"BM_PhysicsOverhead/{n}", "ratio"), "×", lambda v: v <= 1.05, "{:.3f}"))
lines.append(row("headless city route with traffic (`BM_HeadlessCity`)", "≥ 500× real time",
                 get("BM_HeadlessCity", "x_real_time"), "×", lambda v: v >= 500, "{:.0f}"))
lines.append(row("headless parking levels by the autopilot (`BM_HeadlessParking`)",
                 "≥ 2000× real time", get("BM_HeadlessParking", "x_real_time"), "×",
                 lambda v: v >= 2000, "{:.0f}"))
lines.append(row("level switch from the menu, CPU, headless (`BM_LevelSwitch`)", "≤ 150 ms",
                 get("BM_LevelSwitch", "cpu_ms"), " ms", lambda v: v <= 150, "{:.0f}"))
lines.append(row("level switch from the menu, CPU of every thread, in a window "
                 "(`BM_LevelSwitchWindow`)", "≤ 150 ms", get("BM_LevelSwitchWindow", "cpu_ms"),
                 " ms", lambda v: v <= 150, "{:.0f}"))
lines.append(row("start to an interactive menu, CPU, headless (`BM_MenuStart`)", "≤ 300 ms",
                 get("BM_MenuStart", "cpu_ms"), " ms", lambda v: v <= 300, "{:.0f}"))
lines.append(row("start to an interactive menu, CPU of every thread, in a window with the renderer "
                 "set up (`BM_MenuStartWindow`)", "≤ 300 ms", get("BM_MenuStartWindow", "cpu_ms"),
                 " ms", lambda v: v <= 300, "{:.0f}"))
lines.append(row("launch to the first window frame (`BM_LaunchToFirstFrame`)", "≤ 0.3 s",
                 get("BM_LaunchToFirstFrame", "first_frame_ms"), " ms", lambda v: v <= 300,
                 "{:.0f}"))
lines.append(row("launch to the splash's first frame (`BM_LaunchToFirstFrame`)", "",
                 get("BM_LaunchToFirstFrame", "splash_frame_ms"), " ms", None, "{:.0f}"))
lines.append(row("peak resident memory, a parking level in the window (`BM_PeakMemoryLevel`)",
                 "≤ 150 MB", get("BM_PeakMemoryLevel", "peak_mb"), " MB", lambda v: v <= 150,
                 "{:.0f}"))
lines.append(row("peak resident memory, the city in the window (`BM_PeakMemoryCity`)", "≤ 250 MB",
                 get("BM_PeakMemoryCity", "peak_mb"), " MB", lambda v: v <= 250, "{:.0f}"))
lines.append(row("peak resident memory headless, the parking level "
                 "(`BM_PeakMemoryLevelHeadless`)", "", get("BM_PeakMemoryLevelHeadless", "peak_mb"),
                 " MB", None, "{:.0f}"))
lines.append(row("peak resident memory headless, the city (`BM_PeakMemoryCityHeadless`)", "",
                 get("BM_PeakMemoryCityHeadless", "peak_mb"), " MB", None, "{:.0f}"))
# The draw path's figures.
cpu_ms = lambda name: (get(name, "cpu_time") if get(name, "time_unit") == "ms" else None)
lines.append(row("gameplay frame main-thread CPU, parking level (`BM_GameplayFrame`)", "≤ 2 ms",
                 cpu_ms("BM_GameplayFrame"), " ms", lambda v: v <= 2, "{:.2f}"))
lines.append(row("gameplay frame main-thread CPU, city with traffic (`BM_CityFrame`)", "≤ 3 ms",
                 cpu_ms("BM_CityFrame"), " ms", lambda v: v <= 3, "{:.2f}"))
fx_all, fx_none = cpu_ms("BM_EffectsFrame/7"), cpu_ms("BM_EffectsFrame/0")
lines.append(row("skid marks, ruts and eight lights over the same off-road frame without them, "
                 "main-thread CPU (`BM_EffectsFrame/7` − `/0`)", "≤ 0.5 ms",
                 None if fx_all is None or fx_none is None else fx_all - fx_none, " ms",
                 lambda v: v <= 0.5, "{:.2f}"))
# The window frame at the default quality (this machine's memory gives level 2) and scale.
frame = "BM_WindowFrameLlvmpipe/quality:2/scale:100"
lines.append(row("window frame on llvmpipe at 1280×720, parking level, CPU of every thread "
                 "(`BM_WindowFrameLlvmpipe`, default quality, median)", "≤ 100 ms",
                 get(frame, "cpu_all_threads_ms"), " ms", lambda v: v <= 100, "{:.0f}"))
lines.append(row("window frame on llvmpipe at 1280×720, parking level, wall time "
                 "(`BM_WindowFrameLlvmpipe`, drawn to the end, median)", "≤ 16.7 ms",
                 get(frame, "wall_ms"), " ms", lambda v: v <= 16.7, "{:.1f}"))
lines.append(row("browser build's frame against the window's", "≤ 2×", None, ""))
print("\n".join(lines))
EOF
