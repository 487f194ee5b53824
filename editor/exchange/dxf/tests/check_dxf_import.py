#!/usr/bin/python3
"""Writes a DXF with ezdxf (lines, 2D and 3D polylines, light-weight polylines, circles, arcs,
solids, traces, texts, block references), reads it with the import and compares every entity
made with ezdxf's own reading of the file; then reads back the export of a scheme and checks
that every exported polyline came back.

    check_dxf_import.py <dxf_import_dump> <dxf_export_scheme_writer> <HEAT.CML> <output directory>
"""
import math
import os
import subprocess
import sys

import ezdxf

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def nearest(x):
    return int(round(x))  # Python rounds halves to even


def dump(tool, path, factor, library=None):
    args = [tool, path, str(factor)] + ([library] if library else [])
    run = subprocess.run(args, capture_output=True, text=True)
    entities, messages = [], []
    for line in run.stdout.splitlines():
        if line.startswith("message "):
            messages.append(line[8:])
            continue
        words = line.split()
        kind, layer, pen, fill = int(words[0]), int(words[1]), words[2], words[3]
        coords = list(map(int, words[5:]))
        # Filled polygons are compared by their fill: a white pen on the white sheet is drawn
        # with the substitute colour.
        entities.append((kind, layer, fill if kind == 2 else pen, list(zip(coords[0::2], coords[1::2]))))
    return run.returncode, entities, messages


def write_drawing(path, version):
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    msp.add_line((1.5, 2.5), (10, -4))
    msp.add_polyline2d([(0, 0), (5, 0), (5, 5)])
    msp.add_polyline2d([(20, 0), (25, 0), (25, 5)], close=True)
    msp.add_polyline3d([(0, 0, 1), (1, 1, 2)])
    msp.add_circle((30, 30), 4)
    msp.add_arc((-30, 10), 6, 350, 10)
    msp.add_solid([(40, 40), (44, 40), (40, 44)], dxfattribs={"color": 7})
    msp.add_trace([(50, 50), (54, 50), (50, 54), (54, 54)], dxfattribs={"color": 3})
    msp.add_text("skipped", dxfattribs={"insert": (0, 0)})
    block = doc.blocks.new("SYMBOL")
    block.add_line((0, 0), (1, 1))
    msp.add_blockref("SYMBOL", (3, 3))
    if version != "R12":
        msp.add_lwpolyline([(60, 0), (65, 0), (60, 0)])
        msp.add_lwpolyline([(70, 0), (75, 0), (75, 5)])
    doc.saveas(path)


def expected_entities(path, factor, heat):
    doc = ezdxf.readfile(path)
    expected = []
    closed_kind, closed_layer = (6, 7) if heat else (1, 2)
    for e in doc.modelspace():
        t = e.dxftype()
        if t == "LINE":
            pts = [(nearest(e.dxf.start.x * factor), nearest(e.dxf.start.y * factor)),
                   (nearest(e.dxf.end.x * factor), nearest(e.dxf.end.y * factor))]
            expected.append((0, 2, "008000", pts))
        elif t == "POLYLINE":
            if e.dxf.flags > 1:
                continue
            pts = [(nearest(v.dxf.location.x * factor), nearest(v.dxf.location.y * factor)) for v in e.vertices]
            if e.is_closed or pts[0] == pts[-1]:
                expected.append((closed_kind, closed_layer, "0000ff", pts))
            else:
                expected.append((0, 2, "008000", pts))
        elif t == "LWPOLYLINE":
            pts = [(nearest(x * factor), nearest(y * factor)) for x, y in e.get_points("xy")]
            if e.closed or pts[0] == pts[-1]:
                expected.append((closed_kind, closed_layer, "0000ff", pts))
            else:
                expected.append((0, 2, "008000", pts))
        elif t == "CIRCLE":
            cx, cy, r = nearest(e.dxf.center.x * factor), nearest(e.dxf.center.y * factor), e.dxf.radius * factor
            pts = [(cx + nearest(r * math.cos(math.radians(5 * k))), cy - nearest(r * math.sin(math.radians(5 * k))))
                   for k in range(72)]
            expected.append((1, 2, "ff0000", pts))
        elif t == "ARC":
            cx, cy, r = nearest(e.dxf.center.x * factor), nearest(e.dxf.center.y * factor), e.dxf.radius * factor
            start, end = e.dxf.start_angle, e.dxf.end_angle
            sweep = end - start if end > start else 360 - (start - end)
            pts = []
            for k in range(73):
                a = start + k * sweep / 72
                while a >= 360:
                    a -= 360
                pts.append((cx + nearest(r * math.cos(math.radians(a))), cy + nearest(r * math.sin(math.radians(a)))))
            expected.append((0, 2, "00ffff", pts))
        elif t in ("SOLID", "TRACE"):
            colours = {7: "ffffff", 3: "00ff00"}
            pts = [(nearest(e.dxf.get(f"vtx{i}").x * factor), nearest(e.dxf.get(f"vtx{i}").y * factor)) for i in range(4)
                   if e.dxf.hasattr(f"vtx{i}")]
            expected.append((2, 0, colours[e.dxf.color], pts))
    return expected


def close_enough(got, want):
    # Trigonometry in long double against Python's double may differ by one unit at a half.
    if got[:3] != want[:3] or len(got[3]) != len(want[3]):
        return False
    return all(abs(a[0] - b[0]) <= 1 and abs(a[1] - b[1]) <= 1 for a, b in zip(got[3], want[3]))


def main():
    dump_tool, export_writer, library, out = sys.argv[1:5]
    os.makedirs(out, exist_ok=True)
    for version in ("R12", "R2000"):
        path = os.path.join(out, f"drawing-{version}.dxf")
        write_drawing(path, version)
        for factor, heat in ((1000.0, False), (2000.0, True)):
            code, got, messages = dump(dump_tool, path, factor, "HEAT.CML" if heat else None)
            check(code == 0 and not messages, f"{version} x{factor}: read without messages ({messages})")
            want = expected_entities(path, factor, heat)
            check(len(got) == len(want), f"{version} x{factor}: {len(got)} entities, ezdxf reads {len(want)} supported")
            for g in got:
                check(any(close_enough(g, w) for w in want), f"{version} x{factor}: unexpected entity {g[:3]} {g[3][:3]}")

    # Only unsupported entities: no scheme.
    doc = ezdxf.new("R12")
    doc.modelspace().add_text("only text")
    path = os.path.join(out, "text-only.dxf")
    doc.saveas(path)
    code, got, messages = dump(dump_tool, path, 1)
    check(code == 1 and messages == ["Вставка невозможна.|Объекты не распознаны."],
          f"text only: no scheme, the message ({messages})")

    # The export of a scheme read back: every exported POLYLINE of the entities section returns.
    export_dir = os.path.join(out, "export")
    os.makedirs(export_dir, exist_ok=True)
    subprocess.run([export_writer, library, export_dir], check=True, capture_output=True)
    exported = ezdxf.readfile(os.path.join(export_dir, "scheme.dxf"), encoding="cp1251")
    polylines = [e for e in exported.modelspace() if e.dxftype() == "POLYLINE"]
    code, got, messages = dump(dump_tool, os.path.join(export_dir, "scheme.dxf"), 1, "HEAT.CML")
    check(code == 0, f"exported scheme read back ({messages})")
    check(len(got) == len(polylines), f"exported scheme: {len(got)} entities back, {len(polylines)} polylines written")
    closed = sum(1 for p in polylines if p.is_closed)
    check(sum(1 for g in got if g[0] == 6) == closed, "every closed polyline back as a construction")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
