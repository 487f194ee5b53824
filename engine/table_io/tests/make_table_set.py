#!/usr/bin/python3
"""Builds a calculation table set (the ten tables oid ... obp) for engine tests.

The tables are written with python3-dbf, so the engine is tested against files
made by an independent dBASE writer. Every output field the engine clears
starts with a value of an "earlier run", and every table carries input fields
the engine must leave alone. Options shape the set for the error paths:

  make_table_set.py DIR PREFIX [--records TABLE=LIVE:DELETED ...]
                    [--omit TABLE.FIELD ...] [--text TABLE.FIELD=TEXT ...]
                    [--first-oid-deleted]

--text overwrites the field's bytes in the first record after writing, so a
numeric field can hold text that is no number.
"""
import argparse
import os
import sys

import dbf

NODE_OUTPUTS = [
    ("PRIZN_F", "N(2,0)"), ("PRIZN_B", "N(2,0)"), ("PRESS_F", "N(8,2)"), ("PRESS_B", "N(8,2)"),
    ("PR_NAS_F", "N(8,2)"), ("PR_NAS_B", "N(8,2)"), ("TEMP_F", "N(6,1)"), ("TEMP_B", "N(6,1)"),
    ("F_PROC", "N(1,0)"), ("B_PROC", "N(1,0)"), ("F_PODSOS", "N(1,0)"), ("B_PODSOS", "N(1,0)"),
    ("F_SCKIP", "N(1,0)"), ("B_SCKIP", "N(1,0)"),
]


def pump_groups(first, last):
    fields = []
    for g in range(first, last + 1):
        fields += [(f"SUM_RASH_{g}", "N(8,2)"), (f"FACT_NAP_{g}", "N(7,2)"), (f"MODE_{g}", "N(2,0)")]
    return fields


def heater_stage(stage):
    stems = ["Q_", "T_SV_IN_", "T_SV_OUT_", "RASH_SV_", "SKOR_SV_", "POT_SV_", "T_VV_IN_", "T_VV_OUT_",
             "RASH_VV_", "SKOR_VV_", "POT_VV_"]
    return [(f"{stem}{stage}", "N(8,3)") for stem in stems]


OID_OUTPUTS = [("O_ARTSET", "N(3,0)")] + [(f"O_KAM_{s}", "N(5,0)") for s in
    ["TK", "POS", "PK", "POT", "CTP", "ZDV", "NAS", "KRD", "OBP"]] + [(f"O_KOL_{s}", "N(5,0)") for s in
    ["U_F", "U_B", "Z_F", "Z_B"]] + [(f"MODE_{s}", "N(5,0)") for s in
    ["NAS", "RD", "OPR", "UNLIM", "OPOR", "PROCH", "PODS", "SCKIP", "NEDOS"]]

OID_INPUTS = [("DOP_INF", "C(20)"), ("T_NV", "N(6,1)"), ("R_T_NV", "N(6,1)"), ("R_T_GVS", "N(6,1)"),
    ("R_T_HV", "N(6,1)"), ("RAZN_T_W_G", "N(6,1)"), ("R_T_W_A_P", "N(6,1)"), ("R_T_W_A_O", "N(6,1)"),
    ("R_S_T_G", "N(6,1)"), ("R_S_T_NV", "N(6,1)"), ("ABS_SHER", "N(6,2)"), ("GOD_RAC", "N(4,0)"),
    ("PROC_NORM", "N(6,1)"), ("REZIM", "C(11)"), ("SPOS_RAS", "C(3)"), ("PODBOR_EL", "C(15)"),
    ("D_MIN_SOP", "N(5,1)"), ("D_MIN_DIAF", "N(5,1)")]

OBJECT_INPUTS = [("NAIM", "C(12)"), ("GEO_OTM", "N(8,2)")]

