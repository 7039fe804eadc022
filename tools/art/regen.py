#!/usr/bin/env python3
"""Regenerates every generated model, texture and interface sprite, and the hash list that proves
the committed files are what this script writes.

    tools/art/regen.sh                 rewrite content/models, content/textures, content/sprites,
                                       content/art/HASHES.sha256
    tools/art/regen.sh --out DIR       write the same tree under DIR instead (the content test compares)

Needs only Python 3 (no third-party modules); the vehicle models read content/vehicles/*.json
for their wheel and body sizes, so rerun this after changing a vehicle file."""
import argparse
import hashlib
import importlib.util
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import animals  # noqa: E402
import props  # noqa: E402
import textures  # noqa: E402
import ui  # noqa: E402
import vehicles  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "racegen"))
import gen_race_sprites  # noqa: E402

# The driving display's sprites, loaded by path: tools/levelgen has modules named like ours.
_hud_spec = importlib.util.spec_from_file_location(
    "hud_sprites", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "levelgen", "hud_sprites.py"))
hud_sprites = importlib.util.module_from_spec(_hud_spec)
_hud_spec.loader.exec_module(hud_sprites)

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(ROOT, "content")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=CONTENT, help="folder that plays the part of content/")
    args = ap.parse_args()
    out = os.path.abspath(args.out)
    written = []
    written += [p for p, _ in vehicles.generate(CONTENT, os.path.join(out, "models", "vehicles"))]
    written += [p for p, _ in props.generate(os.path.join(out, "models"))]
    written += [p for p, _ in animals.generate(os.path.join(out, "models"))]
    written += [p for p, _ in textures.generate(os.path.join(out, "textures"))]
    written += ui.generate(os.path.join(out, "sprites"))
    written += gen_race_sprites.generate(os.path.join(out, "sprites"))
    written += hud_sprites.generate(os.path.join(out, "sprites"))
    lines = []
    for path in sorted(written):
        with open(path, "rb") as f:
            digest = hashlib.sha256(f.read()).hexdigest()
        lines.append("%s  %s\n" % (digest, os.path.relpath(path, out)))
    os.makedirs(os.path.join(out, "art"), exist_ok=True)
    with open(os.path.join(out, "art", "HASHES.sha256"), "w") as f:
        f.writelines(lines)
    size = sum(os.path.getsize(p) for p in written)
    print("wrote %d files (%.1f MB) and art/HASHES.sha256 under %s" % (len(written), size / 1e6, out))


if __name__ == "__main__":
    main()
