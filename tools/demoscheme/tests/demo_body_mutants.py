#!/usr/bin/python3
"""The demo scheme's body, and every single-byte mutant of it, through the body fuzz target.

The body of "DEMO.wgrf" (after the signature, the version and the sized parameter block, read
here with struct) is handed to the body fuzz replay with --single-byte-mutants: every input that
reads is written back as read, and its own form written, read and written again gives the same
bytes (the replay aborts otherwise). The mutants are fed by PARTS replays at once, each taking
every PARTS-th byte (--single-byte-mutants=K/PARTS): together every mutant, on as many
processors (the test asks CTest for them).

usage: demo_body_mutants.py <DEMO.wgrf> <model_body_fuzz_replay>
"""
import os
import re
import struct
import subprocess
import sys
import tempfile

SIGNATURE = b"GEByPavlent"
VERSION_LENGTH = 5
# Only a hung replay runs this long: about a minute on two quiet cores, several times that on
# busy ones.
HANG_SECONDS = 1800
# The replays run at once (the PROCESSORS of the test in tools/demoscheme/CMakeLists.txt).
PARTS = 2


def body_of(scheme):
    assert scheme.startswith(SIGNATURE), "not a scheme file"
    block = len(SIGNATURE) + VERSION_LENGTH
    skip, _size = struct.unpack_from("<ii", scheme, block)
    return scheme[block + 8 + skip:]


def mutant_count(body):
    """How many mutants the replay feeds for `body`: per byte, each of its four values that
    differs from the byte (a value given twice is fed twice)."""
    count = 0
    for byte in body:
        count += sum(1 for value in (byte ^ 0x01, byte ^ 0x80, 0x00, 0xFF) if value != byte)
    return count


def fed_mutants(output):
    """The mutants a replay says it fed ("replayed 1 inputs and 1234 mutants")."""
    match = re.search(r"replayed \d+ inputs and (\d+) mutants", output)
    return int(match.group(1)) if match else None


def main():
    scheme_path, replay = sys.argv[1], sys.argv[2]
    with open(scheme_path, "rb") as scheme:
        body = body_of(scheme.read())
    with tempfile.TemporaryDirectory(prefix="tevra_demo_body_") as work:
        path = os.path.join(work, "demo.body")
        with open(path, "wb") as out:
            out.write(body)
        replays = [
            subprocess.Popen([replay, f"--single-byte-mutants={part}/{PARTS}", path], stdout=subprocess.PIPE)
            for part in range(PARTS)
        ]
        failures = 0
        fed = 0
        try:
            for part, process in enumerate(replays):
                output = process.communicate(timeout=HANG_SECONDS)[0].decode(errors="replace").strip()
                print(f"part {part}/{PARTS}: {output}")
                if process.returncode != 0:
                    print(f"FAIL: the replay of part {part}/{PARTS} ended with {process.returncode}")
                    failures += 1
                fed += fed_mutants(output) or 0
        finally:
            for process in replays:
                if process.poll() is None:
                    process.kill()
                    process.wait()
    expected = mutant_count(body)
    if fed != expected:
        print(f"FAIL: the parts fed {fed} mutants, the body has {expected}")
        failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
