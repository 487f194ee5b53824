#!/usr/bin/python3
"""An independent decoder of the scheme body stream, written from the stored layouts alone
(struct, no code shared with the model). It runs the sample writer, decodes the body it wrote
and compares every header field, layer record and entity record with what the model held.

The class records after the common part: polylines, polygons and pipes (kinds 0, 1, 2, 5) write
an int32 count of the objects on them followed by each object's whole entity record; an object on
a pipe or polyline (kind 4) writes its object record (int8 subtype, float32 angle) and its
placement (int16 segment, float32 relative position), each framed as a size-prefixed record;
objects (kind 3) of the model write their object record (int8 subtype, float32 angle); the
stand-in objects and texts of the sample scheme write nothing more. Texts and captions of the text
classes (kinds 8, 9, 10; the third body) write the text record: L, 19, then anchor, alignment, a
zero word, style, int16 angle, int16 height, float32 reference scale, a zero word, then the face
and the lines (int32 count), each an int32 length and bytes, with L = 19 + 4 + face + 4 +
sum(4 + line); a caption of an object or pipe (kind 9, 10) adds the record 4, 4 and four zero
bytes, a caption on a pipe (kind 10) its placement record 6, 6 (int16 segment, float32 position).

Four bodies are decoded: the sample scheme (objects, captions, a pipe with objects on it, links),
the scheme of the polyline classes (a polyline carrying three objects, two polygons), the scheme
of the text classes (a free text, the caption of an object, the caption on a pipe) and the scheme
of the object classes (two network objects, a polyline carrying two objects)."""

import json
import math
import os
import struct
import subprocess
import sys
import tempfile

POLYLINE_KINDS = {0, 1, 2, 5, 6, 7}
OBJECT_KIND = 3
IN_LINE_OBJECT_KIND = 4
TEXT_KINDS = {8, 9, 10}
STORED_LAYERS = [0, 1, 2, 3, 4, 6, 7, 12]


class Body:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, fmt):
        size = struct.calcsize(fmt)
        if self.pos + size > len(self.data):
            raise ValueError(f"short stream at {self.pos}")
        values = struct.unpack_from(fmt, self.data, self.pos)
        self.pos += size
        return values


def extended80(raw):
    """The x87 extended real: 64-bit mantissa with its integer bit, 15-bit exponent, sign."""
    mantissa = int.from_bytes(raw[0:8], "little")
    exponent_sign = int.from_bytes(raw[8:10], "little")
    sign = -1.0 if exponent_sign & 0x8000 else 1.0
    exponent = exponent_sign & 0x7FFF
    if exponent == 0 and mantissa == 0:
        return 0.0
    return sign * mantissa * 2.0 ** (exponent - 16383 - 63)


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def read_string(body, end):
    (length,) = body.take("<i")
    check(0 <= length and body.pos + length <= end, f"string of {length} bytes runs past its record")
    raw = body.data[body.pos:body.pos + length]
    body.pos += length
    return raw


def read_text(body, kind):
    start = body.pos
    block, size = body.take("<ii")
    check(size == 19, f"text record data size {size}")
    end = body.pos + block
    anchor, alignment, face_word, style, angle, height, reference, lines_word = body.take("<BBIBhhfI")
    check(face_word == 0 and lines_word == 0, "text record words not zero")
    face = read_string(body, end)
    (count,) = body.take("<i")
    lines = [read_string(body, end) for _ in range(count)]
    check(block == 19 + 4 + len(face) + 4 + sum(4 + len(line) for line in lines), f"text block length {block}")
    check(body.pos == end, f"text record at {start} does not end its block")
    extras = {"text": [anchor, alignment, style, angle, height, reference, face.hex(), [l.hex() for l in lines]]}
    if kind in (9, 10):
        check(body.take("<ii4s") == (4, 4, b"\0\0\0\0"), "caption record")
    if kind == 10:
        check(body.take("<ii") == (6, 6), "caption placement framing")
        extras["placement"] = list(body.take("<hf"))
    return extras


def read_object_record(body):
    check(body.take("<ii") == (5, 5), "object record framing")
    return list(body.take("<bf"))


