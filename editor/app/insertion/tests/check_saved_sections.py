"""Reads a saved scheme's section table with dbfread (an independent reader) and prints, one line
per live record, its entity identifier and both ends' kind code, number and name:
EntityID|Tip1|Nomer1|Naim1|Tip2|Nomer2|Naim2."""
import sys

import dbfread

table = dbfread.DBF(sys.argv[1], encoding="cp866", char_decode_errors="strict")
for record in table:
    fields = [str(record[name]).strip() for name in ("ENTITYID", "TIP1", "NOMER1", "NAIM1", "TIP2", "NOMER2", "NAIM2")]
    print("|".join(fields))
