#!/usr/bin/python3
"""netcalc on seeded mutations of a table set: damaged tables never cost data.

Each run takes the spine network's table set (written by netfixture), damages
one or two tables (lying record counts, header and record lengths, field
widths, decimals and types, the terminator, truncation, appended bytes,
deletion flags, garbage and +-1e30 in numeric fields, random bytes; a table
missing, empty, a directory or a FIFO), runs netcalc and asserts:

  - it ends with exit status 0 or 1 (no crash, no hang, no sanitizer report);
  - either it was refused (exit 1) with every table and index file byte for
    byte as before, or every byte it changed lies inside an output field (as
    the product schema marks them "out:") of a record the header counts;
  - a table whose header does not describe its records exactly (checked here
    independently: descriptors ending in the terminator with only NUL filler
    up to the header length, fields filling the record, the counted records
    inside the file) is always refused untouched; so is a missing table or
    one that is not a regular file.

The first runs start netcalc itself; the others go through netcalc_batch,
which makes netcalc's very runs one after another in one process
(tools/testsupport/command_batch.py): a sanitized process per run would
spend most of the test starting and ending.

usage: netcalc_mutation_test.py NETCALC NETFIXTURE SPINE_NET SCHEMA_DIR NETCALC_BATCH [RUNS] [SEED]
"""
import importlib.util
import os
import pathlib
import random
import shutil
import subprocess
import sys
import tempfile

NETCALC, NETFIXTURE, SPINE_NET, SCHEMA_DIR, NETCALC_BATCH = sys.argv[1:6]
RUNS = int(sys.argv[6]) if len(sys.argv) > 6 else 300
SEED = int(sys.argv[7]) if len(sys.argv) > 7 else 2929
# The first runs start netcalc itself; the rest go to netcalc_batch, which makes the same runs
# (the program's own code, engine/run/program.h) many in one process.
DIRECT_RUNS = 10

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[3] / "tools" / "testsupport"))
import command_batch  # noqa: E402  (the tree's helper for runs in few processes)
PREFIX = "MUT"
TABLES = ("oid", "pos", "ctp", "zdv", "tk", "pot", "nas", "krd", "uch", "obp")

spec = importlib.util.spec_from_file_location(
    "every_output_written_test", os.path.join(os.path.dirname(os.path.abspath(__file__)), "every_output_written_test.py"))
every_output = importlib.util.module_from_spec(spec)
spec.loader.exec_module(every_output)
OUTPUTS = {table: set(names) for table, names in every_output.output_fields(pathlib.Path(SCHEMA_DIR)).items()}


def u16(data, at):
    return int.from_bytes(data[at:at + 2], "little")


def u32(data, at):
    return int.from_bytes(data[at:at + 4], "little")


def layout(data):
    """(count, header length, record length, [(name, offset, width)]) when the
    header describes the records exactly, else None."""
    if len(data) < 32:
        return None
    count, header_length, record_length = u32(data, 4), u16(data, 8), u16(data, 10)
    if record_length < 1 or header_length > len(data):
        return None
    fields, at, offset = [], 32, 1
    while at + 32 <= header_length and data[at] != 0x0D:
        name = bytes(data[at:at + 10]).split(b"\0")[0].decode("latin-1").rstrip()
        fields.append((name, offset, data[at + 16]))
        offset += data[at + 16]
        at += 32
    if at >= header_length or data[at] != 0x0D or any(data[at + 1:header_length]):
        return None
    if offset != record_length or header_length + count * record_length > len(data):
        return None
    return count, header_length, record_length, fields


def output_bytes(table, data):
    """Every byte position inside an output field of a counted record."""
    count, header_length, record_length, fields = layout(data)
    places, seen = [], set()
    for name, offset, width in fields:
        if name in OUTPUTS[table] and name not in seen:
            places.append((offset, width))
        seen.add(name)
    allowed = set()
    for r in range(count):
        start = header_length + r * record_length
        for offset, width in places:
            allowed.update(range(start + offset, start + offset + width))
    return allowed


# --- Mutations of one table file's bytes ---------------------------------------------

def descriptors(data):
    header_length = u16(data, 8)
    out, at = [], 32
    while at + 32 <= min(header_length, len(data)) and data[at] != 0x0D:
        out.append(at)
        at += 32
    return out


def put_u16(data, at, value):
    data[at:at + 2] = (value % 65536).to_bytes(2, "little")


