"""Independent check of a symbol library file (".cml"): decodes it with the struct module (no
code shared with the C++ reader), asks the C++ reader for its view through symbol_library_dump at
several ObjectSize values, and compares counts, names, prefixes, flags and points, the normal and
small copies computed here with Python's round (halves to even). For the heat-network library it
also checks the contents the editor relies on.

usage: decode_library.py <symbol_library_dump> <library file> [--heat]"""
import json
import math
import struct
import subprocess
import sys

FAULTS = []


def fault(message):
    FAULTS.append(message)


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, count):
        if count < 0 or self.pos + count > len(self.data):
            raise ValueError(f"read of {count} bytes at {self.pos} passes the end")
        chunk = self.data[self.pos:self.pos + count]
        self.pos += count
        return chunk

    def int32(self):
        return struct.unpack("<i", self.take(4))[0]

    def record(self, length):
        size = self.int32()
        if size < length:
            raise ValueError(f"record of {size} bytes, {length} needed")
        body = self.take(size)
        return body[:length]

    def counted_text(self):
        return self.take(self.int32())

    def points(self):
        count = self.int32()
        return [list(struct.unpack("<ii", self.take(8))) for _ in range(count)]


def short_text(raw):
    return raw[1:1 + min(raw[0], 11)]


def decode(data):
    r = Reader(data)
    n1, n2 = r.int32(), r.int32()
    objects = []
    for index in range(n1 + n2):
        rec = r.record(28)
        symbol = {"index": index, "oriented": rec[4] != 0, "prefix": short_text(rec[16:28]),
                  "name": r.counted_text(), "elements": []}
        for _ in range(r.int32()):
            el = r.record(32)
            kind = el[0]
            colour = struct.unpack("<i", el[4:8])[0]
            symbol["elements"].append({"kind": kind, "colour": colour, "filledWithPen": el[24] != 0,
                                       "points": r.points()})
        objects.append(symbol)
    constructions = []
    for _ in range(r.int32()):
        rec = r.record(24)
        constructions.append({"menuScale": struct.unpack("<i", rec[4:8])[0], "prefix": short_text(rec[12:24]),
                              "name": r.counted_text(), "points": r.points()})
    line_types = []
    for _ in range(r.int32()):
        r.record(8)
        name = r.counted_text()
        count, size = r.int32(), r.int32()
        elements = []
        for _ in range(count):
            raw = r.take(size)
            symbol_index, position, placement = struct.unpack("<i4xdB", raw[:17])
            elements.append({"symbolIndex": symbol_index, "position": position, "placement": placement})
        line_types.append({"name": name, "elements": elements})
    return {"n1": n1, "n2": n2, "objects": objects, "constructions": constructions,
            "lineTypes": line_types, "trailing": len(data) - r.pos}


def float32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def scaled(points, factor):
    return [[round(x * factor), round(y * factor)] for x, y in points]


def text(raw):
    return raw.decode("cp1251")


def compare(decoded, view, object_size):
    where = f"ObjectSize {object_size}"
    scale = float32(min(max(float32(object_size), float32(0.2)), float32(9.0)))
    if view["symbolScale"] != scale:
        fault(f"{where}: scale {view['symbolScale']}, expected {scale}")
    if (view["networkObjectCount"], view["inLineObjectCount"]) != (decoded["n1"], decoded["n2"]):
        fault(f"{where}: counts {view['networkObjectCount']}, {view['inLineObjectCount']}")
    if len(view["objectSymbols"]) != len(decoded["objects"]):
        fault(f"{where}: {len(view['objectSymbols'])} object symbols, expected {len(decoded['objects'])}")
    for mine, theirs in zip(decoded["objects"], view["objectSymbols"]):
        at = f"{where}, object symbol {mine['index']}"
        for key in ("index", "oriented"):
            if mine[key] != theirs[key]:
                fault(f"{at}: {key} {theirs[key]}, expected {mine[key]}")
        if text(mine["name"]) != theirs["name"] or text(mine["prefix"]) != theirs["prefix"]:
            fault(f"{at}: name/prefix {theirs['name']!r}/{theirs['prefix']!r}")
        if len(mine["elements"]) != len(theirs["elements"]):
            fault(f"{at}: {len(theirs['elements'])} elements")
            continue
        small_factor = 0.5 if mine["index"] < decoded["n1"] else 0.7
        for e, (el, view_el) in enumerate(zip(mine["elements"], theirs["elements"])):
            for key in ("kind", "colour", "filledWithPen"):
                if el[key] != view_el[key]:
                    fault(f"{at}, element {e}: {key} {view_el[key]}, expected {el[key]}")
            if scaled(el["points"], scale) != view_el["normal"]:
                fault(f"{at}, element {e}: normal points {view_el['normal']}")
            if scaled(el["points"], small_factor) != view_el["small"]:
                fault(f"{at}, element {e}: small points {view_el['small']}")
    expected_constructions = [{"menuScale": c["menuScale"], "prefix": text(c["prefix"]), "name": text(c["name"]),
                               "points": c["points"]} for c in decoded["constructions"]]
    if expected_constructions != view["constructionSymbols"]:
        fault(f"{where}: construction symbols differ: {view['constructionSymbols']}")
    expected_lines = [{"name": text(t["name"]), "elements": t["elements"]} for t in decoded["lineTypes"]]
    if expected_lines != view["lineTypes"]:
        fault(f"{where}: line types differ: {view['lineTypes']}")