def read_entity(body, mode):
    """mode: "texts" when the text classes wrote the texts, "objects" when the object classes
    wrote the objects, "" for the stand-ins of the sample scheme."""
    start = body.pos
    block, size = body.take("<ii")
    check(size == 26, f"entity data size {size} at {start}")
    entity_id, layer, kind, per_kind, r1, r2, r3, pen, fill, reserved = body.take("<qBBB3BII4s")
    check((r1, r2, r3) == (0, 0, 0) and reserved == b"\0\0\0\0", f"reserved bytes not zero at {start}")
    (count,) = body.take("<i")
    check(block == 30 + 8 * count, f"block length {block} for {count} vertices")
    vertices = [list(body.take("<ii")) for _ in range(count)]
    check(body.pos == start + 8 + block, "vertex tail does not end the block")
    (flag,) = body.take("<B")
    check(flag in (0, 1), f"caption flag {flag}")
    caption = read_entity(body, mode) if flag == 1 else None
    (link_count,) = body.take("<i")
    links = []
    if link_count > 0:
        link_block, link_size = body.take("<ii")
        check(link_block == 24 and link_size == 24, "link record sizes")
        for _ in range(link_count):
            target, target_layer, own, target_point, zero = body.take("<qiiii")
            check(zero == 0, "link reserved word not zero")
            links.append([target, target_layer, own, target_point])
    inline = []
    if kind in POLYLINE_KINDS:
        (objects,) = body.take("<i")
        check(0 <= objects <= 1000, f"count of objects on a polyline {objects}")
        inline = [read_entity(body, mode) for _ in range(objects)]
    entity = {"id": entity_id, "layer": layer, "kind": kind, "perKind": per_kind, "pen": pen, "fill": fill,
              "vertices": vertices, "caption": caption, "links": links, "inline": inline}
    if kind == OBJECT_KIND and mode in ("objects", "network"):
        entity["extras"] = read_object_record(body)
    if kind == IN_LINE_OBJECT_KIND:
        subtype, angle = read_object_record(body)
        check(body.take("<ii") == (6, 6), "placement record framing")
        segment, position = body.take("<hf")
        entity["extras"] = [subtype, angle, segment, position]
    if mode == "texts" and kind in TEXT_KINDS:
        entity.update(read_text(body, kind))
    return entity


def decode(data, mode):
    body = Body(data)
    block, size = body.take("<ii")
    check((block, size) == (120, 120), f"header framing {block}/{size}")
    header = body.data[body.pos:body.pos + 120]
    shape_id, hmax, hmin, vmax, vmin, ox, oy = body.take("<q4i2i")
    ppu_x, ppu_y, max_x, max_y, min_x, min_y, step_x, step_y = body.take("<2d6i")
    zoom = extended80(body.take("<10s")[0])
    grid_requested, pad, req_x, req_y, unused, scale_index, grid_shown, pad2 = body.take("<BBii4siB3s")
    check(pad == 0 and pad2 == b"\0\0\0", "scale record padding not zero")
    layer_count, vis8, vis9, vis10, vis11, vis5 = body.take("<i5B")
    check(header[113:120] == b"\0" * 7, "header bytes 113-119 not zero")
    body.pos += 7
    check(layer_count == 13, f"layer count {layer_count}")
    check(abs(ppu_x - zoom * 4.0) < 1e-12, "pixels per unit is zoom times 4 pixels per millimetre")
    layers = {}
    for number in STORED_LAYERS:
        block, size = body.take("<ii")
        check((block, size) == (8, 8), f"layer {number} framing")
        count, visible, z1, z2, z3 = body.take("<iB3B")
        check((z1, z2, z3) == (0, 0, 0), f"layer {number} reserved bytes")
        layers[str(number)] = {"visible": visible, "entities": [read_entity(body, mode) for _ in range(count)]}
    check(body.pos == len(data), f"{len(data) - body.pos} bytes after the last layer")
    return {"shapeId": shape_id, "extents": [hmax, hmin, vmax, vmin], "origin": [ox, oy], "zoom": zoom,
            "scaleIndex": scale_index, "stepX": step_x, "layers": layers}


def decode_written(writer, mode):
    """Runs the writer (with its mode argument, if any) and decodes what it wrote."""
    with tempfile.TemporaryDirectory() as work:
        body_path = os.path.join(work, "body.bin")
        json_path = os.path.join(work, "model.json")
        subprocess.run([writer, body_path, json_path] + mode, check=True)
        with open(body_path, "rb") as f:
            decoded = decode(f.read(), mode[0] if mode else "")
        with open(json_path) as f:
            expected = json.load(f)
    check(abs(decoded.pop("zoom") - expected.pop("zoom")) < 1e-15, "zoom")
    check(decoded == expected, f"decoded body differs from the model:\n{decoded}\n{expected}")
    return decoded


def all_entities(decoded):
    for layer in decoded["layers"].values():
        yield from layer["entities"]


