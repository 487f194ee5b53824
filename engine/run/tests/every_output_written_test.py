#!/usr/bin/python3
"""netcalc on a network with every kind of object, in the design mode: every
output field that the table schema marks "out:" holds a value in every
calculated record, read back with python3-dbfread in raw mode. A field may
stay at its clearing value (N letters over its width, 9 in a node state, or
the blank a new record starts with in a field the engine never clears) only
under one of the rules listed in EXCEPTIONS below. Consumers that heat their
building give off heat and return cooler water whatever their hot-water
scheme; and in a summer run of the same network the sequential and
pre-connected hot-water heaters draw a flow of their own. Both runs keep the
node balance of node_balance.py.

    every_output_written_test.py NETCALC NETFIXTURE NETWORK SCHEMA_DIR
"""
import pathlib
import re
import subprocess
import sys
import tempfile

from dbfread import DBF

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from node_balance import check_invariants  # noqa: E402

TABLES = ("oid", "pos", "ctp", "zdv", "tk", "pot", "obp", "nas", "krd", "uch")


def text(record, field):
    return record[field].decode("cp866").strip()


def number(record, field):
    value = text(record, field)
    try:
        return float(value)
    except ValueError:
        return None


def output_fields(schema_dir):
    """Output field names per table, in schema order, with the shared groups expanded."""
    groups = {}
    current = None
    for line in (schema_dir / "groups.schema").read_text(encoding="utf-8").splitlines():
        words = line.split("#")[0].split()
        if words[:1] == ["group"]:
            current = groups.setdefault(words[1], [])
        elif words[:1] == ["field"] and current is not None and any(w.startswith("out:") for w in words):
            current.append(words[1])
        elif words[:1] == ["end"]:
            current = None
    fields = {}
    for table in TABLES:
        names = []
        for line in (schema_dir / "scheme" / f"{table}.schema").read_text(encoding="utf-8").splitlines():
            words = line.split("#")[0].split()
            if words[:1] == ["use"]:
                names += groups.get(words[1], [])
            elif words[:1] == ["field"] and any(w.startswith("out:") for w in words):
                names.append(words[1])
        fields[table] = names
    return fields


def is_cleared(field, value):
    """The clearing value: N letters over the width, 9 in a node state, or blanks."""
    stripped = value.strip()
    if field in ("PRIZN_F", "PRIZN_B") and stripped == b"9":
        return True
    return stripped == b"" or set(stripped) == {ord("N")}


def available_head(record):
    supply, back = number(record, "PRESS_F"), number(record, "PRESS_B")
    return supply - back if supply is not None and back is not None else float("nan")


# Consumers of the network that hang behind a central heating point.
SERVED_BY_CENTRAL_POINT = {"Дом-7"}

# (table, fields, condition on the record, reason): the only cases in which a
# calculated record may keep a field at its clearing value.
HEATER_STAGE_1 = ("Q_1", "T_SV_IN_1", "T_SV_OUT_1", "RASH_SV_1", "SKOR_SV_1", "POT_SV_1",
                  "T_VV_IN_1", "T_VV_OUT_1", "RASH_VV_1", "SKOR_VV_1", "POT_VV_1", "T_OUT_OV", "R_OUT_OV")
HEATER_STAGE_2 = tuple(f.replace("_1", "_2") for f in HEATER_STAGE_1[:11])
HEATER_STAGE_0 = tuple(f.replace("_1", "_0") for f in HEATER_STAGE_1[:11])
EXCEPTIONS = [
    ("pot", ("DIAM_SOPLO", "POT_ELEV", "NOM_ELEV"),
     lambda r: not text(r, "SHEMA_OTOP").startswith("Элеватор"),
     "an elevator and its nozzle are chosen only for an elevator connection of the heating"),
    ("pot", ("KOL_D_OT", "DIAM_D_OT", "POT_D_OTOP"),
     lambda r: text(r, "SHEMA_OTOP").startswith("Фикс"),
     "a heating connection with fixed heat has no heating loss, so no heating orifice is sized"),
    ("pot", ("KOL_D_OT", "DIAM_D_OT", "POT_D_OTOP"),
     lambda r: text(r, "SHEMA_OTOP").startswith("Элеватор") and (number(r, "POT_ELEV") or 0) >= available_head(r),
     "behind an elevator an orifice only takes the head the nozzle leaves over; here the nozzle needs it all"),
    ("pot", ("KOL_D_VEN", "DIAM_D_VEN", "POT_D_VEN"),
     lambda r: number(r, "R_VENT") == 0,
     "a ventilation orifice is sized only for a ventilation flow"),
    ("pot", ("KOL_D_GVS", "DIAM_D_GVS", "POT_D_GVS"),
     lambda r: number(r, "R_GVS") == 0,
     "a hot-water orifice is sized only for a hot-water flow; a sequential or pre-connected heater takes "
     "its heat from the heating water in winter and draws no flow of its own"),
    ("pot", ("NAME_CTP",),
     lambda r: text(r, "NAIM") not in SERVED_BY_CENTRAL_POINT,
     "the serving central heating point is named only for a consumer that one serves"),
    ("pot", HEATER_STAGE_1,
     lambda r: not text(r, "SHEMA_GVS").startswith(("Послед", "Смешан")),
     "hot-water stage I and the outlet water of a group are written only for the two-stage schemes, "
     "sequential and mixed"),
    ("pot", HEATER_STAGE_2,
     lambda r: text(r, "SHEMA_GVS") in ("", "Открыт."),
     "hot-water heater results belong to a closed hot-water system only"),
    ("pot", HEATER_STAGE_0,
     lambda r: not text(r, "SHEMA_OTOP").startswith("Незав"),
     "the heating heater belongs to an independent heating connection only"),
    ("pot", HEATER_STAGE_0,
     lambda r: text(r, "TYP_POT") == "ЦТП" and number(r, "N_OTOPL") == 0,
     "a central heating point that serves consumers has no heating heat of its own (its consumers have "
     "it), so its heating heater is not written"),
    ("uch", ("F_RASH", "F_SKOR", "F_RAZN_T", "F_POT", "F_POT_MS", "F_POT_DIAF", "F_POT_UD",
             "F_PROC", "F_PODSOS", "F_SCKIP"),
     lambda r: not text(r, "F_POLOG").startswith("О"),
     "a pipe behind a closed valve is not calculated: only its calculated flag is written, as 0"),
]


