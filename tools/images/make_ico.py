#!/usr/bin/python3
# make_ico.py -- wraps PNGs into an ICO file, one PNG-compressed entry each: make_ico.py <in.png>... <out.ico>
import os
import struct
import sys


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise ValueError("not a PNG file")
    return struct.unpack(">II", data[16:24])


def main(argv):
    if len(argv) < 3:
        sys.stderr.write("usage: make_ico.py <in.png>... <out.ico>\n")
        return 2
    images = []
    for name in argv[1:-1]:
        with open(name, "rb") as f:
            png = f.read()
        try:
            w, h = png_size(png)
        except ValueError as e:
            sys.stderr.write("make_ico.py: %s: %s\n" % (name, e))
            return 1
        if w > 256 or h > 256:
            sys.stderr.write("make_ico.py: %s is %dx%d; an icon entry holds at most 256x256\n" % (name, w, h))
            return 1
        images.append((w, h, png))
    # ICONDIR, then one ICONDIRENTRY per image (a side of 256 is written as 0), then the PNGs.
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    for w, h, png in images:
        entries += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(png), offset)
        offset += len(png)
    out = argv[-1]
    tmp = out + ".tmp"
    with open(tmp, "wb") as f:
        f.write(header + entries + b"".join(png for _, _, png in images))
    os.replace(tmp, out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
