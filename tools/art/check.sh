#!/usr/bin/env bash
# Proves the committed art is what the generators write:
#   1. every file in content/art/HASHES.sha256 has that hash (a hand-edited output fails);
#   2. every model, texture and sprite under content/ is in the list (nothing stray or hand-made);
#   3. with --regen, the generators run again into a scratch folder and write the same list.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root/content"
sha256sum --check --strict --quiet art/HASHES.sha256
listed="$(awk '{print $2}' art/HASHES.sha256 | sort)"
present="$(find models textures sprites -type f | sort)"
if [ "$listed" != "$present" ]; then
  echo "art: files under content/models, content/textures or content/sprites differ from art/HASHES.sha256:"
  diff <(echo "$listed") <(echo "$present") || true
  exit 1
fi
if [ "${1:-}" = "--regen" ]; then
  scratch="$(mktemp -d)"
  trap 'rm -rf "$scratch"' EXIT
  python3 "$root/tools/art/regen.py" --out "$scratch" > /dev/null
  if ! cmp -s art/HASHES.sha256 "$scratch/art/HASHES.sha256"; then
    echo "art: the generators now write something else than what is committed (run tools/art/regen.sh):"
    diff art/HASHES.sha256 "$scratch/art/HASHES.sha256" || true
    exit 1
  fi
fi
echo "art: $(wc -l < art/HASHES.sha256) generated files match their hashes"