def check_heat_contents(decoded):
    """What the editor relies on in HEAT.CML: subtypes 0-7 network objects and 8-11 objects on
    pipes, construction symbols 0 and 1 (chamber and pit), line types 0-2 (tables lik, jun,
    dop), drawable symbols and sound references."""
    if (decoded["n1"], decoded["n2"]) != (8, 4):
        fault(f"HEAT.CML: N1, N2 = {decoded['n1']}, {decoded['n2']}, expected 8, 4")
    if len(decoded["constructions"]) < 2:
        fault("HEAT.CML: fewer than two construction symbols")
    if len(decoded["lineTypes"]) != 3:
        fault(f"HEAT.CML: {len(decoded['lineTypes'])} line types, expected 3")
    if decoded["trailing"]:
        fault(f"HEAT.CML: {decoded['trailing']} bytes after the last line type")
    prefixes = [s["prefix"] for s in decoded["objects"]] + [c["prefix"] for c in decoded["constructions"]]
    for prefix in prefixes:
        if not 1 <= len(prefix) <= 11 or not prefix.endswith(b"-"):
            fault(f"HEAT.CML: name prefix {prefix!r}")
    if len(set(prefixes)) != len(prefixes):
        fault("HEAT.CML: name prefixes repeat")
    for symbol in decoded["objects"]:
        if not symbol["name"] or not symbol["elements"]:
            fault(f"HEAT.CML: object symbol {symbol['index']} has no name or no elements")
        for el in symbol["elements"]:
            needed = {0: 2, 1: 3, 2: 2}.get(el["kind"])
            if needed is None or len(el["points"]) < needed or (el["kind"] == 2 and len(el["points"]) != 2):
                fault(f"HEAT.CML: object symbol {symbol['index']}: element {el}")
    for construction in decoded["constructions"]:
        extent = max(max(abs(x), abs(y)) for x, y in construction["points"]) if construction["points"] else 0
        if len(construction["points"]) < 3 or extent == 0 or construction["menuScale"] < 1:
            fault(f"HEAT.CML: construction {text(construction['name'])}: {construction}")
    for line_type in decoded["lineTypes"]:
        for el in line_type["elements"]:
            if not 8 <= el["symbolIndex"] <= 11 or el["placement"] not in (0, 1, 2) \
                    or not 0.0 < el["position"] < 1.0 or math.isnan(el["position"]):
                fault(f"HEAT.CML: line type {text(line_type['name'])}: element {el}")


def main():
    dump, path = sys.argv[1], sys.argv[2]
    heat = "--heat" in sys.argv[3:]
    decoded = decode(open(path, "rb").read())
    if heat:
        check_heat_contents(decoded)
    for object_size in ("1", "2.5", "0.7", "0.1", "12"):
        run = subprocess.run([dump, path, object_size], capture_output=True, check=False)
        if run.returncode != 0:
            fault(f"ObjectSize {object_size}: the reader failed: {run.stderr.decode(errors='replace')}")
            continue
        compare(decoded, json.loads(run.stdout.decode("utf-8")), float(object_size))
    for message in FAULTS:
        print(message)
    if not FAULTS:
        print(f"{path}: {len(decoded['objects'])} object symbols, {len(decoded['constructions'])} constructions, "
              f"{len(decoded['lineTypes'])} line types agree with the reader")
    return 1 if FAULTS else 0


if __name__ == "__main__":
    sys.exit(main())
