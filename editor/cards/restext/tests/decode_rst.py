#!/usr/bin/env python3
# An independent decoder of the result-text file (".rst"): 32-bit little-endian counts and
# lengths, expressions in code page 866. Prints one line per description:
#   object <index>: <expression> | <expression> ...
#   sections: ...   buildings: ...   construction <index>: ...
# and exits with 1 when the file is short or has bytes left over.
import struct
import sys

data = open(sys.argv[1], "rb").read()
position = 0


def integer():
    global position
    if len(data) - position < 4:
        sys.exit(1)
    (value,) = struct.unpack_from("<i", data, position)
    position += 4
    return value


def description():
    global position
    lines = []
    for _ in range(integer()):
        length = integer()
        if length < 0 or len(data) - position < length:
            sys.exit(1)
        lines.append(data[position:position + length].decode("cp866"))
        position += length
    return " | ".join(lines)


for _ in range(integer()):
    index = integer()
    print(f"object {index}: {description()}")
print(f"sections: {description()}")
print(f"buildings: {description()}")
for _ in range(integer()):
    index = integer()
    print(f"construction {index}: {description()}")
if position != len(data):
    sys.exit(1)
