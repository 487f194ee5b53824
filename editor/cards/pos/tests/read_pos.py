#!/usr/bin/env python3
# Reads the heat sources of a scheme with python3-dbfread, independently of the program's own
# table engine, and prints every field of every live source as NAME=VALUE lines:
#   read_pos.py <table prefix>
# pos.<NAIM>.<FIELD>=<stored text, trimmed>; texts are decoded from code page 866, numbers are
# printed as stored (uncalculated outputs may hold marks rather than numbers).
import sys
from dbfread import DBF

for source in DBF(sys.argv[1] + "pos.dbf", raw=True):
    name = source["NAIM"].decode("cp866").strip()
    for field, value in source.items():
        print(f"pos.{name}.{field}={value.decode('cp866').strip()}")
