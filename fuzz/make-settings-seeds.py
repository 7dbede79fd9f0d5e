#!/usr/bin/env python3
"""Writes the seed corpus of settings_fuzzer: settings files in saverhost's framing around
flattened messages (see src/saverhost/SettingsFile.h and src/host/app/Message.cpp).

The message format has no hash table or field index, so the classic traps of flattened formats
are seeded in the shape they take here: counts of zero and far too many, a field read where the
count says one more should be, sizes whose sum with the offset wraps 32 bits, an item length past
the end, and a declared payload far larger than the file. Usage: make-settings-seeds.py [DIR]"""
import os
import struct
import sys
import zlib


def u32(value):
    return struct.pack("<I", value & 0xFFFFFFFF)


def code(text):
    return struct.unpack(">I", text.encode())[0]


LONG, CSTR, MSGG, RECT, ANYT = (code(c) for c in ("LONG", "CSTR", "MSGG", "RECT", "ANYT"))
MAGIC, VERSION = 0x47534D4B, 1


def field(type_code, name, items, name_length=None, item_count=None):
    raw = name.encode()
    out = u32(type_code) + u32(len(raw) if name_length is None else name_length) + raw
    out += u32(len(items) if item_count is None else item_count)
    for item in items:
        out += u32(len(item)) + item
    return out


def message(fields, what=0, count=None, magic=MAGIC, version=VERSION):
    body = b"".join(fields)
    return u32(magic) + u32(version) + u32(what) + u32(len(fields) if count is None else count) + body


def framed(payload, length=None, version=1, crc=None):
    return (b"SVRHOST\x1a" + u32(version) + u32(len(payload) if length is None else length)
            + u32(zlib.crc32(payload) if crc is None else crc) + payload)


speed = field(LONG, "speed", [u32(2)])
good = message([speed])
nested = message([speed, field(CSTR, "title", [b"Kiv Tunnel\0"])], what=code("mSpd"))


def deep(levels):
    inner = message([speed])
    for _ in range(levels):
        inner = message([field(MSGG, "m", [inner])])
    return inner


seeds = {
    # What a saver writes, and a larger message of every shape the reader knows.
    "stored-speed": framed(good),
    "speed-twice": framed(message([field(LONG, "speed", [u32(3), u32(6)])])),
    "mixed-fields": framed(message([speed, field(CSTR, "name", [b"a\0", b"bc\0"]),
                                    field(RECT, "frame", [bytes(16)]), field(MSGG, "inner", [nested])])),
    "empty-message": framed(message([])),
    "empty-payload": framed(b""),
    # Short reads: the file ends inside the field table, inside a name, inside an item.
    "short-field-table": framed(good[:22]),
    "short-name": framed(good[:26]),
    "short-item": framed(good[:-2]),
    "short-header": framed(good)[:15],
    # Counts: zero items, and counts far beyond what the bytes can hold.
    "zero-items": framed(message([field(LONG, "speed", [], item_count=0)])),
    "huge-field-count": framed(message([speed], count=0xFFFFFFFF)),
    "huge-item-count": framed(message([field(LONG, "speed", [u32(2)], item_count=0x40000000)])),
    # The count says one field more than there is: the reader looks for field[count].
    "field-at-count": framed(message([speed], count=2)),
    "duplicate-field": framed(message([speed, speed])),
    # Sizes whose sum with the offset wraps 32 bits, and an item length just past the end.
    "name-length-wraps": framed(message([field(LONG, "speed", [u32(2)], name_length=0xFFFFFFFC)])),
    "item-size-wraps": framed(message([speed[:-8] + u32(0xFFFFFFF8) + u32(2)])),
    "item-past-end": framed(message([speed[:-8] + u32(5) + u32(2)])),
    "zero-name": framed(message([field(LONG, "", [u32(2)])])),
    # Declared sizes far beyond the file: in the framing and in a nested message.
    "declared-huge": framed(good, length=0x7FFFFFF0),
    "declared-max": framed(good, length=0xFFFFFFFF),
    "declared-at-limit": framed(good, length=16 << 20),
    "nested-declared-huge": framed(message([field(MSGG, "m", [nested[:-4] + u32(0xFFFFFF00)])])),
    # Unknown magics, versions and types, values of the wrong size, a string without its NUL.
    "foreign-magic": framed(message([speed], magic=0x4D534731)),
    "message-version-2": framed(message([speed], version=2)),
    "framing-version-2": framed(good, version=2),
    "bad-checksum": framed(good, crc=0xDEADBEEF),
    "any-type-field": framed(message([field(ANYT, "speed", [u32(2)])])),
    "int32-of-3-bytes": framed(message([field(LONG, "speed", [b"\x02\x00\x00"])])),
    "string-without-nul": framed(message([field(CSTR, "s", [b"abc"])])),
    "stray-bytes": framed(good + b"\0\0\0\0"),
    # A speed of the wrong type, as another program or a slip of --set leaves it: read whole
    # by the host; the add-on finds no int32 speed.
    "string-speed": framed(message([field(CSTR, "speed", [b"fast\0"])])),
    "speed-and-string-speed": framed(message([speed, field(CSTR, "speed", [b"5\0"])])),
    # The longest payload the writer still writes: one byte past it is refused on save.
    "payload-one-past-limit": framed(good, length=(16 << 20) + 1),
    # Nesting at and beyond the reader's depth bound.
    "nested-32": framed(deep(32)),
    "nested-40": framed(deep(40)),
}

folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus", "settings")
os.makedirs(folder, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)
