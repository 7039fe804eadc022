#!/usr/bin/env python3
"""Writes the interface sprites (icons, frames, backgrounds, level tiles, mode cards, vehicle
pictures) into content/sprites/; tools/art/ui.py draws them. tools/art/regen.sh runs this with
every other art generator and rewrites the hash list; run that after changing a sprite.

    python3 tools/gen_sprites.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "art"))
import ui  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sprites")

if __name__ == "__main__":
    print("wrote %d sprites to content/sprites/" % len(ui.generate(OUT)))
