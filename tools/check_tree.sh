#!/usr/bin/env bash
# The tree checks itself (CI's first, fast stage; no build needed):
#   1. every #include of src/ is allowed by the table in docs/ARCHITECTURE.md
#   2. the C++ sources match .clang-format
#   3. the generators, re-run, write exactly what is committed
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
status=0

echo "-- includes"
python3 tools/check_includes.py || status=1

echo "-- clang-format"
mapfile -t sources < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h')
if clang-format --dry-run --Werror "${sources[@]}"; then
    echo "clang-format: ${#sources[@]} files match"
else
    echo "clang-format: files above do not match .clang-format; run clang-format -i on them"
    status=1
fi

echo "-- generators"
# One line per generator; each writes into content/ (the mode table also into src/core/). The
# art generators (models, textures, sprites) are checked by the art_hashes test instead.
generators=(
    tools/gen_mode_table.py
    tools/levelgen/gen_gameplay.py
    tools/gen_menu_scene.py
    tools/promo/gen_promo_scene.py
    tools/racegen/gen_race.py
    tools/racegen/gen_race_sprites.py
)
for g in "${generators[@]}"; do
    python3 "$g" >/dev/null
done
generated=(content src/core/ModeRows.inc)
untracked="$(git ls-files --others --exclude-standard -- "${generated[@]}")"
if git diff --exit-code --stat -- "${generated[@]}" && [ -z "$untracked" ]; then
    echo "generators: output matches what is committed"
else
    [ -n "$untracked" ] && printf 'not committed: %s\n' $untracked
    echo "generators: their output differs from what is committed; commit the generator and its output together"
    status=1
fi

exit "$status"
