#!/usr/bin/env python3
# Reads the live records of one of a scheme's object tables with python3-dbfread, independently
# of the program's own table engine, and prints every field as NAME=VALUE lines:
#   read_objects.py <table prefix> <suffix>
# <NAIM>.<FIELD>=<stored text, trimmed>, texts decoded from code page 866.
import sys
from dbfread import DBF

for record in DBF(sys.argv[1] + sys.argv[2] + ".dbf", raw=True):
    name = record["NAIM"].decode("cp866").strip()
    for field, value in record.items():
        print(f"{name}.{field}={value.decode('cp866').strip()}")
