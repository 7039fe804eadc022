#!/usr/bin/env bash
# Installs what the web build and its browser test need, from Debian's packages (skips those
# present): the Emscripten toolchain, dpkg-dev (to unpack source packages), Chromium, and the
# header-only libraries and build tools the desktop's script also installs. The
# libraries are built from Debian's source packages, so apt also needs a source entry: one is
# derived from the machine's own apt sources (the same archives, type deb-src).
set -euo pipefail

packages=(emscripten dpkg-dev chromium nodejs python3 xz-utils ninja-build cmake build-essential tcl gzip
  # header-only libraries, taken as the desktop build takes them
  nlohmann-json3-dev libtweeny-dev libtinygltf-dev libstb-dev)
# Debian's own Node.js packages npm apart; other builds of Node.js bring it.
command -v npm > /dev/null || packages+=(npm)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive

# deb-src entries: every enabled deb822 file gets a twin with its type changed; a one-line
# sources.list entry is copied with "deb" turned into "deb-src".
src_list=/etc/apt/sources.list.d/trailhead-deb-src.sources
need_update=0
if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  tmp="$(mktemp)"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # Only the Debian archives: a vendor's extra repository rarely serves sources.
    grep -q 'debian' "$f" || continue
    sed -E 's/^Types:.*/Types: deb-src/' "$f" >> "$tmp"
    echo >> "$tmp"
  done
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed -E 's/^deb /deb-src /' > "$tmp.list" || true
    if [ -s "$tmp.list" ]; then
      "${sudo_cmd[@]}" cp "$tmp.list" /etc/apt/sources.list.d/trailhead-deb-src.list
    fi
    rm -f "$tmp.list"
  fi
  if [ -s "$tmp" ]; then
    "${sudo_cmd[@]}" cp "$tmp" "$src_list"
  fi
  rm -f "$tmp"
  need_update=1
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ] || [ "$need_update" = 1 ]; then
  "${sudo_cmd[@]}" apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
