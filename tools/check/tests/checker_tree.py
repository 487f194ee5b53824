"""What the checks' own tests share: a checker run on a small tree made for one case, and a
table of such cases checked.

    status, lines = run_on_tree(CHECKER, {"a/Widget.h": "...", "allowed.txt": "..."}, allowed="allowed.txt")
    return check_cases(CHECKER, [(what, files, expected_status, expected_lines), ...])
"""
import os
import shutil
import subprocess
import sys
import tempfile


def run_on_tree(checker, files, allowed=None, options=None):
    """Writes `files` (a path in the tree -> its text) into a new temporary tree, runs `checker` on
    it (with `--allowed` and that file of the tree when `allowed` names one, and each option of
    `options`, an option -> a file of the tree, likewise), removes the tree, and returns the
    checker's exit status and the lines it printed."""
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
        for option, path in (options or {}).items():
            command += [option, os.path.join(root, path)]
        result = subprocess.run(command, capture_output=True, text=True)
        return result.returncode, result.stdout.splitlines()
    finally:
        shutil.rmtree(root)


def check_cases(checker, cases, allowed=None, options=None):
    """Runs `checker` on the tree of each case (what, files, expected exit status, expected lines),
    as run_on_tree does, and prints a line for each case whose status or lines differ, then "ok" or
    how many failed; returns the test's exit status (0 when every case passed)."""
    failures = 0
    for what, files, status, lines in cases:
        got_status, got_lines = run_on_tree(checker, files, allowed, options)
        if got_status != status or got_lines != lines:
            failures += 1
            print(f"FAIL: {what}: got {got_status} {got_lines}, expected {status} {lines}")
    print("ok" if failures == 0 else f"{failures} cases failed")
    return 1 if failures else 0
