"""Reads one table of a saved scheme with dbfread (an independent reader) and prints, one line per
live record, the named fields trimmed and joined by '|' (UTF-8; the tables hold CP866 text).
Numbers are printed as dbfread reads them; an empty numeric field prints as None.

usage: dump_fields.py TABLE.dbf FIELD [FIELD ...]"""
import sys

import dbfread

table = dbfread.DBF(sys.argv[1], encoding="cp866", char_decode_errors="strict")
for record in table:
    print("|".join(str(record[name]).strip() for name in sys.argv[2:]))
