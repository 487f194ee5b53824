#!/usr/bin/python3
"""Writes the small seed corpus of the engine's fuzz targets.

    make_corpus.py <dbfutil> <output folder>

Makes <output>/header (table files) and <output>/index (index files of the
table that index_fuzz.cpp builds), each a few sound files plus truncated and
byte-flipped variants from a fixed random seed.
"""
import os
import random
import subprocess
import sys


def run(*args, stdin=None):
    subprocess.run(args, input=stdin, check=True, capture_output=True)


def mutations(data, rng, count):
    out = []
    for i in range(count):
        if i % 3 == 0:
            out.append(data[: rng.randint(0, len(data))])
        else:
            buf = bytearray(data)
            for _ in range(rng.randint(1, 8)):
                buf[rng.randrange(len(buf))] = rng.randrange(256)
            out.append(bytes(buf))
    return out


def main():
    dbfutil, out = sys.argv[1], sys.argv[2]
    rng = random.Random(2026)
    os.makedirs(os.path.join(out, "header"), exist_ok=True)
    os.makedirs(os.path.join(out, "index"), exist_ok=True)
    work = os.path.join(out, "work")
    os.makedirs(work, exist_ok=True)
    table = os.path.join(work, "t")
    run(dbfutil, "create", table, "ENTITYID:C:20", "STATUS:N:2", "ENTITIES:N:2", "SUBTYPE1:N:2", "ADD1:C:10",
        "--tag", "entityID|EntityID",
        "--tag", "SearchNaim|Add1|(.NOT. DELETED()) .AND. (.NOT. STATUS = 2) .AND. (.NOT. STATUS = 3)",
        "--tag", "ObjByNaim|STR(Entities,2,0)+STR(Subtype1,2,0)+Add1||U",
        "--tag", "Down|STATUS||D")
    rows = "".join(f"{1000 + i * 37 % 101}\t{i % 4}\t{3 + i % 5}\t{i % 12}\tN{i * 7 % 13}\n" for i in range(40))
    run(dbfutil, "append", table, stdin=rows.encode())
    with open(table + ".dbf", "rb") as f:
        dbf = f.read()
    with open(table + ".cdx", "rb") as f:
        cdx = f.read()
    run(dbfutil, "create", os.path.join(work, "w"), "A:C:5", "B:N:8:2", "C:L:1", "D:D:8")
    with open(os.path.join(work, "w.dbf"), "rb") as f:
        small = f.read()
    for i, data in enumerate([dbf, small] + mutations(dbf, rng, 20) + mutations(small, rng, 8)):
        with open(os.path.join(out, "header", f"seed{i:02}"), "wb") as f:
            f.write(data)
    for i, data in enumerate([cdx] + mutations(cdx, rng, 30)):
        with open(os.path.join(out, "index", f"seed{i:02}"), "wb") as f:
            f.write(data)
    for name in os.listdir(work):
        os.remove(os.path.join(work, name))
    os.rmdir(work)


if __name__ == "__main__":
    main()
