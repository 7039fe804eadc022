#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, play and test (skips those present).
set -euo pipefail

packages=(
  build-essential cmake pkg-config git python3 clang-format
  libsqlite3-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev libsdl2-dev libsdl2-mixer-dev libepoxy-dev libimgui-dev libstb-dev libtinygltf-dev libtweeny-dev libcurl4-openssl-dev
  fonts-dejavu-core libgl1-mesa-dri xvfb xauth
)

# The fuzz stage (tools/fuzz.sh) also needs clang and its sanitizer and libFuzzer runtimes.
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
