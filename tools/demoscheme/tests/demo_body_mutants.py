#!/usr/bin/python3
"""The demo scheme's body, and every single-byte mutant of it, through the body fuzz target.

The body of "DEMO.wgrf" (after the signature, the version and the sized parameter block, read
here with struct) is handed to the body fuzz replay with --single-byte-mutants: every input that
reads is written back as read, and its own form written, read and written again gives the same
bytes (the replay aborts otherwise).

usage: demo_body_mutants.py <DEMO.wgrf> <model_body_fuzz_replay>
"""
import os
import struct
import subprocess
import sys
import tempfile

SIGNATURE = b"GEByPavlent"
VERSION_LENGTH = 5
# Only a hung replay runs this long: about two minutes on two quiet cores, several times that
# on busy ones.
HANG_SECONDS = 1800


def body_of(scheme):
    assert scheme.startswith(SIGNATURE), "not a scheme file"
    block = len(SIGNATURE) + VERSION_LENGTH
    skip, _size = struct.unpack_from("<ii", scheme, block)
    return scheme[block + 8 + skip:]


def main():
    scheme_path, replay = sys.argv[1], sys.argv[2]
    with open(scheme_path, "rb") as scheme:
        body = body_of(scheme.read())
    with tempfile.TemporaryDirectory(prefix="tevra_demo_body_") as work:
        path = os.path.join(work, "demo.body")
        with open(path, "wb") as out:
            out.write(body)
        result = subprocess.run([replay, "--single-byte-mutants", path], capture_output=True, timeout=HANG_SECONDS)
    print(result.stdout.decode(errors="replace").strip())
    if result.returncode != 0:
        print(f"FAIL: the replay ended with {result.returncode}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
