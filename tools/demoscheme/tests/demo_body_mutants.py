#!/usr/bin/python3
"""The demo scheme's body, and a share of its single-byte mutants, through the body fuzz target.

The body of "DEMO.wgrf" (after the signature, the version and the sized parameter block, read
here with struct) is handed to the body fuzz replay with --single-byte-mutants=K/N: every input
that reads is written back as read, and its own form written, read and written again gives the
same bytes (the replay aborts otherwise). The part K/N is the mutants of every N-th byte from
byte K; the tests of the parts 0/N ... N-1/N together feed every mutant, each on a processor of
its own. The replay must say it fed as many mutants as the part has.

usage: demo_body_mutants.py <DEMO.wgrf> <model_body_fuzz_replay> <K/N>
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
# AddressSanitizer keeps freed memory from reuse up to its quarantine, 256 MB by default, so that
# a use after the free is caught. The replay allocates about a quarter of a megabyte a mutant, so
# this smaller quarantine still holds what the last sixty or so mutants freed: a use of memory
# freed while reading a mutant, or any one before it, is caught still. The default made nearly
# every allocation of the tens of thousands of mutants fresh memory, a page fault apiece.
QUARANTINE_MB = 16


def replay_environment():
    """The environment with AddressSanitizer's quarantine of freed memory cut to QUARANTINE_MB."""
    env = dict(os.environ)
    options = env.get("ASAN_OPTIONS", "")
    env["ASAN_OPTIONS"] = (options + ":" if options else "") + f"quarantine_size_mb={QUARANTINE_MB}"
    return env


def body_of(scheme):
    assert scheme.startswith(SIGNATURE), "not a scheme file"
    block = len(SIGNATURE) + VERSION_LENGTH
    skip, _size = struct.unpack_from("<ii", scheme, block)
    return scheme[block + 8 + skip:]


def mutant_count(body, first, step):
    """How many mutants the replay feeds for the bytes first, first + step, ... of `body`: per
    byte, each of its four values that differs from the byte (a value given twice is fed twice)."""
    count = 0
    for byte in body[first::step]:
        count += sum(1 for value in (byte ^ 0x01, byte ^ 0x80, 0x00, 0xFF) if value != byte)
    return count


def fed_mutants(output):
    """The mutants a replay says it fed ("replayed 1 inputs and 1234 mutants")."""
    match = re.search(r"replayed \d+ inputs and (\d+) mutants", output)
    return int(match.group(1)) if match else None


def main():
    scheme_path, replay, part = sys.argv[1], sys.argv[2], sys.argv[3]
    first, step = (int(number) for number in part.split("/"))
    with open(scheme_path, "rb") as scheme:
        body = body_of(scheme.read())
    with tempfile.TemporaryDirectory(prefix="tevra_demo_body_") as work:
        path = os.path.join(work, "demo.body")
        with open(path, "wb") as out:
            out.write(body)
        result = subprocess.run([replay, f"--single-byte-mutants={part}", path], stdout=subprocess.PIPE,
                                timeout=HANG_SECONDS, env=replay_environment())
    output = result.stdout.decode(errors="replace").strip()
    print(output)
    if result.returncode != 0:
        print(f"FAIL: the replay ended with {result.returncode}")
        return 1
    expected = mutant_count(body, first, step)
    if fed_mutants(output) != expected:
        print(f"FAIL: the replay fed {fed_mutants(output)} mutants, the part {part} has {expected}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
