#!/usr/bin/env python3
# Reads one record of a scheme table with python3-dbfread, independently of the program's own
# table engine, and prints every field as FIELD=VALUE lines (texts decoded from code page 866,
# trimmed):
#   read_record.py <table.dbf> <ENTITYID>
import sys
from dbfread import DBF

for record in DBF(sys.argv[1], raw=True):
    if record["ENTITYID"].decode("cp866").strip() != sys.argv[2]:
        continue
    for field, value in record.items():
        print(f"{field}={value.decode('cp866').strip()}")
    break
