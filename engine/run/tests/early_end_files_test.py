#!/usr/bin/python3
"""What netcalc leaves in the tables when a run ends early, byte for byte.

The expected files are worked out here from the input tables and the product
schema, not taken from an earlier run:

  - the clearing of a table puts N letters over every output field the
    schema marks "out:", in every record the header counts (deleted ones
    too), and the state 9, right-justified, into PRIZN_F and PRIZN_B; the
    regulator states SOST_P1_*/SOST_P2_* of krd are required but kept;
  - tables are cleared in the order oid, pos, ctp, zdv, tk, pot, obp, nas,
    krd, uch; nothing else is written before the readers run.

Cases:
  - a numeric input field of the last live record of the last table read
    (uch) holds no number: a
    fatal file error (exit 1) after the whole clearing; every table must hold
    exactly its clearing, O_ARTSET its N letters, the index files unchanged;
  - an output field missing from pot (a heater field) or from uch, the last
    table cleared: error code 3 (exit 0); the tables cleared before it hold
    their clearing, it and the tables after it are byte for byte as before,
    and oid holds its clearing with 3 in O_ARTSET of its first live record.

usage: early_end_files_test.py NETCALC NETFIXTURE SPINE_NET SCHEMA_DIR
"""
import os
import pathlib
import subprocess
import sys
import tempfile

from dbfread import DBF

NETCALC, NETFIXTURE, SPINE_NET, SCHEMA_DIR = sys.argv[1:5]
CLEARING_ORDER = ("oid", "pos", "ctp", "zdv", "tk", "pot", "obp", "nas", "krd", "uch")
STATE_FIELDS = ("PRIZN_F", "PRIZN_B")
KEPT = {"krd": ("SOST_P1_F", "SOST_P1_B", "SOST_P2_F", "SOST_P2_B"), "pot": ("SOPR_AB",)}
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def output_fields(schema_dir):
    """Output field names per table, the shared groups expanded."""
    groups, current = {}, None
    for line in (schema_dir / "groups.schema").read_text(encoding="utf-8").splitlines():
        words = line.split("#")[0].split()
        if words[:1] == ["group"]:
            current = groups.setdefault(words[1], [])
        elif words[:1] == ["field"] and current is not None and any(w.startswith("out:") for w in words):
            current.append(words[1])
        elif words[:1] == ["end"]:
            current = None
    fields = {}
    for table in CLEARING_ORDER:
        names = []
        for line in (schema_dir / "scheme" / f"{table}.schema").read_text(encoding="utf-8").splitlines():
            words = line.split("#")[0].split()
            if words[:1] == ["use"]:
                names += groups.get(words[1], [])
            elif words[:1] == ["field"] and any(w.startswith("out:") for w in words):
                names.append(words[1])
        fields[table] = names
    return fields


def layout(data):
    """Header length, record length, record count and {name: (offset, width)} from the header bytes."""
    count = int.from_bytes(data[4:8], "little")
    header_length = int.from_bytes(data[8:10], "little")
    record_length = int.from_bytes(data[10:12], "little")
    places, offset, k = {}, 1, 32
    while data[k] != 0x0D:
        name = data[k:k + 11].split(b"\0")[0].decode("ascii")
        width = data[k + 16]
        places.setdefault(name, (offset, width))
        offset += width
        k += 32
    return header_length, record_length, count, places


def cleared(table, data, outputs):
    """The table's bytes after its clearing."""
    out = bytearray(data)
    header_length, record_length, count, places = layout(data)
    for r in range(count):
        start = header_length + r * record_length
        for name in outputs[table]:
            if name in KEPT.get(table, ()) or name not in places:
                continue
            offset, width = places[name]
            text = b"9".rjust(width) if name in STATE_FIELDS else b"N" * width
            out[start + offset:start + offset + width] = text
    return bytes(out)


def with_error_code(data, code):
    """oid's bytes with the code right-justified in O_ARTSET of the first live record."""
    out = bytearray(data)
    header_length, record_length, count, places = layout(data)
    offset, width = places["O_ARTSET"]
    for r in range(count):
        start = header_length + r * record_length
        if out[start] == 0x20:
            out[start + offset:start + offset + width] = str(code).encode().rjust(width)
            return bytes(out)
    raise AssertionError("oid has no live record")