POT_OUTPUTS = [("N_OTOPL", "N(8,3)"), ("R_OTOPL", "N(8,2)"), ("R_OTOPL_R", "N(8,2)"), ("R_GVS", "N(8,2)"),
    ("N_VENT", "N(8,3)"), ("R_VENT", "N(8,2)"), ("SUM_RASH", "N(8,2)"), ("KOL_D_OT", "N(2,0)"),
    ("DIAM_D_OT", "N(6,1)"), ("KOL_D_GVS", "N(2,0)"), ("DIAM_D_GVS", "N(6,1)"), ("KOL_D_VEN", "N(2,0)"),
    ("DIAM_D_VEN", "N(6,1)"), ("DIAM_SOPLO", "N(6,1)"), ("POT_ELEV", "N(6,2)"), ("NOM_ELEV", "N(2,0)"),
    ("POT_D_OTOP", "N(6,2)"), ("POT_D_VEN", "N(6,2)"), ("POT_D_GVS", "N(6,2)"), ("OPR_CIRK", "N(1,0)"),
    ("UNLIM_PROC", "N(1,0)"), ("OPOR_SYS", "N(1,0)"), ("NEDOS_NAP", "N(1,0)"), ("NAME_CTP", "C(10)")]

PIPE_OUTPUTS = [("NUM", "N(2,0)"), ("RASH", "N(8,2)"), ("SKOR", "N(6,2)"), ("RAZN_T", "N(6,2)"),
    ("POT", "N(7,3)"), ("POT_MS", "N(7,3)"), ("POT_DIAF", "N(7,3)"), ("POT_UD", "N(7,4)"),
    ("PROC", "N(1,0)"), ("PODSOS", "N(1,0)"), ("SCKIP", "N(1,0)")]

KRD_SIDE = [("SOPR", "C(12)"), ("POT_N", "N(7,2)"), ("RASH", "N(8,2)"), ("SOST_R", "N(2,0)"),
    ("SOST_P1", "N(2,0)"), ("SOST_P2", "N(2,0)"), ("PRESS_KT", "N(7,2)")]


def krd_fields():
    fields = []
    for side, pre, post in [("F", "POD_", "_F"), ("B", "OBR_", "_B")]:
        for stem, spec in KRD_SIDE:
            name = pre + stem if stem in ("SOPR", "POT_N", "RASH") else stem + post
            fields.append((name, spec))
    return fields


# Each table: input fields (kept) and output fields (cleared), in file order.
TABLES = {
    "oid": (OID_INPUTS, OID_OUTPUTS),
    "pos": (OBJECT_INPUTS + [("PRIZN_IST", "C(6)"), ("SP_INF", "C(6)")],
            NODE_OUTPUTS + pump_groups(1, 3) + [("SUM_RASH", "N(9,2)"), ("RASH_WATER", "N(8,2)"),
                                                 ("TEPL_MOCSN", "N(8,3)")]),
    "ctp": (OBJECT_INPUTS, NODE_OUTPUTS + pump_groups(1, 3) + [("SUM_RASH", "N(9,2)")]),
    "zdv": (OBJECT_INPUTS + [("POLOG_ZADV", "C(10)")], NODE_OUTPUTS + [("RASH_WATER", "N(8,2)"), ("SKOR", "N(6,2)")]),
    "tk": (OBJECT_INPUTS, NODE_OUTPUTS),
    "pot": (OBJECT_INPUTS + [("SHEMA_GVS", "C(11)"), ("SHEMA_OTOP", "C(10)")],
            NODE_OUTPUTS + POT_OUTPUTS + heater_stage(1) + [("T_OUT_OV", "N(6,1)"), ("R_OUT_OV", "N(8,2)")]
            + heater_stage(2) + heater_stage(0)),
    "nas": (OBJECT_INPUTS, NODE_OUTPUTS + pump_groups(1, 6) + [("SUM_RASH_F", "N(9,2)"), ("SUM_RASH_B", "N(9,2)")]),
    "krd": (OBJECT_INPUTS, NODE_OUTPUTS + krd_fields()),
    "uch": ([("NAIM1", "C(10)"), ("NAIM2", "C(10)"), ("F_DLINA", "N(8,1)")],
            [(f"F_{n}", s) for n, s in PIPE_OUTPUTS] + [(f"B_{n}", s) for n, s in PIPE_OUTPUTS]),
    "obp": (OBJECT_INPUTS + [("SHEMA_GVS", "C(11)")],
            NODE_OUTPUTS + [("N_OTOPL", "N(8,3)"), ("R_OTOPL", "N(8,2)"), ("R_GVS", "N(8,2)"), ("N_VENT", "N(8,3)"),
                            ("R_VENT", "N(8,2)"), ("SUM_RASH", "N(8,2)"), ("KOL_D_OT", "N(2,0)"),
                            ("DIAM_D_OT", "N(6,1)"), ("POT_D_OTOP", "N(6,2)"), ("OPR_CIRK", "N(1,0)"),
                            ("UNLIM_PROC", "N(1,0)"), ("OPOR_SYS", "N(1,0)"), ("NEDOS_NAP", "N(1,0)")]),
}


