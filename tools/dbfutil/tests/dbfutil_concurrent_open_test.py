#!/usr/bin/python3
"""Opening a table while another process appends to it.

One `dbfutil append` writes thousands of rows into an indexed table, row by
row, while this script opens the same table over and over, read-only
(`structure`) and as a second writer (`append` of one row). A healthy table
is never refused: no open ends with -200 ("not a data file"), every row of
both writers is in the table afterwards and `check` passes. A table that is
really damaged still is refused with -200: a header cut short, and a header
counting more records than the file holds.

usage: dbfutil_concurrent_open_test.py DBFUTIL [ROWS]
"""
import os
import shutil
import subprocess
import sys
import tempfile

DBFUTIL = sys.argv[1]
ROWS = int(sys.argv[2]) if len(sys.argv) > 2 else 5000
# Enough opens while the append runs to have met it between its steps many times over.
MIN_OPENS_DURING_APPEND = 60


def tool(*arguments, **options):
    return subprocess.run([DBFUTIL, *arguments], capture_output=True, timeout=120, **options)


def refused_as_damaged(result):
    return result.returncode == 1 and b" -200 " in result.stderr


def record_count(path):
    with open(path, "rb") as table:
        return int.from_bytes(table.read(8)[4:8], "little")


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
                    # A second writer may find the append lock taken for longer than it waits:
                    # that refusal is "locked", never "damaged".
            appender.wait()
            appender_err.seek(0)
            assert appender.returncode == 0, appender_err.read()
            appended_rows += ROWS

        print(f"{opens} opens while {appended_rows} rows were appended; {second_writer_rows} rows of a second writer")
        assert refusals == 0, f"{refusals} opens of a healthy table refused as damaged: {failures[:3]}"
        assert other_failures == 0, f"read-only opens failed: {failures[:3]}"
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
        print("ok")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
