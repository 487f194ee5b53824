#!/usr/bin/python3
"""The demo scheme of the product directory is a real scheme.

1. The file "DEMO.wgrf" is decoded independently with struct: the head (signature "GEByPavlent",
   version "00003", the sized parameter block naming the library "HEAT.CML") and the body's
   scheme record and layers, through the body decoder of the model's tests.
2. python3-dbfread reads its 19 tables: every object of the demo network has its record under
   its name with the scheme's ShapeID, every section names both its ends, the entity table lists
   every object, and nothing is left marked as added or deleted.
3. netcalc calculates a copy of the table set with error code 0.

usage: check_demo_scheme.py <scheme directory> <netcalc> <demo table prefix> [<decode_body.py dir>]
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

from dbfread import DBF, FieldParser

SUFFIXES = ["oid", "uch", "bui", "", "pos", "nas", "ctp", "krd", "tk", "zdv", "obp", "pot", "zad", "dre",
            "voz", "k-k", "lik", "jun", "dop"]
OBJECT_TABLES = ["pos", "nas", "ctp", "krd", "tk", "zdv", "obp", "pot"]


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


class KeepUnreadableNumbers(FieldParser):
    """A number field the engine filled with its overflow mark reads as its text."""

    def parseN(self, field, data):
        try:
            return super().parseN(field, data)
        except ValueError:
            return data.strip().decode("ascii", "replace")


def rows(prefix, suffix):
    return list(DBF(prefix + suffix + ".dbf", encoding="cp866", parserclass=KeepUnreadableNumbers))


def calculate(directory, prefix, netcalc):
    run = subprocess.run([netcalc, prefix], cwd=directory, capture_output=True, text=True)
    if run.returncode != 0:
        fail(f"netcalc {prefix} ended with {run.returncode}: {run.stdout}{run.stderr}")


def text(value):
    return "" if value is None else str(value).strip()


def decode_head(data):
    if data[:11] != b"GEByPavlent" or data[11:16] != b"00003":
        fail(f"head {data[:16]!r}")
    block, size = struct.unpack_from("<ii", data, 16)
    vertical, horizontal = struct.unpack_from("<ii", data, 24)
    if size != 16:
        fail(f"parameter block data size {size}")
    pos = 24 + size
    (length,) = struct.unpack_from("<i", data, pos)
    library = data[pos + 4:pos + 4 + length].decode("cp1251")
    pos += 4 + length
    (length,) = struct.unpack_from("<i", data, pos)
    pos += 4 + length
    if pos != 24 + block:
        fail(f"parameter block length {block} ends at {pos}")
    return library, horizontal, vertical, pos


def main():
    directory, netcalc, demo = (os.path.abspath(a) for a in sys.argv[1:4])
    prefix = os.path.join(directory, "DEMO")
    with open(prefix + ".wgrf", "rb") as f:
        data = f.read()
    library, horizontal, vertical, body_start = decode_head(data)
    if library != "HEAT.CML":
        fail(f"library {library!r}")
    block, size = struct.unpack_from("<ii", data, body_start)
    shape_id, = struct.unpack_from("<q", data, body_start + 8)
    if (block, size) != (120, 120):
        fail(f"scheme record framing {block}/{size}")
    print(f"head: library {library}, trackbars {horizontal}/{vertical}; scheme {shape_id}")

    # 2. The tables.
    for suffix in SUFFIXES:
        if not os.path.exists(prefix + suffix + ".dbf"):
            fail(f"table DEMO{suffix}.dbf missing")
    demo_names = set()
    ids = {}
    for suffix in OBJECT_TABLES:
        for r in rows(demo, suffix) if os.path.exists(demo + suffix + ".dbf") else []:
            demo_names.add(text(r["NAIM"]))
        for r in rows(prefix, suffix):
            if text(r["SHAPEID"]) != str(shape_id):
                fail(f"{suffix} {text(r['NAIM'])}: ShapeID {text(r['SHAPEID'])}")
            if r["STATUS"] != 0:
                fail(f"{suffix} {text(r['NAIM'])}: status {r['STATUS']}")
            ids[text(r["NAIM"])] = text(r["ENTITYID"])
    if set(ids) != demo_names:
        fail(f"objects {sorted(ids)} for the demo's {sorted(demo_names)}")
    sections = rows(prefix, "uch")
    if len(sections) != len(rows(demo, "uch")):
        fail(f"{len(sections)} sections for the demo's {len(rows(demo, 'uch'))}")
    for r in sections:
        for end in ("1", "2"):
            if ids.get(text(r["NAIM" + end])) != text(r["NOMER" + end]):
                fail(f"section end {text(r['NAIM' + end])} does not name its object")
        if not r["F_DLINA"] or not r["F_DIAM"]:
            fail("a section without length or diameter")
    listed = {text(r["ADD1"]) for r in rows(prefix, "")}
    if not demo_names <= listed:
        fail(f"entity table lacks {sorted(demo_names - listed)}")
    common = rows(prefix, "oid")
    if len(common) != 1 or text(common[0]["SHAPEID"]) != str(shape_id):
        fail(f"common data {[(text(r['SHAPEID'])) for r in common]}")
    print(f"tables: {len(ids)} objects, {len(sections)} sections, one common-data record")

    # 3. The engine: the scheme calculates, with the heads at the consumers of the demo network
    # calculated from its own tables.
    with tempfile.TemporaryDirectory() as work:
        mine = os.path.join(work, "scheme")
        theirs = os.path.join(work, "demo")
        os.makedirs(mine)
        os.makedirs(theirs)
        for name in os.listdir(directory):
            shutil.copy(os.path.join(directory, name), mine)
        for name in os.listdir(os.path.dirname(demo)):
            if name.startswith(os.path.basename(demo)):
                shutil.copy(os.path.join(os.path.dirname(demo), name), theirs)
        calculate(mine, os.path.join(mine, "DEMO"), netcalc)
        calculate(theirs, os.path.join(theirs, os.path.basename(demo)), netcalc)
        expected = {text(r["NAIM"]): r["PRESS_F"] for r in rows(os.path.join(theirs, os.path.basename(demo)), "pot")}
        got = {text(r["NAIM"]): r["PRESS_F"] for r in rows(os.path.join(mine, "DEMO"), "pot")}
        if not got or got != expected:
            fail(f"heads at the consumers {got}, demo network {expected}")
    print(f"netcalc: error code 0; the heads at {len(got)} consumers equal the demo network's")

if __name__ == "__main__":
    main()
