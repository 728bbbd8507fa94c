#!/usr/bin/env python3
"""The layer check passes on the tree and names the file and line of an include against the
order, injected into a copy of the tree and in small made-up trees."""
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(sys.argv[1])
CHECK = ROOT / "scripts" / "check_layers.py"
FOLDERS = ["engine", "bridges", "persistence", "flow", "menus", "builder", "gun", "inside", "app"]


def run(root):
    r = subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)
    return r.returncode, r.stdout.splitlines()


failures = []


def expect(name, cond, detail=""):
    if not cond:
        failures.append("%s %s" % (name, detail))


code, out = run(ROOT)
expect("the tree passes", code == 0 and not out, "\n".join(out))

with tempfile.TemporaryDirectory() as tmp:
    copy = Path(tmp) / "tree"
    for folder in FOLDERS:
        if (ROOT / folder).is_dir():
            shutil.copytree(ROOT / folder, copy / folder)
    ads = copy / "bridges" / "AdsManager.cpp"
    lines = ads.read_text().splitlines()
    lines.insert(2, '#include "gun/Shot.h"')
    ads.write_text("\n".join(lines) + "\n")
    code, out = run(copy)
    expect("an upward include in the real tree fails", code == 1, str(out))
    expect("it names file and line",
           out == ['bridges/AdsManager.cpp:3: includes "gun/Shot.h" (gun), which is above '
                   'bridges in the layer order'], str(out))

# Made-up trees: (name, files {path: text}, the lines expected; none: passes).
CASES = [
    ("downward includes pass",
     {"engine/ui/A.h": '#include "engine/render/B.h"\n#include "engine/math/Vec.h"\n',
      "gun/G.cpp": '#include "menus/M.h"\n#include "engine/runtime/Engine.h"\n#include "gun/H.h"\n',
      "app/main.cpp": '#include "engine/backend/sdl/S.h"\n#include "gun/G.h"\n'},
     []),
    ("upward in the engine",
     {"engine/core/A.h": '#pragma once\n#include "engine/ui/Canvas.h"\n'},
     ['engine/core/A.h:2: includes "engine/ui/Canvas.h" (engine/ui), which is above '
      'engine/core in the layer order']),
    ("sideways in the engine",
     {"engine/render/A.cpp": '#include "engine/audio/Audio.h"\n'},
     ['engine/render/A.cpp:1: includes "engine/audio/Audio.h" (engine/audio), which is beside '
      'engine/render in the layer order']),
    ("the engine includes the game",
     {"engine/runtime/A.cpp": '  #  include "menus/Progress.h"\n'},
     ['engine/runtime/A.cpp:1: includes "menus/Progress.h" (menus), which is above '
      'engine/runtime in the layer order']),
    ("a game folder includes the SDL backend",
     {"gun/A.cpp": '#include "engine/backend/headless/Script.h"\n#include "engine/backend/sdl/S.h"\n'},
     ['gun/A.cpp:2: includes "engine/backend/sdl/S.h": the game knows nothing of SDL']),
    ("the new inside folder sits above gun",
     {"inside/A.cpp": '#include "gun/Shot.h"\n', "gun/B.cpp": '#include "inside/A.h"\n'},
     ['gun/B.cpp:1: includes "inside/A.h" (inside), which is above gun in the layer order']),
    ("the game names the world",
     {"gun/A.cpp": 'auto* o = sl::Engine::current().world().find("x");  // the world() here is\n'
                   '// a World in a comment is no call\nsl::World::current();\n',
      "app/B.cpp": 'engine.world().loadScene(scene);\n'},
     ['gun/A.cpp:1: names the world: the game reaches it through SceneManager',
      'gun/A.cpp:3: names the world: the game reaches it through SceneManager']),
    ("an include of no layer",
     {"menus/A.cpp": '#include "tests/support/Play.h"\n'},
     ['menus/A.cpp:1: includes "tests/support/Play.h", which belongs to no layer']),
    ("a folder missing from the order",
     {"engine/net/A.cpp": '#include "engine/core/Log.h"\n'},
     ['engine/net/A.cpp: in no layer of the order (add its folder to check_layers.py)']),
]

for name, files, expected in CASES:
    with tempfile.TemporaryDirectory() as tmp:
        root = Path(tmp)
        (root / "engine").mkdir()
        for path, text in files.items():
            (root / path).parent.mkdir(parents=True, exist_ok=True)
            (root / path).write_text(text)
        code, out = run(root)
        expect(name, out == expected and code == (1 if expected else 0), "%d %s" % (code, out))

for f in failures:
    print("FAILED:", f)
sys.exit(1 if failures else 0)
