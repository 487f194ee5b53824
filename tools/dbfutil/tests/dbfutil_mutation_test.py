#!/usr/bin/python3
"""dbfutil pack, append and reindex on seeded mutations of a table and its index.

Each run takes a table of 40 records (some deleted) with three tags, damages
the table or the index (lying record counts, header and record lengths,
field widths, truncation, appended bytes, deletion flags, random bytes;
random bytes in or a cut of the .cdx), runs one of pack, append or reindex
and asserts, reading the files itself (records as the header lays them out:
header length, record length, and every whole record the file holds, counted
or not):

  - the command ends (exit status 0, 1 or 2; no crash, no hang);
  - either it failed and both files are byte for byte as before, or it
    succeeded and no live record (flag other than "*") is lost: pack leaves
    exactly the live records in order, append leaves every record where it
    was and adds one, reindex leaves the table's bytes as they were and
    `check` passes (or reports only a table file that disagrees with its
    header's count, which reindex does not mend);
  - no sanitizer reports an error.

The runs go through dbfutil_batch, which runs dbfutil's commands many times
in one process (tools/testsupport/command_batch.py): a sanitized process per
run would spend most of the test starting and ending.

usage: dbfutil_mutation_test.py DBFUTIL DBFUTIL_BATCH [RUNS] [SEED]
"""
import os
import pathlib
import random
import shutil
import subprocess
import sys
import tempfile

DBFUTIL, DBFUTIL_BATCH = sys.argv[1:3]
RUNS = int(sys.argv[3]) if len(sys.argv) > 3 else 300
SEED = int(sys.argv[4]) if len(sys.argv) > 4 else 2929

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[3] / "tools" / "testsupport"))
import command_batch  # noqa: E402  (the tree's helper, found beside the tests' other helpers)


def tool(*arguments):
    return subprocess.run([DBFUTIL, *arguments], capture_output=True, timeout=command_batch.STALL_SECONDS)


def u16(data, at):
    return int.from_bytes(data[at:at + 2], "little")


def u32(data, at):
    return int.from_bytes(data[at:at + 4], "little")


def whole_records(data):
    """Every whole record after the header as the header lays them out, counted or not."""
    if len(data) < 12:
        return []
    header_length, record_length = u16(data, 8), u16(data, 10)
    if record_length < 1 or header_length > len(data):
        return []
    count = (len(data) - header_length) // record_length
    return [bytes(data[header_length + r * record_length:header_length + (r + 1) * record_length]) for r in range(count)]


def counted_records(data):
    header_length, record_length = u16(data, 8), u16(data, 10)
    return [bytes(data[header_length + r * record_length:header_length + (r + 1) * record_length])
            for r in range(u32(data, 4))]


def file_matches_count(data):
    """The file holds exactly the counted records (one trailing byte allowed)."""
    expected = u16(data, 8) + u32(data, 4) * u16(data, 10)
    return len(data) in (expected, expected + 1)


def live(records):
    return [r for r in records if r[:1] != b"*"]


# --- Mutations --------------------------------------------------------------------------

def count_lower(data, rnd):
    data[4:8] = max(0, u32(data, 4) - rnd.randint(1, 5)).to_bytes(4, "little")


def count_higher(data, rnd):
    data[4:8] = (u32(data, 4) + rnd.choice([1, 2, 1000])).to_bytes(4, "little")


def header_length(data, rnd):
    data[8:10] = ((u16(data, 8) + rnd.choice([-1, 1, 2, 32])) % 65536).to_bytes(2, "little")


def record_length(data, rnd):
    data[10:12] = ((u16(data, 10) + rnd.choice([-1, 1, 2])) % 65536).to_bytes(2, "little")


def field_width(data, rnd):
    at = 32 + 32 * rnd.randrange(3)
    data[at + 16] = (data[at + 16] + rnd.choice([-1, 1])) % 256


def two_widths(data, rnd):
    data[32 + 16] += 1
    data[64 + 16] -= 1


def truncate(data, rnd):
    del data[rnd.randrange(len(data) + 1):]


def append_bytes(data, rnd):
    data.extend(rnd.choice([b"\x1a", b" " * rnd.randint(1, 90), bytes(rnd.randrange(256) for _ in range(rnd.randint(1, 40)))]))


def deletion_flag(data, rnd):
    records = whole_records(data)
    if records:
        at = u16(data, 8) + rnd.randrange(len(records)) * u16(data, 10)
        data[at] = rnd.choice([0x20, ord("*"), 0, rnd.randrange(256)])


def random_byte(data, rnd):
    data[rnd.randrange(len(data))] = rnd.randrange(256)


def index_bytes(data, rnd):
    for _ in range(rnd.randint(1, 20)):
        data[rnd.randrange(len(data))] = rnd.randrange(256)


def index_cut(data, rnd):
    del data[rnd.randrange(len(data)):]


TABLE_MUTATIONS = [count_lower, count_lower, count_higher, header_length, record_length, field_width, two_widths,
                   truncate, append_bytes, deletion_flag, random_byte]
