"""Compares the records copied from one scheme table into another, read raw with python3-dbfread
(an independent reader): every live source record of the scheme must arrive once, byte for byte,
in the live destination records of the scheme, apart from the fields a copy gives new values (the
identifiers, the status and the list index). Prints "same <records> <marks>" (marks: cells the
engine left not calculated, all letters N), or the records that differ, and exits with 1.

usage: compare_copied_records.py SOURCE.dbf SOURCE_SHAPEID|- DEST.dbf DEST_SHAPEID|-"""
import sys

import dbfread

NEW_VALUES = {"SHAPEID", "ENTITYID", "STATUS", "MEMORY", "NOMER1", "NOMER2"}


def records(path, shape_id):
    table = dbfread.DBF(path, raw=True)
    names = [field.name for field in table.fields]
    rows = []
    for record in table:
        if shape_id != "-" and "SHAPEID" in names and record["SHAPEID"].strip() != shape_id.encode():
            continue
        rows.append(record)
    return names, rows


def main():
    source_names, source = records(sys.argv[1], sys.argv[2])
    dest_names, dest = records(sys.argv[3], sys.argv[4])
    missing = [name for name in source_names if name not in dest_names]
    if missing:
        print("fields missing in the destination:", missing)
        return 1
    compared = [name for name in source_names if name not in NEW_VALUES]

    def key(record):
        return tuple(record[name] for name in compared)

    marks = sum(1 for record in source for name in compared
                if record[name].strip() and not record[name].strip(b" N"))
    left = sorted(key(record) for record in source)
    right = sorted(key(record) for record in dest)
    if left == right:
        print("same", len(left), marks)
        return 0
    print("differ: %d source records, %d destination records" % (len(left), len(right)))
    unmatched = list(right)
    for row in left:
        if row in unmatched:
            unmatched.remove(row)
            continue
        print("source record not arrived:")
        best = min(unmatched, key=lambda other: sum(a != b for a, b in zip(row, other)), default=None)
        for name, value, other in zip(compared, row, best or row):
            if best is None or value != other:
                print("  %s: %r -> %r" % (name, value, other if best else None))
        break
    return 1


sys.exit(main())
