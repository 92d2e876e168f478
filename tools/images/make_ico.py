#!/usr/bin/python3
# make_ico.py -- wraps one PNG into an ICO file with a single PNG-compressed entry: make_ico.py <in.png> <out.ico>
import os
import struct
import sys


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise ValueError("not a PNG file")
    return struct.unpack(">II", data[16:24])


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: make_ico.py <in.png> <out.ico>\n")
        return 2
    with open(argv[1], "rb") as f:
        png = f.read()
    try:
        w, h = png_size(png)
    except ValueError as e:
        sys.stderr.write("make_ico.py: %s: %s\n" % (argv[1], e))
        return 1
    if w > 256 or h > 256:
        sys.stderr.write("make_ico.py: %s is %dx%d; an icon entry holds at most 256x256\n" % (argv[1], w, h))
        return 1
    # ICONDIR, then one ICONDIRENTRY (a side of 256 is written as 0), then the PNG itself.
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(png), 6 + 16)
    tmp = argv[2] + ".tmp"
    with open(tmp, "wb") as f:
        f.write(header + entry + png)
    os.replace(tmp, argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
