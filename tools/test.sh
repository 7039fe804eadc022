#!/usr/bin/env bash
# Set up and test: installs what is missing, builds, and runs the whole test suite.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/tools/install-deps.sh"
BUILD_DIR="$build" "$root/tools/build.sh" "$@"
cd "$build"
# CTEST_EXCLUDE leaves out the tests whose names match it (the sanitizer run skips the slowest
# window tests, which the plain run covers).
ctest --output-on-failure -j "$(nproc)" --timeout 1200 ${CTEST_EXCLUDE:+-E "$CTEST_EXCLUDE"}
