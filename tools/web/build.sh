#!/usr/bin/env bash
# Builds the web version into build-web/ (or $WEB_BUILD_DIR) and leaves the site in
# build-web/site/: index.html, the game's .js, .wasm and worker, and the packed content.
#   1. the libraries, once: Debian's source packages (apt-get source) compiled with Emscripten
#      into build-web/prefix/ (tools/web/deps/CMakeLists.txt says what is built)
#   2. the game, with the same CMake lists as the desktop (EMSCRIPTEN selects the web libraries)
#   3. the site
# tools/web/install-deps.sh installs the toolchain first. Jobs: $JOBS, else every core.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${WEB_BUILD_DIR:-$root/build-web}"
jobs="${JOBS:-$(nproc)}"
prefix="$out/prefix"
mkdir -p "$out"

# Debian's emscripten runs its JavaScript optimiser with the system's Node modules.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
# One flag set for every library and the game: native WebAssembly exceptions (the game throws
# and catches). No threads: Emscripten 3.1.6 does not catch native exceptions in a -pthread
# build (they reach the page uncaught), and the game's one worker thread runs inline there.
web_cflags="-O2"
web_cxxflags="-O2 -fwasm-exceptions"

step() { echo "-- web: $* ($((SECONDS))s)"; }

build_deps() {
  local src="$out/deps-src"
  mkdir -p "$src"
  step "library sources"
  local pkgs=(libsdl2 libsdl2-mixer bullet imgui sqlite3)
  (cd "$src" && for p in "${pkgs[@]}"; do
     [ -f "$p.unpacked" ] && continue
     apt-get source -qq "$p" > "$p.log" 2>&1 || { cat "$p.log"; exit 1; }
     touch "$p.unpacked"
   done)
  local sdl mixer bullet imgui sqlite
  sdl="$(ls -d "$src"/libsdl2-2.*/ | head -1)"
  mixer="$(ls -d "$src"/libsdl2-mixer-*/ | head -1)"
  bullet="$(ls -d "$src"/bullet-*/ | head -1)"
  imgui="$(ls -d "$src"/imgui-*/ | head -1)"
  sqlite="$(ls -d "$src"/sqlite3-*/ | head -1)"

  # SQLite's amalgamation (sqlite3.c) is generated from its sources by a host build.
  if [ ! -f "$out/sqlite-amalgamation/sqlite3.c" ]; then
    step "SQLite amalgamation"
    rm -rf "$out/sqlite-host" && mkdir -p "$out/sqlite-host" "$out/sqlite-amalgamation"
    (cd "$out/sqlite-host" && "$sqlite/configure" --quiet --disable-tcl > configure.log 2>&1 &&
       make -s sqlite3.c > make.log 2>&1) || { cat "$out/sqlite-host"/*.log; exit 1; }
    cp "$out/sqlite-host/sqlite3.c" "$out/sqlite-host/sqlite3.h" "$out/sqlite-amalgamation/"
  fi

  step "libraries"
  emcmake cmake -S "$root/tools/web/deps" -B "$out/deps-build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_C_FLAGS="$web_cflags" -DCMAKE_CXX_FLAGS="$web_cxxflags" \
    -DCMAKE_C_FLAGS_RELEASE="-DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-DNDEBUG" \
    -DSDL2_SRC="$sdl" -DMIXER_SRC="$mixer" -DBULLET_SRC="$bullet" -DIMGUI_SRC="$imgui" \
    -DSQLITE_SRC="$out/sqlite-amalgamation" -DSTB_INCLUDE=/usr/include/stb \
    > "$out/deps-build.configure.log" 2>&1 || { cat "$out/deps-build.configure.log"; exit 1; }
  cmake --build "$out/deps-build" -j "$jobs"
  cmake --install "$out/deps-build" > /dev/null

  # Header-only libraries: the same Debian packages the desktop uses, copied one by one (the
  # host's include folder as a whole would bring its C library's headers).
  mkdir -p "$prefix/include"
  cp -r /usr/include/nlohmann /usr/include/tweeny "$prefix/include/"
  cp /usr/include/tiny_gltf.h "$prefix/include/"
  touch "$prefix/.done"
}

if [ ! -f "$prefix/.done" ]; then
  build_deps
fi
step "libraries ready in $prefix"

step "game"
emcmake cmake -S "$root" -B "$out/game" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTRAILHEAD_WEB_PREFIX="$prefix" -DTRAILHEAD_TESTS=OFF -DTRAILHEAD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  > "$out/game.configure.log" 2>&1 || { cat "$out/game.configure.log"; exit 1; }
cmake --build "$out/game" -j "$jobs" --target trailhead

# The site: the page as index.html beside the game's files, each with a gzip twin that
# serve.py (or any host set up as the README says) sends to browsers that accept it.
step "site"
site="$out/site"
rm -rf "$site" && mkdir -p "$site"
bin="$out/game/bin"
cp "$bin/trailhead.html" "$site/index.html"
cp "$bin/trailhead.js" "$bin/trailhead.wasm" "$bin/trailhead.data" "$site/"
for f in "$site"/*; do
  gzip -6 -k -n "$f" &
done
wait
step "site ready in $site"
