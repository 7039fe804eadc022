#!/usr/bin/env bash
# Set up and play: installs what is missing, builds, and starts the game.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh"
"$root/tools/build.sh"
exec "$root/build/bin/trailhead" "$@"
