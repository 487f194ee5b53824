#!/usr/bin/python3
"""Opening a table while another process appends to it.

One `dbfutil append` writes thousands of rows into an indexed table, row by
row, while this script opens the same table over and over, read-only
(`structure`) and as a second writer (`append` of one row). A healthy table
is never refused: no open ends with -200 ("not a data file"), every row of
both writers is in the table afterwards and `check` passes. A table that is
really damaged still is refused with -200: a header cut short, and a header
counting more records than the file holds.

However long another process holds the table's lock: an append that meets it
before any row is in is refused as locked (-50) with nothing appended; an
append under way waits for it, says so, and loses no row.

usage: dbfutil_concurrent_open_test.py DBFUTIL [ROWS]
"""
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

DBFUTIL = sys.argv[1]
ROWS = int(sys.argv[2]) if len(sys.argv) > 2 else 5000
# Enough opens while the append runs to have met it between its steps many times over.
MIN_OPENS_DURING_APPEND = 60


def tool(*arguments, **options):
    return subprocess.run([DBFUTIL, *arguments], capture_output=True, timeout=120, **options)


def refused_as_damaged(result):
    return result.returncode == 1 and b" -200 " in result.stderr


def refused_as_locked(result):
    return result.returncode == 1 and b" -50 " in result.stderr and b"nothing appended" in result.stderr


def record_count(path):
    with open(path, "rb") as table:
        return int.from_bytes(table.read(8)[4:8], "little")


def read_line_within(stream, seconds, what):
    """A line the process writes; fails the test when none comes within the generous deadline."""
    ready, _, _ = select.select([stream], [], [], seconds)
    assert ready, f"no line from {what} within {seconds} s"
    return stream.readline()


def wait_for_count(path, count):
    """Returns once the table's header counts `count` records (the appender has written them)."""
    deadline = time.monotonic() + 120
    while record_count(path) != count:
        assert time.monotonic() < deadline, f"the table never counted {count} records: {record_count(path)}"
        time.sleep(0.01)


def check_lock_held_by_another_process(work):
    table = os.path.join(work, "held.dbf")
    made = tool("create", table, "NAIM:C:10", "VALUE:N:8", "--tag", "Naim|NAIM")
    assert made.returncode == 0, made.stderr
    holder = subprocess.Popen([DBFUTIL, "lock", table, "600"], stdout=subprocess.PIPE)
    appender = None
    try:
        assert read_line_within(holder.stdout, 120, "the lock holder") == b"locked\n"
        # Rows that meet the lock before any is in: refused, nothing appended, and said so.
        refused = tool("append", table, input=b"A\t1\nB\t2\n")
        assert refused_as_locked(refused), refused.stderr
        assert record_count(table) == 0, record_count(table)
        holder.kill()
        holder.wait()

        # An append under way waits for the lock, says so, and then appends every row.
        appender = subprocess.Popen([DBFUTIL, "append", table], stdin=subprocess.PIPE,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        appender.stdin.write(b"A\t1\n")
        appender.stdin.flush()
        wait_for_count(table, 1)
        holder = subprocess.Popen([DBFUTIL, "lock", table, "600"], stdout=subprocess.PIPE)
        assert read_line_within(holder.stdout, 120, "the lock holder") == b"locked\n"
        appender.stdin.write(b"B\t2\nC\t3\n")
        appender.stdin.flush()
        said = read_line_within(appender.stderr, 120, "the waiting appender")
        assert b"locked by another process; waiting" in said, said
        assert appender.poll() is None, "the appender gave up"
        assert record_count(table) == 1, record_count(table)
        holder.kill()
        holder.wait()
        appender.stdin.close()
        assert appender.wait(timeout=120) == 0, appender.stderr.read()
        assert record_count(table) == 3, record_count(table)
        checked = tool("check", table)
        assert checked.returncode == 0, checked.stderr
    finally:
        for process in (holder, appender):
            if process is not None and process.poll() is None:
                process.kill()
                process.wait()


def main():
    work = tempfile.mkdtemp(prefix="tevra_concurrent_open_")
    try:
        table = os.path.join(work, "t.dbf")
        made = tool("create", table, "NAIM:C:10", "VALUE:N:8", "--tag", "Naim|NAIM")
        assert made.returncode == 0, made.stderr
        opens = refusals = other_failures = 0
        second_writer_rows = appended_rows = rounds = 0
        failures = []
        # Rounds of appends until enough opens have met one (a busy machine starts fewer per round).
        while opens < MIN_OPENS_DURING_APPEND and rounds < 50:
            rounds += 1
            rows = "".join(f"R{i}\t{i}\n" for i in range(ROWS)).encode()
            appender_err = tempfile.TemporaryFile()
            appender = subprocess.Popen([DBFUTIL, "append", table], stdin=subprocess.PIPE,
                                        stdout=subprocess.DEVNULL, stderr=appender_err)
            appender.stdin.write(rows)
            appender.stdin.close()
            while appender.poll() is None:
                reader = tool("structure", table)
                opens += 1
                if refused_as_damaged(reader):
                    refusals += 1
                    failures.append(reader.stderr)
                elif reader.returncode != 0:
                    other_failures += 1
                    failures.append(reader.stderr)
                if opens % 5 == 0:
                    writer = tool("append", table, "W", str(opens))
                    if writer.returncode == 0:
                        second_writer_rows += 1
                    elif refused_as_damaged(writer):
                        refusals += 1
                        failures.append(writer.stderr)
                    elif not refused_as_locked(writer):
                        other_failures += 1
                        failures.append(writer.stderr)
                    # A second writer may find the append lock taken for longer than it waits:
                    # that refusal is "locked", with nothing appended, never "damaged".
            appender.wait()
            appender_err.seek(0)
            assert appender.returncode == 0, appender_err.read()
            appended_rows += ROWS

        print(f"{opens} opens while {appended_rows} rows were appended; {second_writer_rows} rows of a second writer")
        assert refusals == 0, f"{refusals} opens of a healthy table refused as damaged: {failures[:3]}"
        assert other_failures == 0, f"opens or second writers failed otherwise than locked: {failures[:3]}"
        assert opens >= MIN_OPENS_DURING_APPEND, f"only {opens} opens met the appends"
        assert record_count(table) == appended_rows + second_writer_rows, record_count(table)
        checked = tool("check", table)
        assert checked.returncode == 0, checked.stderr

        # Truly damaged headers are still refused with -200.
        whole = open(table, "rb").read()
        cut = os.path.join(work, "cut.dbf")
        with open(cut, "wb") as damaged:
            damaged.write(whole[:40])
        assert refused_as_damaged(tool("structure", cut)), "a header cut short must be refused"
        lying = os.path.join(work, "lying.dbf")
        with open(lying, "wb") as damaged:
            damaged.write(whole[:4] + (record_count(table) + 100).to_bytes(4, "little") + whole[8:])
        assert refused_as_damaged(tool("structure", lying, "--no-index")), \
            "a count beyond the file must be refused"
        check_lock_held_by_another_process(work)
        print("ok")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
