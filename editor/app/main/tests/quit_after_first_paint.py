#!/usr/bin/python3
"""The start-up benchmark's switch: with TEVRAED_QUIT_AFTER_FIRST_PAINT=1 the editor opens the
scheme of its command line, paints it and ends by itself with code 0, printing nothing; without
the variable (or with it empty) it stays up as usual.

    quit_after_first_paint.py <Tevraed> <demo scheme folder>
"""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

STAYS_UP_SECONDS = 2
# The start-up takes a second or two alone; a loaded machine stays far below this.
QUITS_WITHIN_SECONDS = 300


def run(program, scheme, switch, timeout):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    env.pop("TEVRAED_QUIT_AFTER_FIRST_PAINT", None)
    if switch is not None:
        env["TEVRAED_QUIT_AFTER_FIRST_PAINT"] = switch
    process = subprocess.Popen([program, str(scheme)], env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
    try:
        out, _ = process.communicate(timeout=timeout)
        return process.returncode, out
    except subprocess.TimeoutExpired:
        process.kill()
        process.communicate()
        return None, b""


def main():
    program, demo = sys.argv[1], pathlib.Path(sys.argv[2])
    failures = []
    with tempfile.TemporaryDirectory(prefix="tevra-quit-switch-") as temp:
        scheme_dir = pathlib.Path(temp) / "DEMO"
        shutil.copytree(demo, scheme_dir)
        scheme = scheme_dir / "DEMO.wgrf"

        code, out = run(program, scheme, "1", timeout=QUITS_WITHIN_SECONDS)
        if code != 0:
            failures.append(f"with the switch: ended with {code} (None: still running after "
                            f"{QUITS_WITHIN_SECONDS} s)")
        if out:
            failures.append(f"with the switch: printed {out!r}")

        for label, switch in (("without the switch", None), ("with the switch empty", "")):
            code, _ = run(program, scheme, switch, timeout=STAYS_UP_SECONDS)
            if code is not None:
                failures.append(f"{label}: ended by itself with {code}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
