#!/usr/bin/python3
"""netcalc end to end on generated table sets, read back with python3-dbfread.

Checks, for a normal run and for each error path: the exit status, the
console and log texts, that every output field of every record (deleted ones
included) holds its clearing value, that O_ARTSET holds the error code, and
that every byte outside the fields the engine writes is unchanged.

The table sets come from make_table_set.py (python3-dbf; small structures
shaped for each error path) and from the fixture builder netfixture (the full
structures of the product schema, with index files).

usage: netcalc_runs_test.py NETCALC MAKE_TABLE_SET NETFIXTURE SPINE_NET DEMO_PREFIX
"""
import importlib.util
import os
import re
import shutil
import subprocess
import sys
import tempfile

from dbfread import DBF

NETCALC, GENERATOR, NETFIXTURE, SPINE_NET, DEMO_PREFIX = sys.argv[1:6]
spec = importlib.util.spec_from_file_location("make_table_set", GENERATOR)
tables = importlib.util.module_from_spec(spec)
spec.loader.exec_module(tables)

PREFIX = "sch"
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def cp866(text):
    return text.encode("cp866")


def make_set(directory, *options, prefix=PREFIX):
    subprocess.run(["/usr/bin/python3", GENERATOR, directory + "/", prefix, *options], check=True)


def run(directory, *arguments):
    return subprocess.run([NETCALC, *arguments], cwd=directory, capture_output=True)


def snapshot(directory):
    """Every table and index file of the directory."""
    return {name: open(os.path.join(directory, name), "rb").read()
            for name in os.listdir(directory) if name.lower().endswith((".dbf", ".cdx"))}


def read_all(path):
    table = DBF(path, raw=True, load=True)
    return table, table.records, table.deleted


def record_order(path):
    """(record number, deleted) in file order; dbfread keeps live and deleted records apart."""
    data = open(path, "rb").read()
    header_length = int.from_bytes(data[8:10], "little")
    record_length = int.from_bytes(data[10:12], "little")
    count = int.from_bytes(data[4:8], "little")
    return [data[header_length + r * record_length] == ord("*") for r in range(count)]


def output_names(table):
    return [name for name, _ in tables.TABLES[table][1] if name not in tables.NOT_CLEARED.get(table, set())]


def clearing_value(table, name, width):
    if name in ("PRIZN_F", "PRIZN_B"):
        return b"9".rjust(width)
    return b"N" * width


def expected_file(before, path, table, written):
    """The file as it must be: `before` with the given fields of the given records replaced.

    `written` maps (record index, field name) to the bytes the engine must have put there.
    Field places come from dbfread's description of the table.
    """
    dbf = DBF(path, raw=True, load=False)
    offsets, offset = {}, 1
    for field in dbf.fields:
        offsets[field.name] = (offset, field.length)
        offset += field.length
    expected = bytearray(before)
    header_length, record_length = dbf.header.headerlen, dbf.header.recordlen
    for (index, name), value in written.items():
        start = header_length + index * record_length + offsets[name][0]
        expected[start:start + len(value)] = value
    return bytes(expected)


def cleared_fields(path, table):
    """Every output field of every record with its clearing value, by record index."""
    dbf = DBF(path, raw=True, load=False)
    widths = {field.name: field.length for field in dbf.fields}
    written = {}
    for index, _ in enumerate(record_order(path)):
        for name in output_names(table):
            written[(index, name)] = clearing_value(table, name, widths[name])
    return written


# After a run without error: no section written and no finding counted, since no
# subscheme reached the writers.
NO_FINDINGS = {name: 0 for name in ["O_KOL_U_F", "O_KOL_U_B", "MODE_NAS", "MODE_RD",
                                    "MODE_OPR", "MODE_UNLIM", "MODE_OPOR", "MODE_PROCH", "MODE_PODS",
                                    "MODE_SCKIP", "MODE_NEDOS"]}
# The source counts and the closed-pipe counts come from the pos and uch
# readers; after a run without error they must be integers.
READER_COUNTS = ["O_KAM_POS", "O_KAM_PK", "O_KOL_Z_F", "O_KOL_Z_B"]


def field_width(path, name):
    return {field.name: field.length for field in DBF(path, raw=True, load=False).fields}[name]


