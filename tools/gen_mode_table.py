#!/usr/bin/env python3
"""Writes src/core/ModeRows.inc, the game's mode table, from src/core/modes.json.

    python3 tools/gen_mode_table.py        (from the repository root)

modes.json is the one place the modes' facts are written; the scene generators read it as well.
"""
import json
import os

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


def load():
    with open(SOURCE) as f:
        data = json.load(f)
    for k, m in enumerate(data["modes"]):
        if m["index"] != k:
            raise SystemExit("%s: modes/%d: index %r, expected %d" % (SOURCE, k, m["index"], k))
        for name, _ in FIELDS:
            if name not in m:
                raise SystemExit("%s: modes/%d: missing %r" % (SOURCE, k, name))
    return data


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
           "// Included by ModeTable.h (the mode indices) with TH_MODE_ENUM, and by ModeTable.cpp (the",
           "// rows) with TH_MODE_ROW.", "#ifdef TH_MODE_ENUM"]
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
    with open(OUTPUT, "w") as f:
        f.write("\n".join(out) + "\n")
    print("wrote src/core/ModeRows.inc")


if __name__ == "__main__":
    main()
