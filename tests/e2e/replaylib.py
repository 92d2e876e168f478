# replaylib.py -- reads the input of a replay file (docs/replay-format.md) for the end-to-end runs: each
# attempt's start (level, generator state, mode, cursor) and every frame's cursor and left button.
import struct

LBUTTON = 0x01


class Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def left(self):
        return len(self.data) - self.at

    def u8(self):
        v = self.data[self.at]
        self.at += 1
        return v

    def fixed(self, n):
        v = int.from_bytes(self.data[self.at:self.at + n], "little")
        self.at += n
        return v

    def varint(self):
        v, shift = 0, 0
        while True:
            b = self.u8()
            v |= (b & 0x7F) << shift
            shift += 7
            if not b & 0x80:
                return v

    def svarint(self):
        v = self.varint()
        return (v >> 1) ^ -(v & 1)


class Attempt:
    def __init__(self):
        self.level = 0
        self.rand_state = 0
        self.mode_kind = 0
        self.challenge = -1
        self.cursor = (0, 0)
        self.frames = []  # (cursor x, cursor y, left button down), design pixels, frame 1 first


def read_start(r, fmt, a):
    a.level = r.u8()
    a.rand_state = r.fixed(4)
    for _ in range(7):
        r.svarint()          # the six ratings, the rating being earned
    r.varint()               # flags
    r.fixed(4)               # delta time
    r.svarint()              # countdown
    r.fixed(4)               # spawner frame counter
    for _ in range(4):
        r.svarint()          # animation cell, origin and target tile, game speed
    a.cursor = (r.svarint(), r.svarint())
    r.fixed(8)               # digest after Init
    if fmt >= 2:
        a.mode_kind = r.u8()
        a.challenge = r.svarint()


def read_frames(r, a):
    first, count = r.varint(), r.varint()
    assert first == len(a.frames) + 1
    x, y, down = a.frames[-1] if a.frames else (a.cursor[0], a.cursor[1], False)
    for n in range(first, first + count):
        flags = r.u8()
        if flags & 1:
            for _ in range(r.varint()):
                if r.u8() == LBUTTON:
                    down = not down
        if flags & 2:
            x += r.svarint()
            y += r.svarint()
        if flags & 4:
            r.varint()
        if flags & 16:
            r.varint()
        if flags & 8:
            r.fixed(8)
        a.frames.append((x, y, down))


def read(path):
    """The attempts of a replay file; raises on anything but a whole, known file."""
    with open(path, "rb") as f:
        data = f.read()
    r = Reader(data)
    assert data[:4] == b"QMRP", "not a replay"
    r.at = 4
    fmt = r.u8()
    version_length = r.u8()
    r.at += version_length
    attempts = []
    while r.left() > 0:
        kind = chr(r.u8())
        length = r.varint()
        body = Reader(data[r.at:r.at + length])
        r.at += length + 4
        if kind == "L":
            attempts.append(Attempt())
            read_start(body, fmt, attempts[-1])
        elif kind == "F":
            read_frames(body, attempts[-1])
    return attempts


def presses(attempt):
    """Each press of the left button: (frame pressed, (x, y) pressed, frame released, (x, y) released)."""
    out, held = [], None
    for n, (x, y, down) in enumerate(attempt.frames, start=1):
        if down and held is None:
            held = (n, (x, y))
        elif not down and held is not None:
            out.append((held[0], held[1], n, (x, y)))
            held = None
    return out
