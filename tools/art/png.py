"""Writes 8-bit RGB / RGBA PNG files with zlib at a fixed level: the same pixels give the same
bytes with the same zlib (Debian 12's, on the development machine and CI)."""
import struct
import zlib


def _chunk(kind, data):
    c = struct.pack(">I", len(data)) + kind + data
    return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def write_png(path, width, height, rows, channels=3):
    """`rows`: a list of bytearrays, `width * channels` bytes each, top row first."""
    raw = bytearray()
    for r in rows:
        raw.append(0)
        raw.extend(r)
    color_type = 6 if channels == 4 else 2
    data = b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, color_type, 0, 0, 0))
    data += _chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + _chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)