def put_u32(data, at, value):
    data[at:at + 4] = (value % 2 ** 32).to_bytes(4, "little")


def count_lower(data, rnd):
    put_u32(data, 4, max(0, u32(data, 4) - rnd.randint(1, 3)))


def count_higher(data, rnd):
    put_u32(data, 4, u32(data, 4) + rnd.choice([1, 2, 1000, 2 ** 31]))


def header_length(data, rnd):
    put_u16(data, 8, u16(data, 8) + rnd.choice([-33, -32, -1, 1, 2, 31, 32, 33]))


def record_length(data, rnd):
    put_u16(data, 10, u16(data, 10) + rnd.choice([-2, -1, 1, 2, 100]))


def field_width(data, rnd):
    at = rnd.choice(descriptors(data) or [32])
    data[at + 16] = rnd.choice([(data[at + 16] + 1) % 256, (data[at + 16] - 1) % 256, 0, 255, rnd.randrange(256)])


def two_widths(data, rnd):
    """One field wider, another narrower: the record length still matches."""
    places = descriptors(data)
    if len(places) < 2:
        return
    a, b = rnd.sample(places, 2)
    if data[b + 16] > 1 and data[a + 16] < 255:
        data[a + 16] += 1
        data[b + 16] -= 1


def field_decimals(data, rnd):
    at = rnd.choice(descriptors(data) or [32])
    data[at + 17] = rnd.choice([0, 1, 2, 5, 20, 255])


def field_type(data, rnd):
    at = rnd.choice(descriptors(data) or [32])
    data[at + 11] = ord(rnd.choice("CNDLFM\0"))


def field_name(data, rnd):
    at = rnd.choice(descriptors(data) or [32])
    data[at + rnd.randrange(10)] = rnd.choice([0, ord("Z"), ord("a"), 0x0D])


def terminator(data, rnd):
    at = 32 + 32 * len(descriptors(data))
    if at < len(data):
        data[at] = rnd.choice([0, 0x20, 0x0A, rnd.randrange(256)])


def truncate(data, rnd):
    del data[rnd.randrange(len(data) + 1):]


def append(data, rnd):
    data.extend(rnd.choice([b"\x1a", b" " * rnd.randint(1, 400), bytes(rnd.randrange(256) for _ in range(rnd.randint(1, 50)))]))


def records(data):
    found = layout(data)
    if not found:
        return None
    return found


def deletion_flag(data, rnd):
    found = records(data)
    if found and found[0]:
        count, hl, rl, _ = found
        data[hl + rnd.randrange(count) * rl] = rnd.choice([0x20, ord("*"), 0, rnd.randrange(256)])


GARBAGE = [b"1e30", b"-1e30", b"1E30", b"-1D30", b"abc", b"", b"1.2.3", b"-", b"+", b"9" * 20, b"-" + b"9" * 19,
           b"0", b"-0.0001", b"3.4E38", b"1e-30", b"nan", b"inf", b"\xff\xfe"]


def numeric_garbage(data, rnd):
    found = records(data)
    if not found or not found[0]:
        return
    count, hl, rl, fields = found
    numeric = [f for f, at in zip(fields, descriptors(data)) if data[at + 11] == ord("N")]
    if not numeric:
        return
    name, offset, width = rnd.choice(numeric)
    text = rnd.choice(GARBAGE)[:width].rjust(width)
    start = hl + rnd.randrange(count) * rl + offset
    data[start:start + width] = text


def random_byte(data, rnd):
    if data:
        data[rnd.randrange(len(data))] = rnd.randrange(256)


BYTE_MUTATIONS = [count_lower, count_higher, header_length, record_length, field_width, two_widths, field_decimals,
                  field_type, field_name, terminator, truncate, append, deletion_flag, numeric_garbage,
                  numeric_garbage, numeric_garbage, random_byte]
SPECIAL = ["missing", "empty", "directory", "fifo"]


def mutate(directory, rnd):
    """Damages one or two tables; returns a description."""
    done = []
    for table in rnd.sample(TABLES, rnd.choice([1, 1, 2])):
        path = os.path.join(directory, PREFIX + table + ".dbf")
        if rnd.random() < 0.06:
            kind = rnd.choice(SPECIAL)
            os.remove(path)
            if kind == "empty":
                open(path, "wb").close()
            elif kind == "directory":
                os.mkdir(path)
            elif kind == "fifo":
                os.mkfifo(path)
            done.append(f"{table}:{kind}")
            continue
        data = bytearray(open(path, "rb").read())
        for _ in range(rnd.choice([1, 1, 2, 3])):
            mutation = rnd.choice(BYTE_MUTATIONS)
            mutation(data, rnd)
            done.append(f"{table}:{mutation.__name__}")
        with open(path, "wb") as out:
            out.write(data)
    return ", ".join(done)


