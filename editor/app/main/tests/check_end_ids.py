"""Checks, with python3-dbfread (an independent reader), that the section records of one scheme
name their end objects by those objects' identifiers in the same tables: NOMER1 and NOMER2 of every
live uch record of the scheme are the ENTITYID of a live object record of the scheme whose NAIM is
the section's NAIM1 or NAIM2; and NOMER2 of every valve, drain and air vent record is the ENTITYID
of a section of the scheme. Prints "checked <cells>", then one line per cell that names something
else.

usage: check_end_ids.py PREFIX SHAPEID|-   (-: the records of every scheme)"""
import os
import sys

import dbfread

OBJECT_TABLES = ["pos", "nas", "ctp", "krd", "tk", "zdv", "obp", "pot"]
ON_SECTION_TABLES = ["zad", "dre", "voz"]


def records(prefix, suffix, shape_id):
    path = prefix + suffix + ".dbf"
    if not os.path.exists(path):
        return []
    table = dbfread.DBF(path, raw=True)
    return [{name: value.decode("cp866").strip() for name, value in record.items()}
            for record in table if shape_id == "-" or record["SHAPEID"].strip().decode() == shape_id]


def main():
    prefix, shape_id = sys.argv[1], sys.argv[2]
    names = {}
    for suffix in OBJECT_TABLES:
        for record in records(prefix, suffix, shape_id):
            names[record["ENTITYID"]] = record["NAIM"]
    sections = records(prefix, "uch", shape_id)
    checked = 0
    wrong = []
    for section in sections:
        for end in ("1", "2"):
            checked += 1
            number, name = section["NOMER" + end], section["NAIM" + end]
            if names.get(number) != name:
                wrong.append("uch %s NOMER%s=%r NAIM%s=%r names %r" %
                             (section["ENTITYID"], end, number, end, name, names.get(number)))
    section_ids = {section["ENTITYID"] for section in sections}
    for suffix in ON_SECTION_TABLES:
        for record in records(prefix, suffix, shape_id):
            checked += 1
            if record["NOMER2"] not in section_ids:
                wrong.append("%s %s NOMER2=%r names no section" % (suffix, record["ENTITYID"], record["NOMER2"]))
    print("checked", checked)
    for line in wrong:
        print(line)


main()
