#!/usr/bin/env python3
"""Checks the sample metafile page with tools that share nothing with our writer.

1. `file` must recognise it as an enhanced metafile.
2. A decoder written here from the public record layout walks the records: every size is a
   positive multiple of four, the sizes add up to the header's byte count, the header's record
   count matches, and the last record is the end of file.
3. emf2svg-conv must convert it; the SVG must hold the figures and the texts the sample drew.

usage: check_emf_tools.py <emf_sample_writer>
"""
import re
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

SVG = "{http://www.w3.org/2000/svg}"


def walk_records(data):
    records = []
    offset = 0
    while offset < len(data):
        kind, size = struct.unpack_from("<II", data, offset)
        assert size >= 8 and size % 4 == 0, f"record at {offset}: size {size}"
        assert offset + size <= len(data), f"record at {offset} runs past the end"
        records.append((kind, size, offset))
        offset += size
    assert offset == len(data)
    return records


def main():
    writer = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        tmp = Path(tmp)
        subprocess.run([writer, str(tmp)], check=True)
        emf = tmp / "sample.EMF"

        kind = subprocess.run(["file", "-b", str(emf)], check=True, capture_output=True, text=True).stdout
        assert "Windows Enhanced Metafile" in kind, kind

        data = emf.read_bytes()
        records = walk_records(data)
        (signature,) = struct.unpack_from("<I", data, 40)
        n_bytes, n_records, n_handles = struct.unpack_from("<IIH", data, 48)
        assert records[0][0] == 1 and signature == 0x464D4520
        assert records[-1][0] == 14
        assert n_bytes == len(data) == sum(size for _, size, _ in records), (n_bytes, len(data))
        assert n_records == len(records), (n_records, len(records))
        kinds = [k for k, _, _ in records]
        # 4 frame lines, one polyline, one polygon, one ellipse, one rectangle, three texts
        assert kinds.count(54) == 4 and kinds.count(4) == 1 and kinds.count(3) == 1, kinds
        assert kinds.count(42) == 1 and kinds.count(43) == 1 and kinds.count(84) == 3, kinds
        for k, _, offset in records:
            if k in (37, 39, 40, 82, 95):
                (handle,) = struct.unpack_from("<I", data, offset + 8)
                assert handle & 0x80000000 or 0 < handle < n_handles, (k, handle, n_handles)

        svg = tmp / "sample.svg"
        subprocess.run(["emf2svg-conv", "-i", str(emf), "-o", str(svg)], check=True)
        root = ET.parse(svg).getroot()
        texts = ["".join(t.itertext()) for t in root.iter(SVG + "text")]
        for expected in ("Котельная", "ТК-1 Ду 300", "Rotated"):
            assert expected in texts, (expected, texts)
        rotated = [t for t in root.iter(SVG + "text") if "".join(t.itertext()) == "Rotated"][0]
        assert "rotate(-90" in (rotated.get("transform") or ""), rotated.attrib
        paths = list(root.iter(SVG + "path"))
        ellipses = list(root.iter(SVG + "ellipse"))
        rects = list(root.iter(SVG + "rect"))
        # Frame lines: a path per moveto/lineto pair going exactly along the page's frame.
        frame = [p for p in paths if re.search(r"M\s*100(\.0+)?,100(\.0+)?\s+L\s*2380", p.get("d", ""))]
        assert frame, [p.get("d") for p in paths][:10]
        # 4 frame lines, the polyline and the triangle as paths; the ellipse and the rectangle
        assert (len(paths), len(ellipses), len(rects)) == (6, 1, 1), (len(paths), len(ellipses), len(rects))
        # Pen widths survive: frame 3, polyline 5, the others 2.
        widths = sorted(float(e.get("stroke-width")) for e in paths + ellipses + rects)
        assert widths == [2, 2, 2, 3, 3, 3, 3, 5], widths
        print(f"ok: {len(records)} records, {n_bytes} bytes; SVG: {len(paths)} paths, "
              f"{len(ellipses)} ellipses, {len(rects)} rects, texts {texts}")


if __name__ == "__main__":
    main()