def snapshot(directory):
    return {name: (pathlib.Path(directory) / name).read_bytes() for name in sorted(os.listdir(directory))
            if name.lower().endswith((".dbf", ".cdx"))}


def table_file(prefix, table):
    return f"{os.path.basename(prefix)}{table}.dbf"


def write_set(directory):
    prefix = os.path.join(directory, "NET")
    subprocess.run([NETFIXTURE, SPINE_NET, prefix], check=True, capture_output=True)
    return prefix


def field_place(data, name):
    header_length, record_length, count, places = layout(data)
    offset, width = places[name]
    return header_length, record_length, count, offset, width


def put_text(path, name, record, text):
    data = bytearray(pathlib.Path(path).read_bytes())
    header_length, record_length, _, offset, width = field_place(data, name)
    start = header_length + record * record_length + offset
    data[start:start + width] = text.encode().rjust(width)
    pathlib.Path(path).write_bytes(bytes(data))


def rename_field(path, name, new_name):
    data = bytearray(pathlib.Path(path).read_bytes())
    k = 32
    while data[k] != 0x0D:
        if data[k:k + 11].split(b"\0")[0] == name.encode():
            data[k:k + 11] = new_name.encode().ljust(11, b"\0")
            pathlib.Path(path).write_bytes(bytes(data))
            return
        k += 32
    raise KeyError(name)


def run(prefix):
    return subprocess.run([NETCALC, prefix], cwd=os.path.dirname(prefix), capture_output=True, timeout=60)


def compare(case, directory, expected):
    after = snapshot(directory)
    check(sorted(after) == sorted(expected), f"{case}: files {sorted(after)}")
    for name, content in expected.items():
        if after.get(name) == content:
            continue
        got = after.get(name, b"")
        first = next((i for i in range(min(len(got), len(content))) if got[i] != content[i]), min(len(got), len(content)))
        check(False, f"{case}: {name} differs from byte {first}: got {got[first:first + 24]!r}, "
                     f"expected {content[first:first + 24]!r}")


def fatal_error_in_the_last_reader(workdir, outputs):
    directory = os.path.join(workdir, "fatal")
    os.makedirs(directory)
    prefix = write_set(directory)
    uch = prefix + "uch.dbf"
    data = pathlib.Path(uch).read_bytes()
    header_length, record_length, count, _ = layout(data)
    live = [r for r in range(count) if data[header_length + r * record_length] == 0x20]
    put_text(uch, "F_DLINA", live[-1], "abc")
    before = snapshot(directory)
    result = run(prefix)
    case = "F_DLINA holds no number"
    check(result.returncode == 1, f"{case}: exit status {result.returncode}, stderr {result.stderr!r}")
    check(b"fatal file error" in result.stderr, f"{case}: stderr {result.stderr!r}")
    expected = dict(before)
    for table in CLEARING_ORDER:
        name = table_file(prefix, table)
        expected[name] = cleared(table, before[name], outputs)
    compare(case, directory, expected)


def missing_output_field(workdir, outputs, table, field):
    case = f"{table} without {field}"
    directory = os.path.join(workdir, f"missing_{table}")
    os.makedirs(directory)
    prefix = write_set(directory)
    rename_field(prefix + table + ".dbf", field, "XX" + field[2:])
    before = snapshot(directory)
    result = run(prefix)
    check(result.returncode == 0, f"{case}: exit status {result.returncode}, stderr {result.stderr!r}")
    expected = dict(before)
    for cleared_table in CLEARING_ORDER[:CLEARING_ORDER.index(table)]:
        name = table_file(prefix, cleared_table)
        expected[name] = cleared(cleared_table, before[name], outputs)
    oid = table_file(prefix, "oid")
    expected[oid] = with_error_code(expected[oid], 3)
    compare(case, directory, expected)


def main():
    outputs = output_fields(pathlib.Path(SCHEMA_DIR))
    with tempfile.TemporaryDirectory(prefix="netcalc_early_end_") as workdir:
        fatal_error_in_the_last_reader(workdir, outputs)
        missing_output_field(workdir, outputs, "pot", "T_SV_OUT_2")
        missing_output_field(workdir, outputs, "uch", "B_SCKIP")
    if failures:
        print(f"{len(failures)} failure(s)")
        return 1
    print("all early ends left the expected files")
    return 0


if __name__ == "__main__":
    sys.exit(main())