def check_cleared(directory, before, table, error_code=None, oid_values=None):
    """Every output field cleared and every other byte as before; in oid, the
    first live record holds the error code (unless it is None: a stop writes
    none) and, after a run without error, the counts in `oid_values` and
    integers in the reader counts."""
    path = os.path.join(directory, PREFIX + table + ".dbf")
    written = cleared_fields(path, table)
    finish_fields = set()
    if table == "oid" and error_code is not None:
        first_live = record_order(path).index(False)
        written[(first_live, "O_ARTSET")] = str(error_code).encode().rjust(field_width(path, "O_ARTSET"))
        finish_fields.add("O_ARTSET")
        for name, value in (oid_values or {}).items():
            written[(first_live, name)] = str(value).encode().rjust(field_width(path, name))
            finish_fields.add(name)
        if oid_values:
            live_oid = read_all(path)[1][0]
            for name in READER_COUNTS:
                check(re.fullmatch(rb" *\d+", live_oid[name]) is not None, f"oid.{name} holds {live_oid[name]!r}")
                written[(first_live, name)] = live_oid[name]
                finish_fields.add(name)
    after = open(path, "rb").read()
    check(after == expected_file(before[PREFIX + table + ".dbf"], path, table, written),
          f"{table}: bytes differ from the cleared original")
    # The same seen through dbfread: every output field of every record holds its clearing value.
    _, live, deleted = read_all(path)
    for index, record in enumerate(live + deleted):
        for name in output_names(table):
            if index == 0 and name in finish_fields:
                continue  # written at the finish, compared above
            check(record[name] == clearing_value(table, name, len(record[name])),
                  f"{table}.{name} holds {record[name]!r}")


def check_untouched(directory, before, names):
    after = snapshot(directory)
    for table in names:
        name = PREFIX + table + ".dbf"
        check(after[name] == before[name], f"{table}: changed although the run never reached it")


def log_text(directory):
    return open(os.path.join(directory, "protocol"), "rb").read()


def normal_run(directory):
    # A prefix well over 56 characters: nothing of it may be cut.
    directory = os.path.join(directory, "district_heating_schemes", "north_quarter_of_the_town", "2026")
    os.makedirs(directory)
    make_set(directory)
    before = snapshot(directory)
    check(len(os.path.join(directory, PREFIX)) > 56, "normal run: the prefix is long")
    result = run(directory, os.path.join(directory, PREFIX))
    check(result.returncode == 0, f"normal run: exit status {result.returncode}, {result.stderr!r}")
    counts = dict(NO_FINDINGS, O_KAM_TK=3, O_KAM_POT=3, O_KAM_CTP=1, O_KAM_ZDV=1, O_KAM_NAS=1, O_KAM_KRD=1,
                  O_KAM_OBP=3)
    for table in tables.TABLE_ORDER:
        check_cleared(directory, before, table, 0 if table == "oid" else None, counts)
    log = log_text(directory)
    check(log.startswith(b"  " + cp866("ФОРМИРОВАНИЕ ТАБЛИЦ БАЗ ДАННЫХ") + b"\n"), "normal run: first log line")
    for table in tables.TABLE_ORDER:
        check(b"  " + cp866("ЧИСТКА ВЫХОДНЫХ ПОЛЕЙ БАЗЫ ") + table.upper().encode() + b".DBF\n" in log,
              f"normal run: clearing line of {table}")
    check(log.endswith(b"  " + cp866("ЗАПИСЬ ВЫХОДНЫХ ПОЛЕЙ БАЗЫ OID.DBF") + b"\n"), "normal run: last log line")


def index_files_untouched(directory, before):
    after = snapshot(directory)
    for name, content in before.items():
        if name.lower().endswith(".cdx"):
            check(after[name] == content, f"{name}: the engine must not touch index files")


def fixture_builder_set(directory):
    """A set with the product's full table structures, written by netfixture.

    Its consumer draws no flow, so the network has no load: the run stops on
    the console with exit status 0 and no error code, and every output field,
    O_ARTSET included, keeps what the clearing wrote."""
    subprocess.run([NETFIXTURE, SPINE_NET, os.path.join(directory, PREFIX)], check=True)
    before = snapshot(directory)
    result = run(directory, os.path.join(directory, PREFIX))
    check(result.returncode == 0, f"fixture set: exit status {result.returncode}, {result.stderr!r}")
    check(result.stdout.endswith(b"\n" + cp866("Отсутствует нагрузка в сети") + b"\n"),
          f"fixture set: console {result.stdout!r}")
    for table in tables.TABLE_ORDER:
        check_cleared(directory, before, table)
    index_files_untouched(directory, before)