def main():
    writer = sys.argv[1]

    decoded = decode_written(writer, [])
    entities = sum(1 for _ in all_entities(decoded))
    links = sum(len(e["links"]) for e in all_entities(decoded))
    check(entities == 6 and links == 2, f"{entities} entities and {links} links decoded")
    print(f"sample: decoded {entities} entities on {len(decoded['layers'])} stored layers, {links} links: match")

    decoded = decode_written(writer, ["polylines"])
    kinds = sorted(e["kind"] for e in all_entities(decoded))
    check(kinds == [0, 1, 2], f"polyline kinds {kinds}")
    line = next(e for e in all_entities(decoded) if e["kind"] == 0)
    placements = [o["extras"][2:] for o in line["inline"]]
    check(placements == [[0, 0.25], [1, 0.5], [0, 0.75]], f"placements {placements}")
    # Each object stands where its placement puts it on the polyline (0,0)-(40000,0)-(40000,30000).
    positions = [o["vertices"] for o in line["inline"]]
    check(positions == [[[10000, 0]], [[40000, 15000]], [[30000, 0]]], f"object positions {positions}")
    print(f"polylines: decoded kinds {kinds}, {len(placements)} objects on the polyline in order: match")

    decoded = decode_written(writer, ["texts"])
    free = decoded["layers"]["3"]["entities"][0]
    check(free["kind"] == 8 and free["text"][:5] == [4, 0, 0, -150, 20], f"free text {free['text']}")
    check(bytes.fromhex(free["text"][7][0]).decode("cp1251") == "Текст", "the free text's first line")
    object_caption = next(e["caption"] for e in all_entities(decoded) if e["kind"] == 3)
    check(object_caption["kind"] == 9 and object_caption["text"][0] == 8, "the object's caption")
    pipe = next(e for e in all_entities(decoded) if e["kind"] == 5)
    check(pipe["caption"]["kind"] == 10 and pipe["caption"]["placement"] == [1, 0.25], "the pipe's caption")
    print("texts: a free text, the caption of an object and the caption on a pipe: match")

    decoded = decode_written(writer, ["objects"])
    objects = decoded["layers"]["6"]["entities"]
    extras = [o["extras"] for o in objects]
    angle = struct.unpack("<f", struct.pack("<f", 1.25))[0]
    check(extras == [[0, angle], [4, 0.0]], f"object records {extras}")
    line = next(e for e in all_entities(decoded) if e["kind"] == 0)
    placements = [o["extras"] for o in line["inline"]]
    quarter_turn = struct.unpack("<f", struct.pack("<f", math.pi / 2))[0]
    stored = struct.unpack("<f", struct.pack("<f", 0.05))[0]
    check(placements == [[-8, 0.0, 0, 0.25], [-9, quarter_turn, 1, stored]], f"objects on the polyline {placements}")
    # The second object is stored at 0.05 of the segment (40000,0)-(40000,30000) and drawn at 0.1.
    positions = [o["vertices"] for o in line["inline"]]
    check(positions == [[[10000, 0]], [[40000, 3000]]], f"object positions {positions}")
    print(f"objects: decoded {len(objects)} object records and {len(placements)} objects on a polyline: match")

    decoded = decode_written(writer, ["network"])
    kinds = sorted(e["kind"] for e in all_entities(decoded))
    check(kinds == [3, 3, 3, 5, 5, 6, 7], f"network kinds {kinds}")
    objects = decoded["layers"]["6"]["entities"]
    pipes = decoded["layers"]["4"]["entities"]
    # Each section's end key points are attached to the first key point of an object of layer 6.
    for pipe in pipes:
        ends = sorted((link[2], link[1], link[3]) for link in pipe["links"])
        last = len(pipe["vertices"]) - 1
        check([(e[0], e[1], e[2]) for e in ends] == [(0, 6, 0), (last, 6, 0)], f"section end links {ends}")
        for own, _, _ in ends:
            target = next(l[0] for l in pipe["links"] if l[2] == own)
            check(pipe["vertices"][own] == objects[target]["vertices"][0], "a section end sits on its object")
    placements = [o["extras"][0:1] + o["extras"][2:] for o in pipes[0]["inline"]]
    check(placements == [[-8, 0, 0.5], [-10, 1, 0.25], [-11, 2, 0.75]], f"line type objects {placements}")
    constructions = decoded["layers"]["7"]["entities"]
    check([c["perKind"] for c in constructions] == [0, 1], "the chamber keeps its symbol index")
    print(f"network: {len(objects)} objects, {len(pipes)} sections bound at both ends, "
          f"{len(placements)} line-type objects, a building and a chamber: match")


if __name__ == "__main__":
    main()
