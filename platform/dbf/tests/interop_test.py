#!/usr/bin/python3
"""Checks our tables and indexes with independent public tools.

  interop_test.py dbfread   python3-dbfread reads tables that dbfutil wrote
  interop_test.py pydbf     dbfutil reads a table that python3-dbf wrote
  interop_test.py dbview    dbview reads tables that dbfutil wrote
  interop_test.py xbase     perl XBase::Index lists our .cdx tags and keys in order
  interop_test.py locks     a lock held by another process refuses writes
"""
import os
import random
import subprocess
import sys
import tempfile

DBFUTIL = os.path.join(os.environ.get("TEVRA_BINARY_DIR", "build"), "bin", "dbfutil")


def dbfutil(*args, stdin=None):
    result = subprocess.run([DBFUTIL, *args], input=stdin, capture_output=True)
    if result.returncode != 0:
        raise SystemExit(f"dbfutil {args} failed: {result.stderr.decode(errors='replace')}")
    return result.stdout


def make_scheme_table(path):
    """A small pos-like table with OEM 866 names and numbers of every width."""
    dbfutil("create", path, "SHAPEID:C:20", "ENTITYID:C:20", "STATUS:N:2", "NAIM:C:10",
            "PRESS_F:N:8:2", "GEO_OTM:N:6:1", "NAL:L:1", "DAT:D:8",
            "--tag", "ENTITYID|EntityID",
            "--tag", "SEARCHNAIM|NAIM|(.NOT. DELETED()) .AND. (.NOT. STATUS = 2) .AND. (.NOT. STATUS = 3)")
    rows = [
        ["1", "100", "0", "Котельная", "45.5", "120.3", "T", "20240131"],
        ["1", "101", "1", "ТК-1", "-3.25", "99999", "F", ""],
        ["1", "102", "2", "Узел", "123456.789", "0", "", "19991231"],
    ]
    text = "\n".join("\t".join(r) for r in rows).encode("cp866") + b"\n"
    dbfutil("append", path, stdin=text)
    return rows


def check(condition, message):
    if not condition:
        raise SystemExit("FAILED: " + message)


def test_dbfread(tmp):
    import dbfread
    path = os.path.join(tmp, "s1pos")
    make_scheme_table(path)
    table = dbfread.DBF(path + ".dbf")
    check(table.encoding == "cp866", f"code page from byte 29, got {table.encoding}")
    records = list(table)
    check(len(records) == 3, "three records")
    check(records[0]["NAIM"] == "Котельная" and records[1]["NAIM"] == "ТК-1", "OEM 866 names")
    check(records[0]["PRESS_F"] == 45.5 and records[1]["PRESS_F"] == -3.25, "numbers with decimals")
    check(records[2]["PRESS_F"] is None, "a too wide value is stored as asterisks (read as no value)")
    check(records[1]["GEO_OTM"] is None, "99999 does not fit N(6,1)")
    check(records[0]["NAL"] is True and records[1]["NAL"] is False, "logical fields")
    check(str(records[0]["DAT"]) == "2024-01-31", "date field")
    check([f.name for f in table.fields][:3] == ["SHAPEID", "ENTITYID", "STATUS"], "upper-case names")
    # A table of 255 fields.
    wide = os.path.join(tmp, "wide")
    dbfutil("create", wide, *[f"F{i}:N:5:1" for i in range(255)])
    dbfutil("append", wide, *[str(i / 10) for i in range(255)])
    record = next(iter(dbfread.DBF(wide + ".dbf")))
    check(len(record) == 255 and record["F254"] == 25.4, "255 fields")
    # Deleted records are marked so dbfread skips them.
    dbfutil("delete", path, "2")
    check(len(list(dbfread.DBF(path + ".dbf"))) == 2, "a deletion mark hides the record")
    check(len(list(dbfread.DBF(path + ".dbf").deleted)) == 1, "one deleted record")


def test_pydbf(tmp):
    import dbf
    path = os.path.join(tmp, "foreign.dbf")
    table = dbf.Table(path, "NAIM C(10); PRESS N(8,2); CNT N(4,0); OK L", codepage="cp866", dbf_type="db3")
    table.open(dbf.READ_WRITE)
    table.append(("Насос", 12.5, 7, True))
    table.append(("Б", -0.75, -12, False))
    table.close()
    structure = dbfutil("structure", path).decode().split("\n")
    check(structure[:4] == ["NAIM C 10 0", "PRESS N 8 2", "CNT N 4 0", "OK L 1 0"], f"structure {structure}")
    lines = dbfutil("dump", path).decode("cp866").splitlines()
    check(len(lines) == 2, f"two records, got {lines}")
    first = lines[0].split("|")
    check(first[2].rstrip() == "Насос", f"text {first}")
    check(float(first[3]) == 12.5 and int(first[4]) == 7 and first[5] == "T", f"values {first}")
    second = lines[1].split("|")
    check(float(second[3]) == -0.75 and int(second[4]) == -12 and second[5] == "F", f"values {second}")


