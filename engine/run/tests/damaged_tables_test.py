#!/usr/bin/python3
"""netcalc on damaged table sets and on input values it cannot use.

  - A header that lies about the record layout (a header length past the
    terminator, fields narrower than the record), a table that is a FIFO or
    a directory, a table that cannot be written, a log "protocol" that is a
    FIFO: a fatal file error (exit 1)
    before anything is written; every table and index file stays byte for
    byte as it was, also when the damaged table is the last one cleared.
  - A heater section surface FN1/FN2 of +-1e30: error code 4 with the
    " Ошибка в данных : " line naming the consumer.
  - A consumer whose heat model cannot be computed (R_T_GVS 0): error code 4
    with one " Ошибка в данных : " line per consumer the models reported.
  - The least orifice diameter 9999.9 mm: the run ends normally (the test's
    TIMEOUT guards against the count being found one step at a time).

usage: damaged_tables_test.py NETCALC NETFIXTURE SPINE_NET DEMO_NET
"""
import os
import re
import stat
import subprocess
import sys
import tempfile

from dbfread import DBF

NETCALC, NETFIXTURE, SPINE_NET, DEMO_NET = sys.argv[1:5]
TABLES = ("oid", "pos", "ctp", "zdv", "tk", "pot", "obp", "nas", "krd", "uch")  # clearing order
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def cp866(text):
    return text.encode("cp866")


def write_set(description_text, directory, prefix="NET"):
    description = os.path.join(directory, "network.net")
    with open(description, "w", encoding="utf-8") as out:
        out.write(description_text)
    subprocess.run([NETFIXTURE, description, os.path.join(directory, prefix)], check=True)
    return os.path.join(directory, prefix)


def snapshot(directory):
    out = {}
    for name in os.listdir(directory):
        path = os.path.join(directory, name)
        if name.lower().endswith((".dbf", ".cdx")) and os.path.isfile(path):
            out[name] = open(path, "rb").read()
    return out


# A run blocked for good (in the open of a FIFO, say) is stopped after this long; a run takes well
# under a second alone, so a loaded machine never comes near it.
HANG_SECONDS = 180


def run(prefix):
    try:
        return subprocess.run([NETCALC, prefix], cwd=os.path.dirname(prefix), capture_output=True,
                              timeout=HANG_SECONDS)
    except subprocess.TimeoutExpired:
        return subprocess.CompletedProcess([NETCALC, prefix], "timed out", b"", b"did not end")


def log_of(prefix):
    return open(os.path.join(os.path.dirname(prefix), "protocol"), "rb").read()


def error_code(prefix):
    for record in DBF(prefix + "oid.dbf", raw=True):
        return record["O_ARTSET"].strip()
    return None


def patch(path, change):
    data = bytearray(open(path, "rb").read())
    change(data)
    with open(path, "wb") as out:
        out.write(data)


def set_header_length(delta):
    def change(data):
        length = int.from_bytes(data[8:10], "little") + delta
        data[8:10] = length.to_bytes(2, "little")
    return change


def narrow_last_field(data):
    header_length = int.from_bytes(data[8:10], "little")
    last = (header_length - 33) // 32 - 1
    data[32 + 32 * last + 16] -= 1


def field_place(path, name):
    table = DBF(path, raw=True, load=False)
    offset = 1
    for field in table.fields:
        if field.name == name:
            return table.header.headerlen, table.header.recordlen, offset, field.length
        offset += field.length
    raise KeyError(name)


def put_field(path, record_name, field, text):
    """Writes `text` right-justified into `field` of the record whose NAIM is `record_name`."""
    header_length, record_length, offset, width = field_place(path, field)
    names = [r["NAIM"].rstrip() for r in DBF(path, raw=True, load=True, ignore_missing_memofile=True).records]
    index = names.index(cp866(record_name))
    def change(data):
        start = header_length + index * record_length + offset
        data[start:start + width] = text.encode().rjust(width)
    patch(path, change)


def refused_untouched(case, prefix, before, result):
    directory = os.path.dirname(prefix)
    check(result.returncode == 1, f"{case}: exit status {result.returncode}, stderr {result.stderr!r}")
    check(b"fatal file error" in result.stderr, f"{case}: stderr {result.stderr!r}")
    after = snapshot(directory)
    for name, content in before.items():
        check(after.get(name) == content, f"{case}: {name} changed although the set was refused")


def damaged_headers(workdir, spine):
    cases = [
        ("obp header one byte longer", "obp", set_header_length(+1)),
        ("uch header one byte longer", "uch", set_header_length(+1)),
        ("krd header two descriptors longer", "krd", set_header_length(+64)),
        ("obp fields narrower than the record", "obp", narrow_last_field),
        ("uch fields narrower than the record", "uch", narrow_last_field),
    ]
    for number, (case, table, change) in enumerate(cases):
        directory = os.path.join(workdir, f"header{number}")
        os.makedirs(directory)
        prefix = write_set(spine, directory)
        patch(prefix + table + ".dbf", change)
        before = snapshot(directory)
        refused_untouched(case, prefix, before, run(prefix))


def not_a_regular_file(workdir, spine):
    def fifo(path):
        os.remove(path)
        os.mkfifo(path)

    def directory_instead(path):
        os.remove(path)
        os.mkdir(path)

    cases = [("krd is a FIFO", "krd", fifo), ("uch is a FIFO", "uch", fifo), ("tk is a directory", "tk", directory_instead),
             ("the log is a FIFO", "protocol", lambda path: os.mkfifo(os.path.join(os.path.dirname(path), "protocol")))]
    if os.geteuid() != 0:  # the superuser may write a read-only file
        cases.append(("obp is read-only", "obp", lambda path: os.chmod(path, stat.S_IRUSR | stat.S_IRGRP)))
    for number, (case, table, change) in enumerate(cases):
        directory = os.path.join(workdir, f"special{number}")
        os.makedirs(directory)
        prefix = write_set(spine, directory)
        change(prefix + table + ".dbf")
        before = snapshot(directory)
        refused_untouched(case, prefix, before, run(prefix))


