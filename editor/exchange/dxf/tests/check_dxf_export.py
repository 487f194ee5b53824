#!/usr/bin/python3
"""Exports a scheme built through the model and checks the DXF with ezdxf: the audit finds no
error, the layer table, a block for every symbol and every block reference, the real scale of
block references (not 0 when a pixel is less than a world unit), entity counts per layer, text
line order, pipe widths; ezdxf's drawing of the file is left as a PNG beside the editor's own.

    check_dxf_export.py <dxf_export_scheme_writer> <HEAT.CML> <output directory>
                        [<network_scheme_writer> <demo table prefix>]

With the model's network_scheme_writer and the demo tables the demo network is drawn through
the model, exported and checked the same way (demo.dxf, demo-editor.png, demo-ezdxf.png).
"""
import math
import os
import subprocess
import sys

import ezdxf

LAYERS = ["PolygonsGEO", "Polygons", "GEO", "Primitives", "PIPES", "InLineObjects", "Objects",
          "Constructions", "TEXTpipes", "TEXTinline", "TEXTobjects", "TEXTconstructions"]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def read_expected(path):
    expected = {"layer": {}, "object": []}
    with open(path) as f:
        for line in f:
            words = line.split()
            if words[0] == "layer":
                expected["layer"][words[1]] = int(words[2])
            elif words[0] == "object":
                expected["object"].append((int(words[1]), int(words[2]), int(words[3]), float(words[4])))
            else:
                expected[words[0]] = float(words[1])
    return expected


def load(path):
    doc = ezdxf.readfile(path, encoding="cp1251")
    auditor = doc.audit()
    for error in auditor.errors:
        failures.append(f"{os.path.basename(path)}: audit error {error.message}")
    return doc


def check_common(doc, name, expected):
    layer_names = [layer.dxf.name for layer in doc.layers]
    for layer in ["0"] + LAYERS:
        check(layer in layer_names, f"{name}: layer {layer} in the table")
    check("Insertions" not in layer_names, f"{name}: no layer entry for insertions")
    blocks = [b.name for b in doc.blocks if not b.name.startswith("*")]
    check(len(blocks) == int(expected["blocks"]), f"{name}: {len(blocks)} blocks, expected {expected['blocks']}")
    for block in doc.blocks:
        if block.name.startswith("*"):
            continue
        for entity in block:
            check(entity.dxf.layer == "0" and entity.dxf.get("color", 0) == 0,
                  f"{name}: block {block.name} primitive on layer 0 with colour 0")


def check_scheme(doc, expected, name):
    msp = doc.modelspace()
    counts = {}
    for entity in msp:
        counts[entity.dxf.layer] = counts.get(entity.dxf.layer, 0) + 1
    for layer, count in expected["layer"].items():
        check(counts.get(layer, 0) == count, f"{name}: layer {layer} has {counts.get(layer, 0)} entities, expected {count}")
    check("Insertions" not in counts, f"{name}: nothing written from the insertion layer")

    scale = expected["units_per_pixel"]
    check(scale > 0, f"{name}: a pixel is a positive number of world units")
    inserts = list(msp.query("INSERT"))
    check(len(inserts) == len(expected["object"]), f"{name}: {len(inserts)} INSERTs, expected {len(expected['object'])}")
    for insert in inserts:
        check(insert.dxf.name in doc.blocks, f"{name}: block {insert.dxf.name} exists")
        check(math.isclose(insert.dxf.xscale, scale, rel_tol=1e-12) and math.isclose(insert.dxf.yscale, scale, rel_tol=1e-12),
              f"{name}: INSERT scale {insert.dxf.xscale} is the view's {scale} world units per pixel")
    placed = sorted((int(i.dxf.name[3:]), round(i.dxf.insert.x), round(i.dxf.insert.y), round(i.dxf.rotation, 3))
                    for i in inserts)
    wanted = sorted((s, x, y, round(math.degrees(a), 3)) for s, x, y, a in expected["object"])
    check(placed == wanted, f"{name}: block references {placed} are the objects {wanted}")

    for polyline in msp.query("POLYLINE"):
        if polyline.dxf.layer == "PIPES":
            check(math.isclose(polyline.dxf.default_start_width, expected["pipe_width"]),
                  f"{name}: pipe width {polyline.dxf.default_start_width}, three pixels are {expected['pipe_width']}")
        elif polyline.dxf.layer in ("Constructions", "Polygons"):
            check(polyline.is_closed, f"{name}: {polyline.dxf.layer} polyline is closed")
        else:
            check(not polyline.is_closed, f"{name}: {polyline.dxf.layer} polyline is open")

    texts = [t for t in msp.query("TEXT")]
    lines = {t.dxf.text: t for t in texts}
    for line in ("First", "Second", "Third", "Текст"):
        check(line in lines, f"{name}: text line {line}")
    if all(line in lines for line in ("First", "Second", "Third")):
        y = [lines[line].dxf.insert.y for line in ("First", "Second", "Third")]
        check(y[2] == 0 and y[1] > y[2] and y[0] > y[1] and math.isclose(y[0] - y[1], y[1] - y[2], abs_tol=1),
              f"{name}: a bottom-anchored text goes upwards from its last line: {y}")
        check(lines["Third"].dxf.valign == 1 and lines["Third"].dxf.halign == 0, f"{name}: bottom-left alignment")
        check(lines["Third"].dxf.height > 0, f"{name}: text height")
    if "Текст" in lines:
        check(lines["Текст"].dxf.rotation == 90 and lines["Текст"].dxf.valign == 3, f"{name}: turned text at the top")


