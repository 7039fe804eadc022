#!/usr/bin/env bash
# The web stage of CI: the browser version built from scratch and played in headless Chromium.
#   1. tools/web/install-deps.sh: Emscripten, Chromium and the rest from Debian's packages
#   2. npm ci in tools/web: the test's browser driver (playwright-core) as package-lock.json pins it
#   3. tools/web/build.sh: the libraries from Debian's source packages, the game, the site
#   4. tools/web/test.mjs: the game played in the page (its own "web: N passed, M failed")
# Prints the time of each step and one closing line, "web stage: passed|FAILED ..."; exits
# non-zero on any failure. The build goes to $WEB_BUILD_DIR (build-web/ by default).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
out="${WEB_BUILD_DIR:-$root/build-web}"
export WEB_BUILD_DIR="$out"
t0=$SECONDS
current="start"
trap 'echo "web stage: FAILED at $current after $((SECONDS - t0)) s"' ERR

step() {
  current="$1"
  local s=$SECONDS
  shift
  echo "-- web stage: $current"
  "$@"
  echo "-- web stage: $current took $((SECONDS - s)) s"
}

npm_ci() {
  (cd "$root/tools/web" && npm ci --no-audit --no-fund --loglevel=error)
}

step install tools/web/install-deps.sh
step "test driver" npm_ci
step build tools/web/build.sh
step "browser test" node tools/web/test.mjs "$out/site" "$out/test"
trap - ERR
echo "web stage: passed in $((SECONDS - t0)) s"