def test_dbview(tmp):
    path = os.path.join(tmp, "s1tk")
    make_scheme_table(path)
    out = subprocess.run(["dbview", "-b", "-t", path + ".dbf"], capture_output=True, check=True).stdout
    lines = [l for l in out.split(b"\n") if l.strip()]
    check(len(lines) == 3, f"dbview shows three records: {lines}")
    fields = lines[1].split(b":")
    check(fields[3].decode("cp866").rstrip() == "ТК-1", f"name through dbview: {fields}")
    check(fields[4].strip() == b"-3.25", f"number through dbview: {fields}")
    info = subprocess.run(["dbview", "-i", "-o", path + ".dbf"], capture_output=True, check=True).stdout.decode()
    check("3" in info, f"dbview header info: {info}")


def perl_tags(cdx):
    script = r'''
use XBase::Index;
my ($file) = @ARGV;
my $dir = XBase::Index->new($file, type => "C") or die XBase::Index->errstr;
for my $tag ($dir->tags) {
    my $index = XBase::Index->new($file, tag => $tag, type => "C") or die XBase::Index->errstr;
    print "TAG\t$tag\t$index->{key_string}\t$index->{for_string}\n";
    $index->prepare_select;
    while (my ($key, $recno) = $index->fetch) { print "KEY\t$key\t$recno\n"; }
}
'''
    out = subprocess.run(["perl", "-e", script, cdx], capture_output=True, check=True).stdout
    tags = {}
    current = None
    for line in out.split(b"\n"):
        parts = line.split(b"\t")
        if parts[0] == b"TAG":
            current = parts[1].decode()
            tags[current] = {"key": parts[2].decode(), "filter": parts[3].decode(), "keys": []}
        elif parts[0] == b"KEY":
            tags[current]["keys"].append((parts[1], int(parts[2])))
    return tags


def test_xbase(tmp):
    path = os.path.join(tmp, "s1")
    dbfutil("create", path, "ENTITYID:C:20", "STATUS:N:2", "ENTITIES:N:2", "SUBTYPE1:N:2", "ADD1:C:10",
            "--tag", "entityID|EntityID",
            "--tag", "SearchNaim|Add1|(.NOT. DELETED()) .AND. (.NOT. STATUS = 2) .AND. (.NOT. STATUS = 3)",
            "--tag", "ObjByNaim|STR(Entities,2,0)+STR(Subtype1,2,0)+Add1|(.NOT. DELETED())")
    rng = random.Random(7)
    rows = []
    for i in range(1500):  # enough to need several levels of nodes
        name = "".join(rng.choice("ABCDEFGH") for _ in range(rng.randint(1, 8)))
        rows.append([str(10**15 + rng.randint(0, 10**9)), str(rng.choice([0, 1, 2, 3])),
                     str(rng.choice([3, 6, 7])), str(rng.randint(0, 11)), name])
    dbfutil("append", path, stdin="\n".join("\t".join(r) for r in rows).encode() + b"\n")
    for recno in (5, 17, 600):
        dbfutil("delete", path, str(recno))
    tags = perl_tags(path + ".cdx")
    check(sorted(tags) == ["ENTITYID", "OBJBYNAIM", "SEARCHNAIM"], f"tag names {sorted(tags)}")
    check(tags["OBJBYNAIM"]["key"] == "STR(Entities,2,0)+STR(Subtype1,2,0)+Add1", "key expression")
    deleted = {5, 17, 600}
    expected = {
        "ENTITYID": sorted((r[0].encode(), n) for n, r in enumerate(rows, 1)),
        "SEARCHNAIM": sorted((r[4].encode(), n) for n, r in enumerate(rows, 1)
                             if n not in deleted and r[1] not in ("2", "3")),
        "OBJBYNAIM": sorted(((r[2].rjust(2) + r[3].rjust(2) + r[4]).encode(), n)
                            for n, r in enumerate(rows, 1) if n not in deleted),
    }
    for name, wanted in expected.items():
        got = tags[name]["keys"]
        check(got == wanted, f"tag {name}: {len(got)} keys, first {got[:3]}, wanted {len(wanted)} first {wanted[:3]}")
    dbfutil("check", path)


def test_locks(tmp):
    """A file lock held by another process refuses our writes; readers go on."""
    path = os.path.join(tmp, "s1oid")
    make_scheme_table(path)
    holder = subprocess.Popen([DBFUTIL, "lock", path, "20"], stdout=subprocess.PIPE)
    try:
        check(holder.stdout.readline().strip() == b"locked", "the other process holds the lock")
        refused = subprocess.run([DBFUTIL, "append", path, "2", "200"], capture_output=True)
        check(refused.returncode == 1 and b"-50" in refused.stderr, f"append refused: {refused.stderr}")
        check(len(dbfutil("dump", path).splitlines()) == 3, "reading goes on under the lock")
    finally:
        holder.kill()
        holder.wait()
    dbfutil("append", path, "2", "200")
    check(len(dbfutil("dump", path).splitlines()) == 4, "append after the lock is gone")
    dbfutil("check", path)


def main():
    tests = {"dbfread": test_dbfread, "pydbf": test_pydbf, "dbview": test_dbview, "xbase": test_xbase,
             "locks": test_locks}
    with tempfile.TemporaryDirectory() as tmp:
        tests[sys.argv[1]](tmp)
    print("ok")


if __name__ == "__main__":
    main()
