#!/usr/bin/env python3
"""Writes a Windows icon (.ico) from the hand-drawn XPM, at build time, so that nothing binary is
checked in and the build needs no image converter.

    MakeIcon.py SOURCE.xpm OUTPUT.ico

Sizes 16, 32 and 48. The 32-pixel drawing stays as drawn; 48 is scaled to twice its size by
nearest neighbour and then averaged down (every source pixel covers the same area), as the Linux
icons are; 16 averages each 2x2 block.
"""
import re
import struct
import sys


def read_xpm(path):
    with open(path, encoding="ascii") as f:
        strings = re.findall(r'"((?:[^"\\]|\\.)*)"', f.read())
    width, height, count, cpp = (int(v) for v in strings[0].split()[:4])
    colours = {}
    for line in strings[1 : 1 + count]:
        key, rest = line[:cpp], line[cpp:].split()
        value = rest[rest.index("c") + 1]
        if value.lower() == "none":
            colours[key] = (0, 0, 0, 0)
        elif re.fullmatch(r"#[0-9A-Fa-f]{6}", value):
            colours[key] = (int(value[1:3], 16), int(value[3:5], 16), int(value[5:7], 16), 255)
        else:
            sys.exit(f"{path}: colour {value!r} is not #RRGGBB or None")
    rows = strings[1 + count : 1 + count + height]
    if len(rows) != height or any(len(r) != width * cpp for r in rows):
        sys.exit(f"{path}: the pixel rows do not match {width}x{height}")
    return [[colours[r[x * cpp : (x + 1) * cpp]] for x in range(width)] for r in rows]


def nearest(image, factor):
    return [[p for p in row for _ in range(factor)] for row in image for _ in range(factor)]


def average(image, factor):
    """Averages factor x factor blocks, weighting colour by coverage so edges do not darken."""
    out = []
    for y in range(0, len(image), factor):
        row = []
        for x in range(0, len(image[0]), factor):
            block = [image[y + j][x + i] for j in range(factor) for i in range(factor)]
            alpha = sum(p[3] for p in block)
            if alpha == 0:
                row.append((0, 0, 0, 0))
                continue
            rgb = [round(sum(p[c] * p[3] for p in block) / alpha) for c in range(3)]
            row.append((*rgb, round(alpha / len(block))))
        out.append(row)
    return out


def scaled(image, size):
    drawn = len(image)
    if size == drawn:
        return image
    if drawn % size == 0:
        return average(image, drawn // size)
    if (2 * size) % drawn == 0:
        return average(nearest(image, 2 * size // drawn), 2)
    sys.exit(f"no clean scale from {drawn} to {size} pixels")


def bitmap(image):
    size = len(image)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(
        bytes((b, g, r, a)) for row in reversed(image) for (r, g, b, a) in row
    )
    # The AND mask is still read by old renderers; the alpha channel is what counts.
    stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(image):
        bits = bytearray(stride)
        for x, p in enumerate(row):
            if p[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + pixels + bytes(mask)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: MakeIcon.py SOURCE.xpm OUTPUT.ico")
    image = read_xpm(sys.argv[1])
    sizes = [16, 32, 48]
    images = [bitmap(scaled(image, s)) for s in sizes]
    offset = 6 + 16 * len(images)
    out = struct.pack("<HHH", 0, 1, len(images))
    for size, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(sys.argv[2], "wb") as f:
        f.write(out + b"".join(images))


if __name__ == "__main__":
    main()