def demo_network(directory):
    """The product's demo network, copied from the build."""
    for table in tables.TABLE_ORDER:
        for extension in (".dbf", ".cdx"):
            source = DEMO_PREFIX + table + extension
            if os.path.exists(source):
                shutil.copy(source, os.path.join(directory, PREFIX + table + extension))
    check(os.path.exists(os.path.join(directory, PREFIX + "oid.dbf")), "demo: the build wrote the demo network")
    before = snapshot(directory)
    result = run(directory, os.path.join(directory, PREFIX))
    check(result.returncode == 0, f"demo: exit status {result.returncode}, {result.stderr!r}")
    oid = read_all(os.path.join(directory, PREFIX + "oid.dbf"))[1][0]
    check(oid["O_ARTSET"].strip() == b"0", f"demo: O_ARTSET {oid['O_ARTSET']!r}")
    # The calculated tables carry results (hydraulics_runs_test.py checks
    # them; consumer_results_e2e_test.py the consumers').
    calculated = ("pos", "tk", "uch", "pot", "obp")
    for table in tables.TABLE_ORDER[1:]:
        if table not in calculated:
            check_cleared(directory, before, table)
    index_files_untouched(directory, before)


def missing_field(directory):
    make_set(directory, "--omit", "tk.B_SCKIP")
    before = snapshot(directory)
    result = run(directory, os.path.join(directory, PREFIX))
    check(result.returncode == 0, f"missing field: exit status {result.returncode}")
    for table in ["oid", "pos", "ctp", "zdv"]:
        check_cleared(directory, before, table, 3 if table == "oid" else None)
    check_untouched(directory, before, ["tk", "pot", "obp", "nas", "krd", "uch"])
    check(b" " + cp866(" Поле B_SCKIP    в базе не найдено.") + b"\n" in log_text(directory),
          "missing field: log record")


def pool_positions(live, deleted):
    """IROM positions of the checks after the common data (I1) and of the master copy (I4)
    for a set with `live` plain nodes, `deleted` deleted ones and no other object."""
    nn2, npump, nkrd, nnas = 2 * live, 0, 0, 0
    nb = npump + 1
    nball = nb
    records = live + deleted
    i1 = 1 + records + 9 * nn2 + 3 * npump + 3 * nball + 5 * nb + 8 * nkrd + 2 * nnas + 6
    n0 = 2 * live   # two nodes per plain node
    t0 = nb         # the closure branch place, no consumer branches
    i3 = i1 + n0 + n0 // 2 + 1
    i4 = i3 + 2 * t0 + 3 * nb + 2 * npump + 4 * nkrd
    return i1, i4


def deleted_for(position_index, target, live=10):
    base = pool_positions(live, 0)[position_index]
    return target - base


def oversized(directory, deleted, expected_code, refused_at=None):
    empty = [f"--records={t}=0:0" for t in tables.TABLE_ORDER if t not in ("oid", "tk")]
    make_set(directory, f"--records=tk=10:{deleted}", *empty)
    before = snapshot(directory)
    result = run(directory, os.path.join(directory, PREFIX))
    check(result.returncode == 0, f"pool limit: exit status {result.returncode}")
    check_cleared(directory, before, "oid", expected_code,
                  dict(NO_FINDINGS, O_KAM_TK=10, O_KAM_POT=0, O_KAM_CTP=0, O_KAM_ZDV=0, O_KAM_NAS=0, O_KAM_KRD=0,
                       O_KAM_OBP=0) if expected_code == 0 else None)
    check_cleared(directory, before, "tk")
    log = log_text(directory).decode("cp866")
    # Each line: the log's leading blank, then the text (which has its own leading blank).
    refused = re.search(r"\n Превышен допустимый размер массивов\n  Длина массива IROM +(\d+)\n"
                        r"  Длина массива  ROM +(\d+)\n  Длина массива ROM2 +(\d+)\n", log)
    if refused_at:
        check(refused is not None and refused.group(1) == str(refused_at) and refused.group(3) == "0",
              f"pool limit: the four lines with IROM {refused_at}")
    else:
        check(refused is None, "pool limit: a layout ending at 3199 must be accepted")