def chart_inputs():
    return [(point + value, "N(6,1)") for point in ("NO_", "IG_", "SR_", "KT_") for value in ("T_N", "T_POD", "T_OBR")]


def pump_inputs(first, last):
    fields = []
    for g in range(first, last + 1):
        fields += [(f"X{g}_KOL_R", "N(2,0)"), (f"KAVIT_{g}", "N(6,2)"), (f"W_PRESS_{g}", "N(6,2)")]
        fields += [(f"X{g}_{p}", "N(8,2)") for p in ("G1", "H1", "G2", "H2")]
    return fields


def heater_inputs(stage):
    return [(f"DVN_PDG{stage}", "N(7,1)"), (f"DN_TR{stage}", "N(5,1)"), (f"DVN_TR{stage}", "N(5,1)"),
            (f"Z_TR{stage}", "N(4,0)"), (f"FN{stage}", "N(6,3)"), (f"KOEF_ZAGR{stage}", "N(6,0)"),
            (f"NGR{stage}", "N(2,0)"), (f"Z_S{stage}", "N(2,0)"), (f"TR_PROF{stage}", "C(10)"),
            (f"OPOR_VVP{stage}", "C(12)"), (f"NAKIP{stage}", "N(5,2)")]


def regulator_inputs(side, capacity_first):
    capacity, pressure = (f"PROPUSK_{side}", "N(7,2)"), (f"PRESS_R_{side}", "N(7,2)")
    return ([(f"NAIM_{side}", "C(10)"), (f"MODE_R_{side}", "C(9)")]
            + ([capacity, pressure] if capacity_first else [pressure, capacity])
            + [(f"{stem}{side}", "N(7,2)") for stem in ("PR_MIN_", "PR_MAX_", "ZONA_", "MAX_PR_")]
            + [(f"TIP_R_{side}", "C(10)")])


def pipe_inputs(side):
    return [(f"{side}_{stem}", spec) for stem, spec in [
        ("POLOG", "C(20)"), ("DIAM", "N(6,0)"), ("D_N", "N(7,1)"), ("STENKA", "N(5,1)"), ("DIAF_RAS", "N(7,2)"),
        ("DIAF_POT", "N(7,2)"), ("D_DIAF", "N(6,1)"), ("SUMSOPR", "N(6,2)"), ("SPOSOB", "C(12)"),
        ("GODZAKL", "N(4,0)"), ("P_SHER", "N(6,3)"), ("Q_NORM", "N(8,2)")]]


CONSUMER_INPUTS = [("POLOG_ZADV", "C(7)"), ("GRFNAIM", "C(6)"), ("NAGR_OTOPL", "N(8,3)"), ("RASH_OTOPL", "N(8,2)"),
    ("MAX_N_GVS", "N(8,3)"), ("KOEF_NERAV", "N(5,2)"), ("RASH_GVS", "N(8,2)"), ("TEPL_N_VEN", "N(8,3)"),
    ("RASH_VENT", "N(8,2)"), ("POT_OTOPL", "N(7,2)"), ("CIRK_RASH", "N(5,1)"), ("ZABOR", "C(5)")] + chart_inputs()

