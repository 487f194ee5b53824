#!/usr/bin/python3
"""dbfutil on damaged tables: refusals that keep every record, and repairs.

  - A header that counts fewer records than the file holds: `check` reports
    it (-200), `pack` and `append` refuse it and leave the files byte for
    byte as they were; `dump` still lists the counted records.
  - A damaged or missing .cdx: opening for a dump fails, `--no-index` reads
    the table, `reindex` alone names the way out, and `reindex --template`
    rebuilds the tags from a template table of the same structure (given as
    a table or as the product's PROJECT directory); the tags then equal the
    template's, `check` passes, the records are untouched, and a tag walk
    lists the records in the order a sort of their keys gives.
  - A template of another structure is refused.

usage: dbfutil_repair_test.py DBFUTIL NETFIXTURE SPINE_NET PROJECT_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile

DBFUTIL, NETFIXTURE, SPINE_NET, PROJECT_DIR = sys.argv[1:5]
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def tool(*arguments):
    return subprocess.run([DBFUTIL, *arguments], capture_output=True, timeout=60)


def read(path):
    return open(path, "rb").read()


def make_table(path, rows, deleted=()):
    """A small table with three tags; `rows` are (name, value)."""
    result = tool("create", path, "NAIM:C:10", "VALUE:N:6", "NOTE:C:8",
                  "--tag", "Naim|NAIM", "--tag", "ByValue|VALUE", "--tag", "Live|NAIM|.NOT. DELETED()")
    check(result.returncode == 0, f"create {path}: {result.stderr!r}")
    for name, value in rows:
        tool("append", path, name.encode("cp866") if isinstance(name, str) else name, str(value), "x")
    for recno in deleted:
        tool("delete", path, str(recno))


def set_count(path, count):
    data = bytearray(read(path))
    data[4:8] = count.to_bytes(4, "little")
    open(path, "wb").write(data)


def lying_count(workdir):
    path = os.path.join(workdir, "lying")
    make_table(path, [(f"R{i}", i) for i in range(1, 7)], deleted=(2,))
    set_count(path + ".dbf", 3)
    before = (read(path + ".dbf"), read(path + ".cdx"))
    result = tool("check", path)
    check(result.returncode == 1 and b"-200" in result.stderr, f"check on a lying count: {result.stderr!r}")
    for command in (["pack", path], ["append", path, "NEW", "7", "y"]):
        result = tool(*command)
        check(result.returncode == 1 and b"-200" in result.stderr, f"{command[0]} on a lying count: {result.stderr!r}")
        check((read(path + ".dbf"), read(path + ".cdx")) == before, f"{command[0]} changed the lying table")
    dump = tool("dump", path).stdout.decode().splitlines()
    check([line.split("|")[2].strip() for line in dump] == ["R1", "R2", "R3"], f"dump of the counted records: {dump}")


def tag_order(path, tag):
    dump = tool("dump", path, tag).stdout.decode("cp866").splitlines()
    return [int(line.split("|")[0]) for line in dump]


def damaged_index(workdir):
    rows = [("Кедр", 5), ("Ель", 12), ("Бук", 3), ("Акация", 44), ("Дуб", 7), ("Ясень", 1), ("Граб", 20)]
    template = os.path.join(workdir, "tpl", "trees")
    os.makedirs(os.path.dirname(template))
    make_table(template, [])
    for case, damage in (("garbage", lambda p: open(p, "wb").write(b"\x55" * 3000)),
                         ("cut", lambda p: open(p, "r+b").truncate(700)),
                         ("missing", os.remove)):
        path = os.path.join(workdir, case, "S1trees")
        os.makedirs(os.path.dirname(path))
        make_table(path, rows, deleted=(4,))
        damage(path + ".cdx")
        table_before = read(path + ".dbf")
        if case != "missing":
            result = tool("dump", path)
            check(result.returncode == 1 and b"-300" in result.stderr, f"{case}: dump with the damaged index: {result.stderr!r}")
        check(len(tool("dump", path, "--no-index").stdout.splitlines()) == len(rows), f"{case}: dump --no-index")
        result = tool("reindex", path)
        check(result.returncode == 1 and b"--template" in result.stderr, f"{case}: reindex without a template: {result.stderr!r}")
        given = os.path.dirname(template) if case == "cut" else template  # a directory or a table
        result = tool("reindex", path, "--template", given)
        check(result.returncode == 0, f"{case}: reindex from the template: {result.stderr!r}")
        check(read(path + ".dbf") == table_before, f"{case}: reindex changed the records")
        check(tool("check", path).returncode == 0, f"{case}: check after the repair")
        check(tool("tags", path).stdout == tool("tags", template).stdout, f"{case}: tags differ from the template's")
        names = [(name.encode("cp866").ljust(10), recno) for recno, (name, _) in enumerate(rows, start=1)]
        check(tag_order(path, "Naim") == [recno for _, recno in sorted(names)], f"{case}: Naim order")
        by_value = sorted(range(1, len(rows) + 1), key=lambda r: (rows[r - 1][1], r))
        check(tag_order(path, "ByValue") == by_value, f"{case}: ByValue order")
        live = [recno for _, recno in sorted(names) if recno != 4]
        check(tag_order(path, "Live") == live, f"{case}: Live order (the deleted record left out)")

    other = os.path.join(workdir, "other")
    tool("create", other, "NAIM:C:12", "--tag", "Naim|NAIM")
    path = os.path.join(workdir, "missing", "S1trees")
    before = read(path + ".cdx") if os.path.exists(path + ".cdx") else None
    result = tool("reindex", path, "--template", other)
    check(result.returncode == 1 and b"structure" in result.stderr, f"template of another structure: {result.stderr!r}")
    check(before is not None and read(path + ".cdx") == before, "a refused template changed the index")


def product_template(workdir):
    """A scheme table of the fixture builder, its .cdx damaged, rebuilt from the product's PROJECT directory."""
    directory = os.path.join(workdir, "scheme")
    os.makedirs(directory)
    prefix = os.path.join(directory, "S1")
    subprocess.run([NETFIXTURE, SPINE_NET, prefix], check=True)
    for table in ("pot", "uch", "tk"):
        path = prefix + table
        tags_before = tool("tags", path).stdout
        table_before = read(path + ".dbf")
        with open(path + ".cdx", "r+b") as index:
            index.seek(1024)
            index.write(b"\xff" * 512)
        check(tool("tags", path).returncode == 1, f"{table}: the damaged index still opens")
        result = tool("reindex", path, "--template", PROJECT_DIR)
        check(result.returncode == 0, f"{table}: reindex from {PROJECT_DIR}: {result.stderr!r}")
        check(tool("tags", path).stdout == tags_before, f"{table}: tags after the repair differ")
        check(tool("check", path).returncode == 0, f"{table}: check after the repair")
        check(read(path + ".dbf") == table_before, f"{table}: the repair changed the records")


def main():
    with tempfile.TemporaryDirectory() as workdir:
        lying_count(workdir)
        damaged_index(workdir)
        product_template(workdir)
    print(f"{len(failures)} failures")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
