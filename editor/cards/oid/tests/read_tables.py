#!/usr/bin/env python3
# Reads a scheme's common-data record and its heat sources with python3-dbfread, independently
# of the program's own table engine, and prints them as NAME=VALUE lines:
#   read_tables.py <table prefix>
# oid.<FIELD>=<value> for every field of the first record of <prefix>oid.dbf, and
# pos.<NAIM>.<FIELD>=<value> for SUM_RASH and TEPL_MOCSN of every source.
import sys
from dbfread import DBF

prefix = sys.argv[1]
oid = list(DBF(prefix + "oid.dbf", encoding="cp866", char_decode_errors="strict"))
if not oid:
    sys.exit("no common-data record")
for name, value in oid[0].items():
    print(f"oid.{name}={'' if value is None else value}")
# Fields the engine leaves uncalculated hold "N..." marks, so the sources are read raw.
for source in DBF(prefix + "pos.dbf", raw=True):
    name = source["NAIM"].decode("cp866").strip()
    for field in ("SUM_RASH", "TEPL_MOCSN"):
        print(f"pos.{name}.{field}={source[field].decode('ascii').strip()}")
