#!/usr/bin/env python3
"""Writes the seed corpus of picture_fuzzer: small PNG and JPEG files of every kind the loader
meets, and the traps of both formats (sizes at and past the loader's limit, truncated and
corrupted data, CMYK, bad checksums). The GIF and WebP seeds beside them (gif-*, webp-*) were
written once with giflib and libwebp, as tests/saverhost/PictureFixtures.cpp writes them.
Usage: make-picture-seeds.py [DIR]"""
import os
import struct
import sys
import zlib


def chunk(kind, data, crc=None):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) if crc is None else crc)


def png(width, height, depth=8, colour=2, rows=None, interlace=0, extra=b"", idat=None, ihdr_crc=None):
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    if rows is None:
        row_bytes = (width * channels * depth + 7) // 8
        rows = b"".join(b"\0" + bytes((x * 37 + y * 11) & 0xFF for x in range(row_bytes)) for y in range(height))
    data = zlib.compress(rows) if idat is None else idat
    header = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header, ihdr_crc) + extra + chunk(b"IDAT", data)
            + chunk(b"IEND", b""))


# A baseline JPEG whose blocks are all flat grey: with the standard luminance tables a block is
# the DC code "00" (no change) and the end-of-block code "1010".
DC_BITS = bytes([0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0])
DC_VALUES = bytes(range(12))
AC_BITS = bytes([0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7D])
AC_VALUES = bytes([
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07,
    0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xA1, 0x08, 0x23, 0x42, 0xB1, 0xC1, 0x15, 0x52, 0xD1, 0xF0,
    0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0A, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x25, 0x26, 0x27, 0x28,
    0x29, 0x2A, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49,
    0x4A, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69,
    0x6A, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89,
    0x8A, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7,
    0xA8, 0xA9, 0xAA, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xC2, 0xC3, 0xC4, 0xC5,
    0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xE1, 0xE2,
    0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8,
    0xF9, 0xFA])


def segment(marker, data):
    return bytes([0xFF, marker]) + struct.pack(">H", len(data) + 2) + data


def jpeg(width, height, components=3, adobe=None, blocks=None, cut=0):
    out = b"\xFF\xD8" + segment(0xE0, b"JFIF\0\x01\x01\0\0\x01\0\x01\0\0")
    if adobe is not None:
        out += segment(0xEE, b"Adobe\0\x64\0\0\0\0" + bytes([adobe]))
    out += segment(0xDB, b"\0" + bytes([1] * 64))
    frame = struct.pack(">BHHB", 8, height, width, components)
    frame += b"".join(bytes([i + 1, 0x11, 0]) for i in range(components))
    out += segment(0xC0, frame)
    out += segment(0xC4, b"\x00" + DC_BITS + DC_VALUES) + segment(0xC4, b"\x10" + AC_BITS + AC_VALUES)
    out += segment(0xDA, bytes([components]) + b"".join(bytes([i + 1, 0]) for i in range(components)) + b"\0\x3F\0")
    if blocks is None:
        blocks = ((width + 7) // 8) * ((height + 7) // 8) * components
    bits = "001010" * blocks
    bits += "1" * (-len(bits) % 8)
    scan = bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))
    scan = scan.replace(b"\xFF", b"\xFF\x00")
    out += scan + b"\xFF\xD9"
    return out[:len(out) - cut] if cut else out


good_png = png(5, 3)
seeds = {
    "png-rgb-5x3": good_png,
    "png-rgba-4x4": png(4, 4, colour=6),
    "png-grey-3x2": png(3, 2, colour=0),
    "png-grey16-2x2": png(2, 2, depth=16, colour=0),
    "png-grey-alpha-2x2": png(2, 2, colour=4),
    "png-palette-4x2": png(4, 2, depth=2, colour=3, extra=chunk(b"PLTE", bytes(range(12)))
                           + chunk(b"tRNS", b"\x00\x80")),
    "png-palette-missing": png(4, 2, depth=2, colour=3),
    "png-rgb16-2x1": png(2, 1, depth=16),
    "png-interlaced-9x9": png(9, 9, interlace=1, rows=b"\0" * 272),
    "png-1x1": png(1, 1),
    "png-truncated": good_png[:len(good_png) // 2],
    "png-bad-ihdr-crc": png(5, 3, ihdr_crc=0),
    "png-zero-width": png(0, 3, rows=b""),
    "png-side-at-limit": png(16384, 1, rows=b"\0" * (16384 * 3 + 1)),
    "png-side-past-limit": png(16385, 1, rows=b""),
    "png-huge-declared": png(0x7FFFFFFF, 0x7FFFFFFF, rows=b""),
    "png-short-idat": png(64, 64, idat=zlib.compress(b"\0" * 10)),
    "png-bad-zlib": png(4, 4, idat=b"\x78\x9c\xff\xff\xff"),
    "png-signature-only": b"\x89PNG\r\n\x1a\n",
    "jpeg-grey-8x8": jpeg(8, 8, components=1),
    "jpeg-colour-16x8": jpeg(16, 8),
    "jpeg-colour-13x5": jpeg(13, 5),
    "jpeg-cmyk-8x8": jpeg(8, 8, components=4, adobe=0),
    "jpeg-ycck-8x8": jpeg(8, 8, components=4, adobe=2),
    "jpeg-two-components": jpeg(8, 8, components=2),
    "jpeg-truncated-scan": jpeg(32, 32, blocks=2),
    "jpeg-cut-header": jpeg(8, 8)[:40],
    "jpeg-zero-height": jpeg(8, 0, blocks=0),
    "jpeg-side-past-limit": jpeg(16385, 8, blocks=0),
    "jpeg-huge-declared": jpeg(65535, 65535, blocks=0),
    "jpeg-soi-only": b"\xFF\xD8\xFF",
    "neither": b"GIF89a\x01\x00\x01\x00",
    "empty": b"",
}

folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus", "picture")
os.makedirs(folder, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)
