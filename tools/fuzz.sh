#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan and UBSan) into build-fuzz/ and runs each for
# SECONDS (default 60) from its committed corpus in fuzz/corpus/<name>, as many at once as there
# are cores (FUZZ_JOBS). New inputs go to a scratch folder, not the repository. Any crash, leak, sanitizer report or time-out fails the
# run; the input that did it is left in build-fuzz/findings/.
#   tools/fuzz.sh [SECONDS] [target ...]      targets: scene level app_json store_values console promo
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(scene level app_json store_values console promo)

"$root/tools/install-deps.sh" --fuzz
# FUZZ_BUILD_DIR may name a build already configured with TRAILHEAD_FUZZ=ON (CI's sanitizer
# build, which also holds the test suite): it is used as it is.
if ! grep -qs '^TRAILHEAD_FUZZ:BOOL=ON' "$build/CMakeCache.txt"; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTRAILHEAD_FUZZ=ON -DTRAILHEAD_TESTS=OFF -DTRAILHEAD_BENCH=OFF > "$build.configure.log" 2>&1 ||
    { cat "$build.configure.log"; exit 1; }
fi
cmake --build "$build" -j "$(nproc)" --target $(printf 'fuzz_%s ' "${targets[@]}")

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/findings"
# One target per core at a time; each logs to its own file and is reported when all are done.
run_one() {
  local t="$1" work="$build/corpus-work/$1"
  mkdir -p "$work"
  "$build/bin/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$build/findings/$t-" \
    "$work" "$root/fuzz/corpus/$t" > "$build/fuzz-$t.log" 2>&1
}
parallel="${FUZZ_JOBS:-$(nproc)}"
declare -A pids
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  echo "== fuzz $t for ${seconds}s =="
  run_one "$t" &
  pids[$t]=$!
done
status=0
for t in "${targets[@]}"; do
  if ! wait "${pids[$t]}"; then
    echo "fuzz $t FAILED:"; tail -60 "$build/fuzz-$t.log"; status=1
  else
    echo "fuzz $t:"; grep -E "^stat::(number_of_executed_units|new_units_added|peak_rss_mb)" "$build/fuzz-$t.log" || true
  fi
done
exit $status
