#!/usr/bin/python3
"""The scheme model builds a calculable network.

network_scheme_writer builds a scheme through the model's API from the demo network's objects
and sections (objects placed and named, sections drawn by mouse from object to object) and lets
the model write its records; the engine's input data is copied over from the demo records.
This script
1. reads the model's records with dbfread: every section names both its end objects (Tip1/Nomer1/
   Naim1, Tip2/Nomer2/Naim2 against the objects' own records);
2. calculates the model's table set and a copy of the demo's with netcalc: both end with error
   code 0;
3. compares the results record by record (objects by name, sections by their ends): the model's
   scheme calculates exactly as the network it was drawn from.

usage: check_network_scheme.py <network_scheme_writer> <demo table prefix> <HEAT.CML> <netcalc>
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile

from dbfread import DBF, FieldParser

OBJECT_TABLES = {"pos": 34, "nas": 39, "ctp": 37, "krd": 40, "tk": 33, "zdv": 38, "obp": 41, "pot": 36}
IDENTITY = {"ENTITYID", "SHAPEID", "STATUS", "TIP", "TIP1", "TIP2", "NOMER1", "NOMER2"}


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


def records(prefix, suffix):
    path = prefix + suffix + ".dbf"
    if not os.path.exists(path):
        return []
    table = DBF(path, encoding="cp866", char_decode_errors="strict", parserclass=KeepUnreadableNumbers)
    return [dict(r) for r in table]


def text(value):
    return "" if value is None else str(value).strip()


def same(a, b):
    if isinstance(a, (int, float)) and isinstance(b, (int, float)):
        a = 0.0 if a is None else float(a)
        b = 0.0 if b is None else float(b)
        return abs(a - b) <= 1e-6 * max(1.0, abs(a), abs(b))
    return text(a) == text(b)


def calculate(directory, prefix, netcalc):
    result = subprocess.run([netcalc, prefix], cwd=directory, capture_output=True, text=True)
    if result.returncode != 0:
        fail(f"netcalc {prefix} ended with {result.returncode}: {result.stdout}{result.stderr}")


def main():
    writer, demo, library, netcalc = sys.argv[1:5]
    with tempfile.TemporaryDirectory() as work:
        model_dir = os.path.join(work, "model")
        demo_dir = os.path.join(work, "demo")
        os.makedirs(model_dir)
        os.makedirs(demo_dir)
        run = subprocess.run([writer, demo, model_dir, library], capture_output=True, text=True)
        if run.returncode != 0:
            fail(f"the writer failed: {run.stdout}{run.stderr}")
        print(run.stdout.strip())
        # The scheme-wide record (chart, design temperatures) is no part of the drawing.
        for ext in (".dbf", ".cdx"):
            shutil.copy(demo + "oid" + ext, os.path.join(model_dir, "NEToid" + ext))
        for path in glob.glob(demo + "*"):
            shutil.copy(path, demo_dir)
        model = os.path.join(model_dir, "NET")
        copy = os.path.join(demo_dir, os.path.basename(demo))

        # 1. The section records name their ends, as the objects' records have them.
        objects = {}
        for suffix, tip in OBJECT_TABLES.items():
            for r in records(model, suffix):
                objects[text(r["NAIM"])] = (text(r["ENTITYID"]), str(tip))
        sections = records(model, "uch")
        demo_sections = records(copy, "uch")
        if len(sections) != len(demo_sections) or not sections:
            fail(f"{len(sections)} section records for {len(demo_sections)} sections")
        for r in sections:
            for end in ("1", "2"):
                name = text(r["NAIM" + end])
                if name not in objects:
                    fail(f"section end {name!r} names no object")
                entity, tip = objects[name]
                if text(r["NOMER" + end]) != entity or text(r["TIP" + end]) != tip:
                    fail(f"section end {end} of {name}: Nomer {r['NOMER' + end]} Tip {r['TIP' + end]}, "
                         f"object {entity} tip {tip}")
        print(f"{len(sections)} sections name both ends by identifier, type and name")

        # 2. Both table sets calculate.
        calculate(model_dir, model, netcalc)
        calculate(demo_dir, copy, netcalc)
        print("netcalc: error code 0 for the model's scheme and for the demo network")

        # 3. The same results.
        compared = 0
        for suffix in list(OBJECT_TABLES) + ["uch"]:
            key = (lambda r: (text(r["NAIM1"]), text(r["NAIM2"]))) if suffix == "uch" else (lambda r: text(r["NAIM"]))
            expected = {key(r): r for r in records(copy, suffix)}
            got = {key(r): r for r in records(model, suffix)}
            if set(expected) != set(got):
                fail(f"{suffix}: records {sorted(got)} for {sorted(expected)}")
            for name, r in got.items():
                for field, value in expected[name].items():
                    if field in IDENTITY:
                        continue
                    if not same(r.get(field), value):
                        fail(f"{suffix} {name} {field}: {r.get(field)!r}, demo {value!r}")
                    compared += 1
        print(f"results: {compared} fields of objects and sections equal to the demo network's")


if __name__ == "__main__":
    main()
