#!/usr/bin/env python3
"""Checks the Windows icon against the icon's renders: one image for each size, 256 px stored as
the render's own PNG, the smaller ones as 32-bit bitmaps of their size whose colours and alpha are
the render's.

    CheckWindowsIcon.py kz3editor.ico RENDER_DIR SIZE...

RENDER_DIR holds <size>x<size>/apps/kz3editor.png. The renders are read with ImageMagick's
`convert` (an independent decoder) as raw RGBA.
"""
import struct
import subprocess
import sys


def fail(message):
    sys.exit(f"CheckWindowsIcon: {message}")


def rgba(png):
    return subprocess.run(["convert", png, "-depth", "8", "rgba:-"], check=True,
                          capture_output=True).stdout


def main():
    ico_path, render_dir, sizes = sys.argv[1], sys.argv[2], [int(s) for s in sys.argv[3:]]
    with open(ico_path, "rb") as f:
        ico = f.read()
    reserved, kind, count = struct.unpack_from("<HHH", ico)
    if (reserved, kind) != (0, 1):
        fail("not an icon file")
    found = {}
    for i in range(count):
        w, h, _, _, planes, bits, length, offset = struct.unpack_from("<BBBBHHII", ico, 6 + 16 * i)
        size = w or 256
        if (w, h) != (size % 256, size % 256) or (planes, bits) != (1, 32):
            fail(f"entry {i}: {w}x{h}, {planes} planes, {bits} bits")
        found[size] = ico[offset:offset + length]
    if sorted(found) != sorted(sizes):
        fail(f"sizes {sorted(found)}, not {sorted(sizes)}")
    for size, data in found.items():
        png = f"{render_dir}/{size}x{size}/apps/kz3editor.png"
        if size == 256:
            with open(png, "rb") as f:
                if data != f.read():
                    fail("the 256 px image is not the render's PNG")
            continue
        header = struct.unpack_from("<IiiHHI", data)
        if header != (40, size, 2 * size, 1, 32, 0):
            fail(f"{size} px: bitmap header {header}")
        pixels = data[40:40 + 4 * size * size]
        # Bottom-up rows of B, G, R, A.
        rows = [pixels[4 * size * y:4 * size * (y + 1)] for y in range(size)][::-1]
        shown = b"".join(bytes((r[x + 2], r[x + 1], r[x], r[x + 3])) for r in rows
                         for x in range(0, 4 * size, 4))
        if shown != rgba(png):
            fail(f"{size} px: the bitmap is not the render")
    print(f"CheckWindowsIcon: {len(found)} images, {sorted(found)} px, each the render")


if __name__ == "__main__":
    main()