def regular_files(directory):
    out = {}
    for name in os.listdir(directory):
        path = os.path.join(directory, name)
        if name.lower().endswith((".dbf", ".cdx")) and os.path.isfile(path) and not os.path.islink(path):
            out[name] = open(path, "rb").read()
    return out


def expected_refusal(directory):
    """True when some table is missing, not a regular file or has a lying header."""
    for table in TABLES:
        path = os.path.join(directory, PREFIX + table + ".dbf")
        if not os.path.isfile(path):
            return True
        if layout(open(path, "rb").read()) is None:
            return True
    return False


def run_directly(directory):
    """One run of netcalc itself: (exit status or None when it did not end, standard error)."""
    try:
        result = subprocess.run([NETCALC, os.path.join(directory, PREFIX)], cwd=directory, capture_output=True,
                                timeout=command_batch.STALL_SECONDS)
    except subprocess.TimeoutExpired:
        return None, b""
    return result.returncode, result.stderr


def check_run(run, result, failures, outcomes):
    """One run's outcome against the table set as it was before the run."""
    directory, what, before, must_refuse = run["directory"], run["what"], run["before"], run["must_refuse"]
    status, stderr = result
    if status is None:
        failures.append(f"{what}: netcalc did not end")
        return
    after = regular_files(directory)
    if status not in (0, 1) or command_batch.sanitizer_report(stderr):
        failures.append(f"{what}: exit status {status}, stderr {stderr[-300:]!r}")
        return
    unchanged = after == before
    outcomes[("refused" if status == 1 and unchanged else "ran") + ("" if status == 0 else " (1)")] += 1
    if must_refuse and not (status == 1 and unchanged):
        failures.append(f"{what}: a damaged set was not refused untouched (exit {status})")
        return
    if status == 1 and unchanged:
        return
    for name, content in before.items():
        new = after.get(name)
        if new == content:
            continue
        if name.lower().endswith(".cdx") or new is None or len(new) != len(content):
            failures.append(f"{what}: {name} changed beyond its fields")
            continue
        table = name[len(PREFIX):-4].lower()
        allowed = output_bytes(table, content)
        stray = [i for i in range(len(content)) if content[i] != new[i] and i not in allowed]
        if stray:
            failures.append(f"{what}: {name} changed outside output fields at {stray[:5]} (exit {status})")


def main():
    rnd = random.Random(SEED)
    failures = []
    outcomes = {"refused (1)": 0, "ran": 0, "ran (1)": 0}
    with tempfile.TemporaryDirectory() as workdir:
        template = os.path.join(workdir, "template")
        os.makedirs(template)
        shutil.copy(SPINE_NET, os.path.join(template, "network.net"))
        subprocess.run([NETFIXTURE, os.path.join(template, "network.net"), os.path.join(template, PREFIX)], check=True)
        # Every damaged set first (the same seeded sequence as one run after another), then the runs.
        runs = []
        for run in range(RUNS):
            directory = os.path.join(workdir, f"run{run}")
            shutil.copytree(template, directory)
            what = f"run {run} ({mutate(directory, rnd)})"
            runs.append({"directory": directory, "what": what, "before": regular_files(directory),
                         "must_refuse": expected_refusal(directory)})
        direct = runs[:DIRECT_RUNS]
        results = [run_directly(run["directory"]) for run in direct]
        batch_work = pathlib.Path(workdir) / "batch"
        batch_work.mkdir()
        batched, batch_failures = command_batch.run_batch(
            NETCALC_BATCH, [[run["directory"], os.path.join(run["directory"], PREFIX)] for run in runs[DIRECT_RUNS:]],
            batch_work)
        failures += batch_failures
        for run, result in zip(runs, results + batched):
            check_run(run, result, failures, outcomes)
    for failure in failures:
        print("FAIL:", failure)
    print(f"{RUNS} runs (seed {SEED}, {min(DIRECT_RUNS, RUNS)} by netcalc itself): {outcomes}; "
          f"{len(failures)} failures")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
