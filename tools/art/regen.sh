#!/usr/bin/env bash
# Rebuilds every generated model and texture from tools/art (see regen.py for the options).
set -euo pipefail
exec python3 "$(dirname "$0")/regen.py" "$@"
