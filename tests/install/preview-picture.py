#!/usr/bin/env python3
# Checks that a preview PNG is the add-on's icon centred on its light blue fill: every pixel
# outside the middle 32x32 square is the fill, and the icon draws something inside it.
# Usage: preview-picture.py PREVIEW.png
import struct
import sys
import zlib

FILL = (102, 203, 255)
ICON = 32


def pixels(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG file")
    chunks, at = {}, 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        chunks.setdefault(kind, []).append(data[at + 8:at + 8 + length])
        at += length + 12
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[b"IHDR"][0])
    if depth != 8 or colour not in (2, 6) or interlace:
        sys.exit(f"{path}: only 8-bit RGB or RGBA without interlacing is read here")
    size = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(chunks[b"IDAT"]))
    stride = width * size
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - size] if x >= size else 0
            up, corner = previous[x], previous[x - size] if x >= size else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[x * size:x * size + 3]) for x in range(width)])
        previous = line
    return width, height, rows


width, height, rows = pixels(sys.argv[1])
left, top = width // 2 - ICON // 2, height // 2 - ICON // 2
inside = lambda x, y: left <= x < left + ICON and top <= y < top + ICON
stray = [(x, y) for y in range(height) for x in range(width) if not inside(x, y) and rows[y][x] != FILL]
drawn = sum(rows[y][x] != FILL for y in range(height) for x in range(width) if inside(x, y))
if stray:
    sys.exit(f"{sys.argv[1]}: {len(stray)} pixels outside the centred icon are not the fill, first {stray[0]}")
if drawn < ICON * ICON // 4:
    sys.exit(f"{sys.argv[1]}: only {drawn} pixels of the centred icon differ from the fill")
print(f"{sys.argv[1]}: the icon, {drawn} pixels, centred on the fill")