def excused(table, field, record):
    return any(t == table and field in fields and condition(record)
               for t, fields, condition, _ in EXCEPTIONS)


def record_name(table, record):
    if "NAIM" in record:
        return text(record, "NAIM")
    if "NAIM1" in record:
        return text(record, "NAIM1") + "-" + text(record, "NAIM2")
    return table


def run(netcalc, netfixture, description, directory, failures):
    """Writes the table set of a network description, runs netcalc on it and
    gives the table path prefix."""
    directory.mkdir()
    network = directory / "network.net"
    network.write_text(description, encoding="utf-8")
    prefix = directory / "T"
    subprocess.run([netfixture, str(network), str(prefix)], check=True)
    done = subprocess.run([netcalc, str(prefix)], cwd=directory, capture_output=True)
    if done.returncode != 0:
        failures.append(f"{directory.name}: netcalc exit status {done.returncode}")
    oid = next(iter(DBF(f"{prefix}oid.dbf", raw=True)))
    if text(oid, "O_ARTSET") != "0":
        failures.append(f"{directory.name}: error code {text(oid, 'O_ARTSET')}")
    failures += check_invariants(str(prefix), directory.name)
    return prefix


def check_every_output(prefix, fields, failures):
    for table in TABLES:
        records = list(DBF(f"{prefix}{table}.dbf", raw=True))
        if not records:
            failures.append(f"{table}: no record; the network must have every kind of object")
        for record in records:
            name = record_name(table, record)
            if "PRIZN_F" in record and (text(record, "PRIZN_F"), text(record, "PRIZN_B")) != ("0", "0"):
                failures.append(f"{table} {name}: not calculated")
            for field in fields[table]:
                if is_cleared(field, record[field]) and not excused(table, field, record):
                    failures.append(f"{table} {name}: {field} left at {record[field]!r}")


def check_heating_consumers(prefix, failures):
    """A consumer heating its own building gives off heat and returns cooler
    water, whatever its hot-water scheme."""
    for record in DBF(f"{prefix}pot.dbf", raw=True):
        if text(record, "TYP_POT") == "ЦТП":
            continue
        name = text(record, "NAIM")
        heat, supply, back = (number(record, f) for f in ("N_OTOPL", "TEMP_F", "TEMP_B"))
        if (number(record, "NAGR_OTOPL") or 0) > 0 and not (heat or 0) > 0:
            failures.append(f"pot {name}: heating heat {text(record, 'N_OTOPL')}")
        if supply is None or back is None or not back < supply:
            failures.append(f"pot {name}: return {text(record, 'TEMP_B')} not below supply")


def check_summer_hot_water(prefix, failures):
    """Without heating a sequential or pre-connected heater draws network water
    of its own, and that flow gets its orifice."""
    for record in DBF(f"{prefix}pot.dbf", raw=True):
        if not text(record, "SHEMA_GVS").startswith(("Послед", "Предвк")):
            continue
        name = text(record, "NAIM")
        if not (number(record, "R_GVS") or 0) > 0:
            failures.append(f"summer pot {name}: hot-water flow {text(record, 'R_GVS')}")
        if is_cleared("DIAM_D_GVS", record["DIAM_D_GVS"]):
            failures.append(f"summer pot {name}: no hot-water orifice")


def main():
    netcalc, netfixture, network, schema_dir = sys.argv[1:5]
    fields = output_fields(pathlib.Path(schema_dir))
    description = pathlib.Path(network).read_text(encoding="utf-8")
    failures = []
    with tempfile.TemporaryDirectory() as temporary:
        root = pathlib.Path(temporary)
        winter = run(netcalc, netfixture, description, root / "winter", failures)
        check_every_output(winter, fields, failures)
        check_heating_consumers(winter, failures)
        # An outdoor temperature above the chart's first point: no heating.
        summer_description = description.replace("T_NV=-26 ", "T_NV=12 ", 1)
        summer = run(netcalc, netfixture, summer_description, root / "summer", failures)
        check_summer_hot_water(summer, failures)
    for failure in failures:
        print("FAIL:", failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
