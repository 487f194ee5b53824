#!/usr/bin/env python3
"""Independent decoder of the editor's toolbar layout file.

Runs the writer, decodes the file it leaves with `struct` from the published layout (two int32
words, eight 24-byte bar records, a size-prefixed 12-byte settings record) and compares every
field with the bars' places that the writer read from the widgets. Then checks that a window
reading the file put the bars back where they were."""
import json
import os
import struct
import subprocess
import sys
import tempfile


def decode(data):
    count, size = struct.unpack_from('<ii', data, 0)
    assert (count, size) == (8, 24), (count, size)
    bars = []
    for i in range(count):
        tag, top, left, width, height, floating, visible, z1, z2 = struct.unpack_from('<iiiiiBBBB', data, 8 + 24 * i)
        assert (z1, z2) == (0, 0)
        assert floating in (0, 1) and visible in (0, 1)
        bars.append(dict(tag=tag, top=top, left=left, width=width, height=height,
                         floating=bool(floating), visible=bool(visible)))
    at = 8 + count * size
    block, dsize = struct.unpack_from('<ii', data, at)
    assert (block, dsize) == (12, 12), (block, dsize)
    status, p1, p2, p3, colour, fixed, q1, q2, q3 = struct.unpack_from('<BBBBiBBBB', data, at + 8)
    assert (p1, p2, p3, q1, q2, q3) == (0,) * 6
    assert len(data) == at + 8 + 12, len(data)
    return bars, dict(status=bool(status), colour=colour, fixed=bool(fixed))


def main():
    writer = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        stg = os.path.join(tmp, 'Tevraed.stg')
        out = os.path.join(tmp, 'bars.json')
        subprocess.run([writer, stg, out], check=True)
        with open(stg, 'rb') as f:
            bars, settings = decode(f.read())
        with open(out) as f:
            seen = json.load(f)

    before = seen['before']
    # A docked bar's place within its side: relative to the top left of the bars on that side.
    origins = {}
    for b in before:
        if not b['floating']:
            ox, oy = origins.get(b['area'], (b['x'], b['y']))
            origins[b['area']] = (min(ox, b['x']), min(oy, b['y']))
    for decoded, widget in zip(bars, before):
        name = widget['name']
        if decoded['visible'] != widget['visible']:
            failures.append(f'{name}: visible {decoded["visible"]} != {widget["visible"]}')
        if decoded['floating'] != widget['floating']:
            failures.append(f'{name}: floating {decoded["floating"]} != {widget["floating"]}')
            continue
        if widget['floating']:
            expected = dict(tag=0, left=widget['left'], top=widget['top'], width=widget['right'],
                            height=widget['bottom'])
        else:
            ox, oy = origins[widget['area']]
            expected = dict(tag=widget['area'], left=widget['x'] - ox, top=widget['y'] - oy,
                            width=widget['width'], height=widget['height'])
        for key, value in expected.items():
            if decoded[key] != value:
                failures.append(f'{name}: {key} {decoded[key]} != {value}')
    if settings != dict(status=False, colour=0x00336699, fixed=True):
        failures.append(f'settings {settings}')

    # The moves the writer made must show in the file.
    names = [b['name'] for b in before]
    checks = {'tlbrData': 1, 'tlbrUndoRedo': 2}
    for name, tag in checks.items():
        if bars[names.index(name)]['tag'] != tag:
            failures.append(f'{name} not on side {tag}')
    if not bars[names.index('tlbrSettings')]['floating']:
        failures.append('tlbrSettings not floating')
    if bars[names.index('tlbrImage')]['visible'] or bars[names.index('tlbrTevra')]['visible']:
        failures.append('hidden bars recorded as shown')

    # Read back by a second window: sides, floating and visibility as they were.
    for old, new in zip(before, seen['after']):
        for key in ('floating', 'visible', 'area'):
            if old.get(key) != new.get(key):
                failures.append(f'after reading {old["name"]}: {key} {new.get(key)} != {old.get(key)}')
        if old['floating'] and (old['left'], old['top']) != (new['left'], new['top']):
            failures.append(f'after reading {old["name"]}: floating at {new["left"]},{new["top"]}')
    if (seen['colour'], seen['barsFixed'], seen['statusBarVisible']) != (0x00336699, True, False):
        failures.append(f'settings after reading: {seen["colour"]}, {seen["barsFixed"]}, {seen["statusBarVisible"]}')

    for failure in failures:
        print('FAIL', failure)
    print('checked', len(bars), 'bar records')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
