#!/usr/bin/python3
"""netcalc reading whole networks written by the fixture builder, checked with
python3-dbfread: the every-object network reads without error (the counts the
readers hand to the common data, the console line of the mixing station, the
log records of the duplicate name and the missing section end), an input the
network cannot be built from gives error code 4, and a missing source field
gives error code 3 even without a source record.

usage: netcalc_network_runs.py NETCALC NETFIXTURE EVERY_OBJECT_NET
"""
import os
import subprocess
import sys
import tempfile

from dbfread import DBF

NETCALC, NETFIXTURE, EVERY_OBJECT = sys.argv[1:4]
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def run_network(directory, description_file):
    prefix = os.path.join(directory, "N")
    subprocess.run([NETFIXTURE, description_file, prefix], check=True)
    result = subprocess.run([NETCALC, prefix], cwd=directory, capture_output=True)
    oid = list(DBF(prefix + "oid.dbf", raw=True))[0]
    log = open(os.path.join(directory, "protocol"), "rb").read()
    return result, oid, log


def described(directory, text):
    path = os.path.join(directory, "network.net")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


def every_object(directory):
    result, oid, log = run_network(directory, EVERY_OBJECT)
    check(result.returncode == 0, f"every object: exit status {result.returncode} {result.stderr!r}")
    check(oid["O_ARTSET"] == b"  0", f"every object: O_ARTSET {oid['O_ARTSET']!r}")
    for field in ("O_KAM_POS", "O_KAM_PK", "O_KOL_Z_F", "O_KOL_Z_B"):
        check(oid[field] == b"    1", f"every object: {field} {oid[field]!r}")
    check(result.stdout == "ЦТП1      \n".encode("cp866"), f"every object: console {result.stdout!r}")
    check(" Объект     12АБ4        описан более одного раза.\n".encode("cp866") in log,
          "every object: duplicate name record")
    check(" Камера НЕТ        не найдена.\n".encode("cp866") in log, "every object: missing end record")


COMMON = ("common REZIM=Расчетный T_NV=-5 R_T_GVS=60 R_T_HV=5 R_T_W_A_P=90 R_T_W_A_O=50 R_S_T_G=5 "
          "R_S_T_NV=3 ABS_SHER=0.5 GOD_RAC=2000\n")


def refused_input(directory):
    path = described(directory, COMMON + "source И PRIZN_IST=Основ.\n"
                     "mixing М X1_KOL_R=1 X1_G1=100 X1_H1=50 X1_G2=100 X1_H2=35\n")
    result, oid, log = run_network(directory, path)
    check(result.returncode == 0, f"refused input: exit status {result.returncode} {result.stderr!r}")
    check(oid["O_ARTSET"] == b"  4", f"refused input: O_ARTSET {oid['O_ARTSET']!r}")
    check(" Ошибка в данных : CTP.DBF М          - равные расходы в точках характеристики насоса, группа 1\n"
          .encode("cp866") in log, "refused input: log record")


def missing_source_field(directory):
    path = described(directory, COMMON + "omit pos RASH_WATER\nnode У\n")
    result, oid, log = run_network(directory, path)
    check(result.returncode == 0, f"missing field: exit status {result.returncode}")
    check(oid["O_ARTSET"] == b"  3", f"missing field: O_ARTSET {oid['O_ARTSET']!r}")
    check("  Поле RASH_WATER в базе не найдено.\n".encode("cp866") in log, "missing field: log record")


for case in (every_object, refused_input, missing_source_field):
    with tempfile.TemporaryDirectory() as directory:
        case(directory)
        print("done:", case.__name__)

if failures:
    print(len(failures), "failures")
    sys.exit(1)
