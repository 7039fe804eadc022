#!/usr/bin/env python3
"""Checks every #include in src/ against the allowed dependencies written in docs/ARCHITECTURE.md.

    python3 tools/check_includes.py        (from anywhere; exits 1 and lists what breaks the rules)

The table between the "allowed-includes" markers in docs/ARCHITECTURE.md has one row per source
folder (a game folder such as `core`, or a platform folder such as `platform/physics`) and the
folders it may include. Adding a folder is adding its row. Beyond the table:
  - every row names a folder that exists in src/ (a stale row fails, not passes);
  - a platform folder may list platform folders only (the engine layer never includes the game);
  - the allowed graph has no cycles;
  - outside src/platform/, no file includes a library header the platform layer wraps.
"""
import os
import re
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
SRC = os.path.join(ROOT, "src")
DOC = os.path.join(ROOT, "docs", "ARCHITECTURE.md")

# Library headers only the platform layer may include (angle-bracket includes, by prefix).
WRAPPED = ("SDL", "sqlite3", "btBullet", "Bullet", "LinearMath/", "imgui", "epoxy/", "GL/", "curl/")
# Folders that hold no code of their own and may include everything.
TOP = {"app"}


def read_table():
    text = open(DOC).read()
    m = re.search(r"<!-- allowed-includes: begin -->(.*?)<!-- allowed-includes: end -->", text, re.S)
    if not m:
        sys.exit("%s: no allowed-includes table" % DOC)
    allowed = {}
    for line in m.group(1).splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) != 2 or not cells[0].startswith("`"):
            continue
        folder = cells[0].strip("`")
        deps = set(re.findall(r"`([^`]+)`", cells[1]))
        if folder in allowed:
            sys.exit("%s: folder %s has two rows" % (DOC, folder))
        allowed[folder] = deps
    return allowed


def folder_of(rel):
    parts = rel.split("/")
    if len(parts) < 2:
        return None
    return "/".join(parts[:2]) if parts[0] == "platform" else parts[0]


def check_table(allowed, errors):
    for folder, deps in allowed.items():
        if folder not in TOP and not os.path.isdir(os.path.join(SRC, folder)):
            errors.append("%s: row %s names a folder that does not exist in src/" % (DOC, folder))
        for d in sorted(deps):
            if d not in allowed and d not in TOP:
                errors.append("%s: row %s names %s, which has no row" % (DOC, folder, d))
            if folder.startswith("platform/") and not d.startswith("platform/"):
                errors.append("%s: platform folder %s may not include the game folder %s" % (DOC, folder, d))
    # No cycles among the allowed dependencies.
    state = {}

    def visit(f, path):
        state[f] = 1
        for d in sorted(allowed.get(f, ())):
            if state.get(d) == 1:
                errors.append("%s: allowed includes form a cycle: %s" % (DOC, " -> ".join(path + [d])))
            elif d not in state:
                visit(d, path + [d])
        state[f] = 2

    for f in sorted(allowed):
        if f not in state:
            visit(f, [f])


def check_sources(allowed, errors):
    for root, _, files in os.walk(SRC):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp", ".inc")):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, SRC).replace(os.sep, "/")
            me = folder_of(rel)
            if me is None:
                continue
            if me not in allowed and me not in TOP:
                errors.append("src/%s: folder %s has no row in the allowed-includes table of "
                              "docs/ARCHITECTURE.md" % (rel, me))
                continue
            for n, line in enumerate(open(path, encoding="utf-8"), 1):
                m = re.match(r'\s*#\s*include\s*([<"])([^>"]+)[>"]', line)
                if not m:
                    continue
                quote, inc = m.groups()
                if quote == "<":
                    if not me.startswith("platform/") and inc.startswith(WRAPPED):
                        errors.append("src/%s:%d: includes <%s>; game code reaches libraries through "
                                      "src/platform/" % (rel, n, inc))
                    continue
                target = folder_of(inc)
                if target is None or target == me or me in TOP:
                    continue
                if target not in allowed.get(me, ()):
                    errors.append("src/%s:%d: %s may not include %s (\"%s\")" % (rel, n, me, target, inc))


def main():
    allowed = read_table()
    errors = []
    check_table(allowed, errors)
    check_sources(allowed, errors)
    for e in errors:
        print(e)
    if errors:
        print("include check: %d problem(s); the rules are in docs/ARCHITECTURE.md" % len(errors))
        return 1
    print("include check: %d folders, every include allowed" % len(allowed))
    return 0


if __name__ == "__main__":
    sys.exit(main())
