#!/usr/bin/env python3
"""Writes src/core/ModeRows.inc, the game's mode table, from src/core/modes.json.

    python3 tools/gen_mode_table.py        (from the repository root)

modes.json is the one place the modes' facts are written; the scene generators read it as well.
"""
import json
import os
import re

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
SOURCE = os.path.join(ROOT, "src", "core", "modes.json")
OUTPUT = os.path.join(ROOT, "src", "core", "ModeRows.inc")

# ModeInfo's members in declaration order, with how each is written in C++.
FIELDS = [
    ("index", "enum"), ("identifier", "str"), ("analyticsName", "str"), ("openFlagKey", "str"),
    ("levelKey", "str"), ("progressKey", "str"), ("counting", "counting"), ("levels", "int"),
    ("countedByLevelController", "bool"), ("zeroReadsAsOne", "bool"), ("unlockAllShownBelow", "int"),
    ("allLevelsValue", "int"), ("unlockLevelsEvent", "str"), ("unlockWord", "str"),
    ("unlockModeEvent", "str"), ("nextMode", "int"), ("chainOpensNext", "bool"),
    ("chainShownKey", "str"), ("chainStoresMode", "int"), ("gridPanel", "int"), ("reopensGrid", "bool"),
    ("playable", "bool"),
]

# The menu controller's names for a mode's level grid ("menu" of a row), as C++ names: they become
# MenuHandler's bound operations and fields (TH_MENU_GRID, TH_MENU_LOCK).
GRID_NAMES = ["levelOp", "gridOp", "buttons", "counter", "unlockAllButton"]
LOCK_NAMES = ["lock", "unlockOp"]
IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z0-9_]*\Z")


def load():
    with open(SOURCE) as f:
        data = json.load(f)
    for k, m in enumerate(data["modes"]):
        if m["index"] != k:
            raise SystemExit("%s: modes/%d: index %r, expected %d" % (SOURCE, k, m["index"], k))
        for name, _ in FIELDS:
            if name not in m:
                raise SystemExit("%s: modes/%d: missing %r" % (SOURCE, k, name))
        check_menu(m, k)
    seen = {}
    for k, m in enumerate(data["modes"]):
        for name in GRID_NAMES + LOCK_NAMES:
            value = (m["menu"] or {}).get(name, "")
            if value and value in seen:
                raise SystemExit("%s: modes/%d/menu/%s: %r is already modes/%d's" % (SOURCE, k, name, value,
                                                                                    seen[value]))
            seen[value] = k
    return data


def check_menu(m, k):
    """A mode with a level grid names its menu operations and fields; one without has none."""
    where = "%s: modes/%d/menu" % (SOURCE, k)
    if "menu" not in m:
        raise SystemExit("%s: missing" % where)
    menu = m["menu"]
    if menu is None:
        if m["gridPanel"] >= 0:
            raise SystemExit("%s: the mode has a grid panel, so it needs its menu names" % where)
        return
    for name in GRID_NAMES + LOCK_NAMES:
        if name not in menu:
            raise SystemExit("%s: missing %r" % (where, name))
    for name in GRID_NAMES:
        if not IDENTIFIER.match(menu[name]):
            raise SystemExit("%s/%s: %r is not a C++ name" % (where, name, menu[name]))
    if bool(menu["lock"]) != bool(menu["unlockOp"]):
        raise SystemExit("%s: \"lock\" and \"unlockOp\" are both names or both empty" % where)
    for name in LOCK_NAMES:
        if menu[name] and not IDENTIFIER.match(menu[name]):
            raise SystemExit("%s/%s: %r is not a C++ name" % (where, name, menu[name]))
    if bool(menu["lock"]) != bool(m["unlockWord"]):
        raise SystemExit("%s: a mode with an unlock word has a lock, and only such a mode" % where)


def cpp(value, kind, mode):
    if kind == "enum":
        return mode["enum"]
    if kind == "str":
        return json.dumps(value)
    if kind == "bool":
        return "true" if value else "false"
    if kind == "counting":
        return "ModeCounting::" + value
    return str(int(value))


def main():
    data = load()
    out = ["// Written by tools/gen_mode_table.py from src/core/modes.json; edit that file, not this one.",
           "// Included by ModeTable.h (the mode indices) with TH_MODE_ENUM, by ModeTable.cpp (the rows)",
           "// with TH_MODE_ROW and TH_RACE_ROW, and by MenuHandler.h (its per-mode grid operations and",
           "// fields) with TH_MENU_GRID and TH_MENU_LOCK.", "#ifdef TH_MODE_ENUM"]
    for m in data["modes"]:
        out.append("TH_MODE_ENUM(%s, %d)" % (m["enum"], m["index"]))
    out.append("#endif")
    out.append("#ifdef TH_MODE_ROW")
    for m in data["modes"]:
        out.append("TH_MODE_ROW(" + ", ".join(cpp(m[n], k, m) for n, k in FIELDS) + ")")
    out.append("#endif")
    race = data["race"]
    out.append("#ifdef TH_RACE_ROW")
    out.append("TH_RACE_ROW(%s, %s, %s, %d, %s)" % (json.dumps(race["identifier"]), json.dumps(race["levelKey"]),
                                                    json.dumps(race["progressKey"]), race["levels"],
                                                    "true" if race["playable"] else "false"))
    out.append("#endif")
    out.append("#ifdef TH_MENU_GRID")
    for m in data["modes"]:
        if m["menu"]:
            out.append("TH_MENU_GRID(%s)" % ", ".join([m["enum"]] + [m["menu"][n] for n in GRID_NAMES]))
    out.append("#endif")
    out.append("#ifdef TH_MENU_LOCK")
    for m in data["modes"]:
        if m["menu"] and m["menu"]["lock"]:
            out.append("TH_MENU_LOCK(%s)" % ", ".join([m["enum"]] + [m["menu"][n] for n in LOCK_NAMES]))
    out.append("#endif")
    with open(OUTPUT, "w") as f:
        f.write("\n".join(out) + "\n")
    print("wrote src/core/ModeRows.inc")


if __name__ == "__main__":
    main()