# The input fields the network readers need besides those above.
READER_INPUTS = {
    "pos": [("PRESS_IN", "N(7,2)"), ("T_WATER", "N(6,2)"), ("PRESS_OUT", "N(7,2)")]
           + chart_inputs() + pump_inputs(1, 3) + [("RASH_NOMIN", "N(8,2)"), ("POT_NOMIN", "N(8,2)")],
    "ctp": pump_inputs(1, 3) + [("RASH_NOMIN", "N(8,2)"), ("POT_NOMIN", "N(8,2)")],
    "zdv": [("DLINA", "N(6,2)"), ("D_N", "N(7,2)"), ("STENKA", "N(5,2)"), ("SUMSOPR", "N(6,2)")],
    "pot": [("TYP_POT", "C(6)"), ("SOPR_AB", "C(12)"), ("KOEF_SMES", "N(5,2)"), ("RASH_MSOR", "N(8,2)"),
            ("KT_T_P_AR", "N(6,1)"), ("T_VN", "N(5,1)"), ("KOEF_PR_G", "N(5,2)")] + CONSUMER_INPUTS
           + heater_inputs(1) + heater_inputs(2) + heater_inputs(0),
    "nas": [("NAIM_F", "C(10)"), ("NAIM_B", "C(10)")] + pump_inputs(1, 6),
    "krd": regulator_inputs("F", True) + regulator_inputs("B", False),
    "uch": pipe_inputs("F") + [("B_DLINA", "N(8,1)")] + pipe_inputs("B"),
    "obp": CONSUMER_INPUTS,
}
for _table, _fields in READER_INPUTS.items():
    TABLES[_table] = (TABLES[_table][0] + _fields, TABLES[_table][1])

# Input values the readers would refuse or turn into pump and pipe branches
# with the generated numbers: no working pumps, real pipe sizes.
FIXED_VALUES = {f"X{g}_KOL_R": 0 for g in range(1, 7)}
FIXED_VALUES.update({"DLINA": 5.0, "D_N": 159.0, "STENKA": 4.5, "F_DLINA": 100.0, "B_DLINA": 100.0,
                     "F_D_N": 108.0, "B_D_N": 108.0, "F_STENKA": 4.0, "B_STENKA": 4.0})

# Fields that clearing leaves alone although they are outputs of a later write.
NOT_CLEARED = {"krd": {"SOST_P1_F", "SOST_P1_B", "SOST_P2_F", "SOST_P2_B"}}

TABLE_ORDER = ["oid", "pos", "ctp", "zdv", "tk", "pot", "nas", "krd", "uch", "obp"]
DEFAULT_RECORDS = {"oid": (1, 1), "pos": (2, 1), "ctp": (1, 1), "zdv": (1, 0), "tk": (3, 1), "pot": (3, 1),
                   "nas": (1, 1), "krd": (1, 1), "uch": (2, 1), "obp": (3, 1)}

CYCLING_TEXTS = {
    "SHEMA_GVS": ["Открытая", "Закрытая", "Открытая"],
    "SHEMA_OTOP": ["Независим.", "Непосред.", "Элеватор"],
    "PRIZN_IST": ["Основ.", "Допол."],
    "POLOG_ZADV": ["Открыта"],
}

OID_VALUES = {"DOP_INF": "примечание", "T_NV": -5.5, "R_T_NV": -26.0, "R_T_GVS": 60.0, "R_T_HV": 5.0,
    "RAZN_T_W_G": 4.0, "R_T_W_A_P": 90.0, "R_T_W_A_O": 50.0, "R_S_T_G": 5.0, "R_S_T_NV": 2.0, "ABS_SHER": 0.5,
    "GOD_RAC": 2024, "PROC_NORM": 160.0, "REZIM": "Расчетный", "SPOS_RAS": "Нет", "PODBOR_EL": "Оптимальный",
    "D_MIN_SOP": 3.0, "D_MIN_DIAF": 3.0}