INDEX_MUTATIONS = [index_bytes, index_bytes, index_cut]


def mutate(path, rnd):
    done = []
    for _ in range(rnd.choice([1, 1, 2])):
        on_index = rnd.random() < 0.3
        file = path + (".cdx" if on_index else ".dbf")
        data = bytearray(open(file, "rb").read())
        mutation = rnd.choice(INDEX_MUTATIONS if on_index else TABLE_MUTATIONS)
        mutation(data, rnd)
        open(file, "wb").write(data)
        done.append(mutation.__name__)
    return ", ".join(done)


ARGUMENTS = {"pack": lambda path: ["pack", path], "append": lambda path: ["append", path, "NEW", "77", "z"],
             "reindex": lambda path: ["reindex", path]}


def did_not_end(status):
    return status is None


def check_run(run, result, checked, failures, outcomes):
    """One run's outcome against the files before and after; `checked` is `check`'s result after a
    successful reindex."""
    what, path, command = run["what"], run["path"], run["command"]
    table_before, index_before = run["table"], run["index"]
    status, stderr = result
    if did_not_end(status):
        failures.append(f"{what}: did not end")
        return
    table_after, index_after = open(path + ".dbf", "rb").read(), open(path + ".cdx", "rb").read()
    if status not in (0, 1, 2) or command_batch.sanitizer_report(stderr):
        failures.append(f"{what}: exit status {status}, {stderr[-200:]!r}")
        return
    if status != 0:
        outcomes["refused"] += 1
        if (table_after, index_after) != (table_before, index_before):
            failures.append(f"{what}: failed ({stderr.strip()[-120:]!r}) but changed the files")
        return
    outcomes["done"] += 1
    before = whole_records(table_before)
    if command == "pack":
        kept = counted_records(table_after)
        if kept != live(before):
            failures.append(f"{what}: pack kept {len(kept)} records, the file held {len(live(before))} live ones")
    elif command == "append":
        after = counted_records(table_after)
        if after[:len(before)] != before or len(after) != len(before) + 1:
            failures.append(f"{what}: append moved or lost records ({len(before)} before, {len(after)} after)")
    else:
        if table_after != table_before:
            failures.append(f"{what}: reindex changed the table")
        check_status, check_stderr = checked
        if did_not_end(check_status) or command_batch.sanitizer_report(check_stderr):
            failures.append(f"{what}: check after reindex: exit status {check_status}, {check_stderr[-200:]!r}")
        elif check_status != 0 and not (b"-200" in check_stderr and not file_matches_count(table_after)):
            failures.append(f"{what}: check fails after a successful reindex: {check_stderr.strip()[-120:]!r}")


def main():
    rnd = random.Random(SEED)
    failures = []
    outcomes = {"refused": 0, "done": 0}
    with tempfile.TemporaryDirectory() as workdir:
        template = os.path.join(workdir, "template", "t")
        os.makedirs(os.path.dirname(template))
        tool("create", template, "NAIM:C:10", "VALUE:N:6", "NOTE:C:8",
             "--tag", "Naim|NAIM", "--tag", "ByValue|VALUE", "--tag", "Live|NAIM|.NOT. DELETED()")
        rows = "".join(f"N{i * 7919 % 97}\t{i}\tnote{i}\n" for i in range(40))
        subprocess.run([DBFUTIL, "append", template], input=rows.encode(), check=True)
        for recno in (3, 10, 11, 25, 40):
            tool("delete", template, str(recno))
        # Every damaged copy first (the same seeded sequence as one run after another), then all
        # commands in few driver processes, then `check` after each reindex that succeeded.
        runs = []
        for run in range(RUNS):
            directory = os.path.join(workdir, f"run{run}")
            shutil.copytree(os.path.dirname(template), directory)
            path = os.path.join(directory, "t")
            command = rnd.choice(["pack", "append", "reindex"])
            what = f"run {run} {command} ({mutate(path, rnd)})"
            runs.append({"what": what, "path": path, "command": command,
                         "table": open(path + ".dbf", "rb").read(), "index": open(path + ".cdx", "rb").read()})
        batch_work = pathlib.Path(workdir) / "batch"
        batch_work.mkdir()
        results, batch_failures = command_batch.run_batch(
            DBFUTIL_BATCH, [ARGUMENTS[run["command"]](run["path"]) for run in runs], batch_work)
        failures += batch_failures
        reindexed = [i for i, run in enumerate(runs) if run["command"] == "reindex" and results[i][0] == 0]
        check_work = pathlib.Path(workdir) / "check"
        check_work.mkdir()
        checks, batch_failures = command_batch.run_batch(
            DBFUTIL_BATCH, [["check", runs[i]["path"]] for i in reindexed], check_work)
        failures += batch_failures
        checked = dict(zip(reindexed, checks))
        for i, run in enumerate(runs):
            check_run(run, results[i], checked.get(i), failures, outcomes)
    for failure in failures:
        print("FAIL:", failure)
    print(f"{RUNS} runs (seed {SEED}): {outcomes}; {len(failures)} failures")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
