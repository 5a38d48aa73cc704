#!/usr/bin/env python3
"""Packs the icon's renders (cmake/Icons.cmake: one PNG a size, drawn for it) at build time.

    MakeIcon.py ico OUTPUT.ico PNG...     the Windows icon: every render, the 256-pixel one as PNG
    MakeIcon.py header OUTPUT.h PNG...    the Qt window's icon: each render's pixels as C arrays

Each PNG must be square, 8-bit RGBA and not interlaced, as rsvg-convert writes them. The reader
is the few lines these need: the build has Python but no imaging module for it, and the header's
pixels are decoded here so that the program decodes nothing at start-up.
"""
import struct
import sys
import zlib


def read_png(path):
    """Returns (size, rows), each row a bytes of R, G, B, A (not premultiplied)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at : at + 8])
        body = data[at + 8 : at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    if header is None:
        sys.exit(f"{path}: no IHDR")
    width, height, depth, colour, _, _, interlace = header
    if width != height or depth != 8 or colour != 6 or interlace != 0:
        sys.exit(f"{path}: not a square 8-bit RGBA PNG without interlacing")
    raw = zlib.decompress(idat)
    stride = 4 * width
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - 4] if x >= 4 else 0
            up = previous[x]
            corner = previous[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[x] = (line[x] + pred) & 0xFF
            elif kind != 0:
                sys.exit(f"{path}: bad filter {kind} in row {y}")
        rows.append(bytes(line))
        previous = line
    return width, rows, data


def pixels(row):
    return [tuple(row[i : i + 4]) for i in range(0, len(row), 4)]


def bitmap(size, rows):
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    image = [pixels(row) for row in rows]
    body = b"".join(bytes((b, g, r, a)) for row in reversed(image) for (r, g, b, a) in row)
    # The AND mask is still read by old renderers; the alpha channel is what counts.
    stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(image):
        bits = bytearray(stride)
        for x, p in enumerate(row):
            if p[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + body + bytes(mask)


def write_ico(output, images):
    # Windows reads a 256-pixel image stored as PNG (and writes them so itself); the smaller ones
    # are bitmaps, which every version reads.
    entries = [(size, png if size >= 256 else bitmap(size, rows)) for size, rows, png in images]
    offset = 6 + 16 * len(entries)
    out = struct.pack("<HHH", 0, 1, len(entries))
    for size, data in entries:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(output, "wb") as f:
        f.write(out + b"".join(data for _, data in entries))


def write_header(output, images):
    # QImage::Format_ARGB32_Premultiplied words, the format a pixmap is kept in, so that making
    # the icon only copies them.
    out = ["// Written by tools/icon/MakeIcon.py from the icon's renders; not edited by hand.",
           "#pragma once", ""]
    for size, rows, _ in images:
        words = []
        for row in rows:
            for r, g, b, a in pixels(row):
                r, g, b = ((c * a + 127) // 255 for c in (r, g, b))
                words.append(f"0x{a:02x}{r:02x}{g:02x}{b:02x}u")
        out.append(f"static const unsigned int kz3editor_icon_{size}[] = {{")
        out += ["    " + ",".join(words[i : i + 8]) + "," for i in range(0, len(words), 8)]
        out += ["};", ""]
    out.append("static const struct {")
    out.append("    int Size;")
    out.append("    const unsigned int* Pixels;")
    out.append("} kz3editor_icons[] = {")
    out += [f"    {{{size}, kz3editor_icon_{size}}}," for size, _, _ in images]
    out += ["};", ""]
    with open(output, "w", encoding="ascii") as f:
        f.write("\n".join(out))


def main():
    if len(sys.argv) < 4 or sys.argv[1] not in ("ico", "header"):
        sys.exit("usage: MakeIcon.py ico|header OUTPUT PNG...")
    images = [read_png(path) for path in sys.argv[3:]]
    images.sort(key=lambda image: image[0])
    if sys.argv[1] == "ico":
        write_ico(sys.argv[2], images)
    else:
        write_header(sys.argv[2], images)


if __name__ == "__main__":
    main()