def spec_parts(spec):
    kind = spec[0]
    width, decimals = (spec[2:-1].split(",") + ["0"])[:2]
    return kind, int(width), int(decimals)


def old_value(spec):
    """A value an earlier run could have left in an output field."""
    kind, width, decimals = spec_parts(spec)
    if kind == "C":
        return "old"
    return 1 if decimals == 0 else 1.5


def input_value(table, name, spec, index):
    kind, width, decimals = spec_parts(spec)
    if table == "oid" and name in OID_VALUES:
        return OID_VALUES[name]
    if name in FIXED_VALUES:
        return FIXED_VALUES[name]
    if name in CYCLING_TEXTS:
        texts = CYCLING_TEXTS[name]
        return texts[index % len(texts)]
    if kind == "C":
        return f"{table.upper()}{index + 1}"
    return round(10.25 + index, decimals)


def build_table(directory, prefix, table, live, deleted, omitted, first_deleted):
    inputs, outputs = TABLES[table]
    fields = [(n, s) for n, s in inputs + outputs if f"{table}.{n}" not in omitted]
    path = os.path.join(directory, prefix + table + ".dbf")
    specs = "; ".join(f"{n} {s}" for n, s in fields)
    t = dbf.Table(path, specs, codepage="cp866", dbf_type="db3")
    t.open(dbf.READ_WRITE)
    # Deleted records alternate with live ones, so the live list has gaps.
    flags = []
    if first_deleted and deleted:
        flags.append(True)
        deleted -= 1
    while live or deleted:
        if live:
            flags.append(False)
            live -= 1
        if deleted:
            flags.append(True)
            deleted -= 1
    for index, is_deleted in enumerate(flags):
        values = {}
        for name, spec in fields:
            is_output = (name, spec) in outputs
            values[name.lower()] = old_value(spec) if is_output else input_value(table, name, spec, index)
        t.append(values)
        if is_deleted:
            dbf.delete(t[-1])
    t.close()
    return path


def overwrite_text(path, field, text):
    """Puts raw text into the field of the first record, bypassing the writer."""
    with open(path, "r+b") as f:
        header = f.read(32)
        header_length = int.from_bytes(header[8:10], "little")
        f.seek(32)
        offset = 1
        while f.tell() < header_length - 1:
            descriptor = f.read(32)
            if descriptor[0] == 0x0D:
                break
            name = descriptor[:11].split(b"\0")[0].decode()
            width = descriptor[16]
            if name == field:
                data = text.encode("cp866")[:width].rjust(width)
                f.seek(header_length + offset)
                f.write(data)
                return
            offset += width
    sys.exit(f"no field {field} in {path}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("directory")
    parser.add_argument("prefix")
    parser.add_argument("--records", action="append", default=[])
    parser.add_argument("--omit", action="append", default=[])
    parser.add_argument("--text", action="append", default=[])
    parser.add_argument("--first-oid-deleted", action="store_true")
    args = parser.parse_args()
    counts = dict(DEFAULT_RECORDS)
    for item in args.records:
        table, numbers = item.split("=")
        live, deleted = numbers.split(":")
        counts[table] = (int(live), int(deleted))
    os.makedirs(args.directory, exist_ok=True)
    paths = {}
    for table in TABLE_ORDER:
        live, deleted = counts[table]
        paths[table] = build_table(args.directory, args.prefix, table, live, deleted, set(args.omit),
                                   table == "oid" and args.first_oid_deleted)
    for item in args.text:
        target, text = item.split("=", 1)
        table, field = target.split(".")
        overwrite_text(paths[table], field, text)


if __name__ == "__main__":
    main()
