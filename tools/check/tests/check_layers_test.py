#!/usr/bin/env python3
"""Runs check_layers.py on small trees made here and checks what it reports.

    check_layers_test.py <path of check_layers.py>
"""
import os
import shutil
import subprocess
import sys
import tempfile

CHECKER = os.path.abspath(sys.argv[1])


def make_tree(files):
    root = tempfile.mkdtemp(prefix="layers-")
    os.makedirs(os.path.join(root, "tools", "check"))
    shutil.copy(CHECKER, os.path.join(root, "tools", "check", "check_layers.py"))
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write(text)
    return root


def run(files):
    root = make_tree(files)
    try:
        result = subprocess.run([sys.executable, os.path.join(root, "tools/check/check_layers.py"), root],
                                capture_output=True, text=True)
        return result.returncode, result.stdout.splitlines()
    finally:
        shutil.rmtree(root)


LAYERED = {
    "LAYERS": "low\nmid other\nhigh\ntools\n",
    "low/a.h": "",
    "mid/b.h": '#include "low/a.h"\n',
    "other/c.h": "",
    "high/d.cpp": '#include "mid/b.h"\n#include "other/c.h"\n',
    "high/tests/dTest.cpp": '#include "tools/x.h"\n',   # tests may reach anything
    "tools/x.h": "",
}

CASES = [
    ("a clean tree", {}, 0, []),
    ("an upward include", {"low/a.h": '#include "mid/b.h"\n'}, 1,
     ["layers: low/a.h includes mid/b.h, which is not below it"]),
    ("a peer include", {"other/c.h": '#include "mid/b.h"\n'}, 1,
     ["layers: other/c.h includes mid/b.h, which is not below it"]),
    ("a folder left out of the order", {"stray/e.h": ""}, 1,
     ["layers: stray holds sources but is not listed in ./LAYERS"]),
    ("a listed folder that does not exist", {"LAYERS": "low\nmid other\nhigh\ntools\ngone\n"}, 1,
     ["layers: gone is listed in ./LAYERS but does not exist"]),
    ("a cycle under editor, bare names resolved within the area",
     {"LAYERS": "low\nmid other\nhigh\ntools\neditor\n",
      "editor/p/P.h": '#include "Q.h"\n', "editor/q/Q.h": '#include "editor/p/P.h"\n'}, 1,
     ["cycle: editor/p editor/q include each other (editor/p/P.h -> editor/q/Q.h; editor/q/Q.h -> editor/p/P.h)"]),
    ("a crowded folder", {f"low/f{i}.h": "" for i in range(36)}, 1,
     ["crowded: low holds 37 sources (at most 35)"]),
    ("a known breach is excepted", {"low/a.h": '#include "mid/b.h"\n',
                                     "tools/check/layering-exceptions.txt": "layers: low/a.h includes\n"}, 0, []),
    ("a mended breach left in the exceptions",
     {"tools/check/layering-exceptions.txt": "layers: low/a.h includes\n"}, 1,
     ["mended, remove from layering-exceptions.txt: layers: low/a.h includes"]),
]


def main():
    failures = 0
    for name, changes, expected_status, expected_lines in CASES:
        status, lines = run({**LAYERED, **changes})
        if status != expected_status or lines != expected_lines:
            failures += 1
            print(f"FAIL {name}: status {status}, lines {lines}; expected {expected_status}, {expected_lines}")
    print(f"{len(CASES) - failures} of {len(CASES)} cases pass")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
