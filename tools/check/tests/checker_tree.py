"""What the checks' own tests share: a checker run on a small tree made for one case.

    status, lines = run_on_tree(CHECKER, {"a/Widget.h": "...", "allowed.txt": "..."}, allowed="allowed.txt")
"""
import os
import shutil
import subprocess
import sys
import tempfile


def run_on_tree(checker, files, allowed=None):
    """Writes `files` (a path in the tree -> its text) into a new temporary tree, runs `checker` on
    it (with `--allowed` and that file of the tree when `allowed` names one), removes the tree, and
    returns the checker's exit status and the lines it printed."""
    root = tempfile.mkdtemp(prefix="checker-tree-")
    try:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as out:
                out.write(text)
        command = [sys.executable, checker, root]
        if allowed is not None:
            command += ["--allowed", os.path.join(root, allowed)]
        result = subprocess.run(command, capture_output=True, text=True)
        return result.returncode, result.stdout.splitlines()
    finally:
        shutil.rmtree(root)
