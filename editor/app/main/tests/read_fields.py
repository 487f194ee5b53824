"""Reads a scheme table with python3-dbfread (an independent reader) and prints, one line per live
record, the named fields as stored: decoded from code page 866, trimmed, joined by '|'. Fields are
read raw, so a number field the engine left uncalculated (its N letters) or blank prints as it is.

usage: read_fields.py TABLE.dbf FIELD [FIELD ...]"""
import sys

import dbfread

table = dbfread.DBF(sys.argv[1], raw=True)
for record in table:
    print("|".join(record[name].decode("cp866").strip() for name in sys.argv[2:]))