def more_records_than_the_pool(directory):
    """Lists of more records than the integer pool holds stay safe; the first check refuses."""
    empty = [f"--records={t}=0:0" for t in tables.TABLE_ORDER if t not in ("oid", "tk", "pos")]
    # pos records reach far beyond byte 32767 of the file.
    make_set(directory, "--records=tk=10:4000", "--records=pos=300:0", *empty)
    before = snapshot(directory)
    check(len(before[PREFIX + "pos.dbf"]) > 40000, "large tables: pos records lie beyond byte 32767")
    result = run(directory, os.path.join(directory, PREFIX))
    check(result.returncode == 0, f"large tables: exit status {result.returncode} {result.stderr!r}")
    check_cleared(directory, before, "oid", 8)
    check_cleared(directory, before, "tk")
    check_cleared(directory, before, "pos")
    log = log_text(directory).decode("cp866")
    check(re.search(r"Длина массива IROM +(\d+)", log) is not None and
          int(re.search(r"Длина массива IROM +(\d+)", log).group(1)) > 4000, "large tables: IROM position logged")


def not_a_number(directory):
    make_set(directory, "--text", "oid.T_NV=abc")
    result = run(directory, os.path.join(directory, PREFIX))
    check(result.returncode == 1, f"non-numeric field: exit status {result.returncode}")
    check(b"fatal file error" in result.stderr and b"abc" in result.stderr, "non-numeric field: message")
    oid = DBF(os.path.join(directory, PREFIX + "oid.dbf"), raw=True, load=True)
    check(oid.records[0]["O_ARTSET"] == b"NNN", "non-numeric field: no error code is written")


def stop_without_write(directory, options, log_line):
    make_set(directory, *options)
    before = snapshot(directory)
    result = run(directory, os.path.join(directory, PREFIX))
    check(result.returncode == 0, f"stop {options}: exit status {result.returncode}")
    check(result.stdout == b"Stop - Program terminated.\n", f"stop {options}: console {result.stdout!r}")
    check(log_line in log_text(directory), f"stop {options}: log line")
    check_untouched(directory, before, tables.TABLE_ORDER)


def without_argument(directory):
    make_set(directory, prefix="")
    result = run(directory)
    check(result.returncode == 0, f"no argument: exit status {result.returncode}")
    tk = DBF(os.path.join(directory, "tk.dbf"), raw=True, load=True)
    check(tk.records[0]["PRESS_F"] == b"N" * 8, "no argument: tk.dbf of the current directory is cleared")


def missing_table(directory):
    make_set(directory)
    os.remove(os.path.join(directory, PREFIX + "uch.dbf"))
    result = run(directory, os.path.join(directory, PREFIX))
    check(result.returncode == 1, f"missing table: exit status {result.returncode}")
    check(b"uch.dbf" in result.stderr, "missing table: the file is named")


def main():
    cases = [
        ("normal", normal_run),
        ("fixture builder set", fixture_builder_set),
        ("demo network", demo_network),
        ("missing field", missing_field),
        # The first check refuses at 3200; so does the check of the master copy, which accepts 3199.
        ("pool refused after the common data", lambda d: oversized(d, deleted_for(0, 3200), 8, 3200)),
        ("pool refused at the master copy", lambda d: oversized(d, deleted_for(1, 3200), 8, 3200)),
        ("pool accepted at the master copy", lambda d: oversized(d, deleted_for(1, 3199), 0)),
        ("more records than the pool", more_records_than_the_pool),
        ("not a number", not_a_number),
        ("missing O_ARTSET", lambda d: stop_without_write(
            d, ["--omit", "oid.O_ARTSET"], b" " + cp866("Поле O_ARTSET   в базе не найдено") + b"\n")),
        ("no live oid record", lambda d: stop_without_write(
            d, ["--records", "oid=0:1"], b" " + cp866(" В базе OID.DBF нет ни одной действующей записи") + b"\n")),
        ("no argument", without_argument),
        ("missing table", missing_table),
    ]
    for name, case in cases:
        directory = tempfile.mkdtemp(prefix="netcalc_runs_")
        try:
            case(directory)
        finally:
            shutil.rmtree(directory)
        print("done:", name)
    if failures:
        print(len(failures), "failures")
        sys.exit(1)


if __name__ == "__main__":
    main()