def consumers_reported(log):
    """Names of the consumers whose models logged "Расчет невозможен", from the header line above it."""
    names, current = [], None
    for line in log.split(b"\n"):
        header = re.match(rb"\s*" + re.escape(cp866("Абонент <")) + rb"(.{10})>", line)
        if header:
            current = header.group(1)
        elif cp866("Расчет невозможен") in line and current is not None and current not in names:
            names.append(current)
    return names


def input_error_lines(log):
    return [line for line in log.split(b"\n") if line.startswith(b"  " + cp866("Ошибка в данных : "))]


def heater_surface_out_of_range(workdir, demo):
    """FN1/FN2 of +-1e30 in a consumer with heaters of the mixed or parallel scheme."""
    probe_dir = os.path.join(workdir, "probe")
    os.makedirs(probe_dir)
    probe = write_set(demo, probe_dir, "DEMO")
    consumers = DBF(probe + "pot.dbf", raw=True, load=True).records
    by_scheme = {}
    for record in consumers:
        scheme = record["SHEMA_GVS"].decode("cp866").strip()
        if record["DVN_PDG2"].strip() and float(record["DVN_PDG2"]) > 0:
            by_scheme.setdefault(scheme, record["NAIM"].decode("cp866").strip())
    cases = [(by_scheme.get("Смешан."), "FN1", "1E30"), (by_scheme.get("Смешан."), "FN2", "-1E30"),
             (by_scheme.get("Парал."), "FN2", "1E30")]
    check(all(name for name, _, _ in cases), f"demo heaters by scheme: {by_scheme}")
    for number, (name, field, value) in enumerate(cases):
        if not name:
            continue
        case = f"{field}={value} in {name}"
        directory = os.path.join(workdir, f"surface{number}")
        os.makedirs(directory)
        prefix = write_set(demo, directory, "DEMO")
        put_field(prefix + "pot.dbf", name, field, value)
        result = run(prefix)
        check(result.returncode == 0, f"{case}: exit status {result.returncode}, {result.stderr!r}")
        check(error_code(prefix) == b"4", f"{case}: O_ARTSET {error_code(prefix)!r}")
        expected = (b"  " + cp866("Ошибка в данных : POT.DBF " + name.ljust(10)
                                  + " - площадь секции подогревателя вне допустимого диапазона"))
        check(input_error_lines(log_of(prefix)) == [expected],
              f"{case}: input error lines {input_error_lines(log_of(prefix))!r}")


def consumers_not_computable(workdir, demo):
    directory = os.path.join(workdir, "hot_water_0")
    os.makedirs(directory)
    text = demo.replace("R_T_GVS=60", "R_T_GVS=0")
    check(text != demo, "demo: R_T_GVS not found")
    prefix = write_set(text, directory, "DEMO")
    result = run(prefix)
    check(result.returncode == 0, f"R_T_GVS 0: exit status {result.returncode}, {result.stderr!r}")
    check(error_code(prefix) == b"4", f"R_T_GVS 0: O_ARTSET {error_code(prefix)!r}")
    log = log_of(prefix)
    reported = consumers_reported(log)
    check(len(reported) > 0, "R_T_GVS 0: no consumer reported as not computable")
    expected = [b"  " + cp866("Ошибка в данных : POT.DBF ") + name + cp866(" - расчет абонента по исходным данным невозможен")
                for name in reported]
    check(input_error_lines(log) == expected, f"R_T_GVS 0: input error lines {input_error_lines(log)!r}, "
                                              f"expected one per consumer {reported!r}")
    # The code comes at the finish: the input error lines are the last but the writing line of oid.
    lines = log.rstrip(b"\n").split(b"\n")
    check(lines[-1] == b"  " + cp866("ЗАПИСЬ ВЫХОДНЫХ ПОЛЕЙ БАЗЫ OID.DBF") and lines[-1 - len(expected):-1] == expected,
          "R_T_GVS 0: the input error lines close the log")


def large_least_orifice(workdir, demo):
    directory = os.path.join(workdir, "orifice")
    os.makedirs(directory)
    text = demo.replace("D_MIN_DIAF=3 ", "D_MIN_DIAF=9999.9 ")
    check(text != demo, "demo: D_MIN_DIAF not found")
    prefix = write_set(text, directory, "DEMO")
    result = run(prefix)
    check(result.returncode == 0, f"D_MIN_DIAF 9999.9: exit status {result.returncode}, {result.stderr!r}")
    check(error_code(prefix) == b"0", f"D_MIN_DIAF 9999.9: O_ARTSET {error_code(prefix)!r}")
    written = [r["KOL_D_OT"].strip() for r in DBF(prefix + "pot.dbf", raw=True, load=True).records]
    check(any(value == b"*" * len(value) and value for value in written),
          f"D_MIN_DIAF 9999.9: orifice counts {written!r} (expected counts too wide for the field)")


def main():
    spine = open(SPINE_NET, encoding="utf-8").read()
    demo = open(DEMO_NET, encoding="utf-8").read()
    with tempfile.TemporaryDirectory() as workdir:
        damaged_headers(workdir, spine)
        not_a_regular_file(workdir, spine)
        heater_surface_out_of_range(workdir, demo)
        consumers_not_computable(workdir, demo)
        large_least_orifice(workdir, demo)
    print(f"{len(failures)} failures")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
