#!/usr/bin/env python3
"""Compares what the screen shows where a window stands with the window's own
image, both as xwd dumps (depth 24, ZPixmap, 24 or 32 bits per pixel).

    compare_xwd.py <root.xwd> <window.xwd> <left> <top>

Prints the share of the window's pixels that differ on the screen and exits
1 when it is above 2 %.
"""
import struct
import sys


def read_xwd(path):
    with open(path, "rb") as f:
        data = f.read()
    header = struct.unpack(">25I", data[:100])
    header_size, _version, pixmap_format, depth, width, height = header[:6]
    bits_per_pixel, bytes_per_line = header[11], header[12]
    byte_order, ncolors = header[7], header[19]
    if pixmap_format != 2 or depth != 24 or bits_per_pixel not in (24, 32):
        raise SystemExit(f"{path}: not a depth 24 ZPixmap dump (format {pixmap_format}, depth {depth}, "
                         f"{bits_per_pixel} bits per pixel)")
    offset = header_size + ncolors * 12
    step = bits_per_pixel // 8
    order = "little" if byte_order == 0 else "big"
    rows = []
    for y in range(height):
        start = offset + y * bytes_per_line
        rows.append([int.from_bytes(data[start + x * step:start + x * step + step], order) & 0xFFFFFF
                     for x in range(width)])
    return width, height, rows


def main():
    root_path, window_path, left, top = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    _rw, _rh, root = read_xwd(root_path)
    width, height, own = read_xwd(window_path)
    differing = sum(1 for y in range(height) for x in range(width)
                    if root[top + y][left + x] != own[y][x])
    blank = all(pixel == own[0][0] for row in own for pixel in row)
    share = differing / (width * height)
    print(f"{width}x{height}+{left}+{top}: {differing} of {width * height} pixels differ ({share:.1%})")
    if blank:
        print("the window's own image is one colour: nothing was painted to compare")
        return 1
    return 1 if share > 0.02 else 0


if __name__ == "__main__":
    sys.exit(main())
