#!/usr/bin/env python3
"""Checks that every #include "..." of the program's code runs down the layer order.

Each folder of the code is one layer; a file may include its own folder's headers and those of
the layers below it, never one above or beside it. The order (docs/architecture.md):

  engine  math < core < {store, input, content} < {render, audio} < physics < ui < anim
          < platform < runtime < {backend/headless, backend/sdl}
  game    bridges < persistence < flow < menus < builder < gun < inside
  app     above all

Every game folder sits above the whole engine but never includes the SDL backend: only app/
opens a window. Nor does the game name the engine's `World` or its `world()`: it reaches the
world one way, through SceneManager and the lookups of GameObject, Time and Messages. Tests, benchmarks and fuzz targets reach any layer and are not checked.

Usage: check_layers.py [ROOT]   (the source tree; default: the one holding this script)
Prints one line per include against the order, "file:line: ...", and exits 1 if there are any.
"""
import re
import sys
from pathlib import Path

# Layer -> rank; folders of the same rank may not include one another.
ENGINE = [
    ["engine/math"],
    ["engine/core"],
    ["engine/store", "engine/input", "engine/content"],
    ["engine/render", "engine/audio"],
    ["engine/physics"],
    ["engine/ui"],
    ["engine/anim"],
    ["engine/platform"],
    ["engine/runtime"],
    ["engine/backend/headless", "engine/backend/sdl"],
]
GAME = ["bridges", "persistence", "flow", "menus", "builder", "gun", "inside"]
APP = "app"
SDL = "engine/backend/sdl"

RANK = {}
for rank, group in enumerate(ENGINE):
    for folder in group:
        RANK[folder] = rank
for i, folder in enumerate(GAME):
    RANK[folder] = len(ENGINE) + i
RANK[APP] = len(ENGINE) + len(GAME)

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
WORLD = re.compile(r'\bWorld\b|\bworld\(\)')


def layer(path):
    """The layer a repository path belongs to, or None for a path outside every layer."""
    parts = path.split("/")
    name = parts[0]
    if name == "engine" and len(parts) > 2:
        name = "/".join(parts[:3] if parts[1] == "backend" and len(parts) > 3 else parts[:2])
    return name if name in RANK else None


def problem(source, target):
    """Why `source`'s layer may not include `target`, or None when it may."""
    to = layer(target)
    if to is None:
        return "includes \"%s\", which belongs to no layer" % target
    if to == source:
        return None
    if to == SDL and source in GAME:
        return "includes \"%s\": the game knows nothing of SDL" % target
    if RANK[to] < RANK[source]:
        return None
    way = "beside" if RANK[to] == RANK[source] else "above"
    return "includes \"%s\" (%s), which is %s %s in the layer order" % (target, to, way, source)


def check(root):
    lines = []
    checked = [d for d in ["engine", APP] + GAME if (root / d).is_dir()]
    for top in checked:
        for file in sorted((root / top).rglob("*")):
            if file.suffix not in (".h", ".cpp") or not file.is_file():
                continue
            path = file.relative_to(root).as_posix()
            source = layer(path)
            if source is None:
                lines.append("%s: in no layer of the order (add its folder to %s)" %
                             (path, Path(__file__).name))
                continue
            text = file.read_text(encoding="utf-8", errors="replace").splitlines()
            for number, line in enumerate(text, 1):
                m = INCLUDE.match(line)
                if m:
                    why = problem(source, m.group(1))
                    if why:
                        lines.append("%s:%d: %s" % (path, number, why))
                if source in GAME and WORLD.search(line.split("//")[0]):
                    lines.append("%s:%d: names the world: the game reaches it through "
                                 "SceneManager" % (path, number))
    return lines


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
    if not (root / "engine").is_dir():
        print("check_layers: %s holds no engine/ folder" % root, file=sys.stderr)
        return 2
    found = check(root)
    for line in found:
        print(line)
    if found:
        print("check_layers: %d include(s) against the layer order" % len(found), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