def render(doc, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from ezdxf.addons.drawing import RenderContext, Frontend
    from ezdxf.addons.drawing.matplotlib import MatplotlibBackend
    fig = plt.figure(figsize=(8, 6))
    ax = fig.add_axes([0, 0, 1, 1])
    Frontend(RenderContext(doc), MatplotlibBackend(ax)).draw_layout(doc.modelspace(), finalize=True)
    fig.savefig(path, dpi=100, facecolor="white")
    plt.close(fig)


def main():
    writer, library, out = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    subprocess.run([writer, library, out], check=True)

    scheme = load(os.path.join(out, "scheme.dxf"))
    expected = read_expected(os.path.join(out, "expected.txt"))
    check_common(scheme, "scheme.dxf", expected)
    check_scheme(scheme, expected, "scheme.dxf")

    with open(os.path.join(out, "scheme.dxf"), "rb") as f:
        raw = f.read()
    check(b"\r\n0\r\nENDBLK\r\n" in raw and raw.endswith(b"  0\r\nEOF\r\n"), "lines end in CR LF, blocks end in a bare 0")

    hidden = load(os.path.join(out, "hidden.dxf"))
    check_common(hidden, "hidden.dxf", expected)
    check(len(hidden.modelspace()) == 0, "hidden.dxf: empty entities section")

    zoomed = load(os.path.join(out, "zoomed.dxf"))
    zoomed_expected = read_expected(os.path.join(out, "zoomed-expected.txt"))
    check(zoomed_expected["units_per_pixel"] < 1, "zoomed: a pixel is less than a world unit")
    check_scheme(zoomed, zoomed_expected, "zoomed.dxf")

    try:
        render(scheme, os.path.join(out, "ezdxf.png"))
    except ImportError as error:
        failures.append(f"cannot draw with ezdxf: {error}")

    if len(sys.argv) > 5:
        network_writer, demo_tables = sys.argv[4:6]
        demo_dir = os.path.join(out, "demo")
        os.makedirs(demo_dir, exist_ok=True)
        subprocess.run([network_writer, demo_tables, demo_dir, library], check=True, capture_output=True)
        subprocess.run([writer, library, out, os.path.join(demo_dir, "NET.body")], check=True)
        demo = load(os.path.join(out, "demo.dxf"))
        demo_expected = read_expected(os.path.join(out, "demo-expected.txt"))
        check_common(demo, "demo.dxf", demo_expected)
        msp = demo.modelspace()
        inserts = list(msp.query("INSERT"))
        check(len(inserts) == len(demo_expected["object"]) and len(inserts) >= 18,
              f"demo.dxf: {len(inserts)} block references for {len(demo_expected['object'])} objects")
        pipes = [p for p in msp.query("POLYLINE") if p.dxf.layer == "PIPES"]
        check(len(pipes) == demo_expected["layer"]["PIPES"] == 17, f"demo.dxf: {len(pipes)} sections")
        for layer, count in demo_expected["layer"].items():
            got = sum(1 for e in msp if e.dxf.layer == layer)
            check(got == count, f"demo.dxf: layer {layer} has {got} entities, expected {count}")
        render(demo, os.path.join(out, "demo-ezdxf.png"))

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
