#!/usr/bin/python3
"""score2midi.py -- turns our plain-text scores into Standard MIDI Files for fluidsynth.

A score is a header (tempo, meter) and tracks of tokens:

    tempo 168
    meter 3/4
    // a comment runs from // to the end of the line
    track melody program=violin channel=0 volume=100 pan=64 reverb=40 gate=0.9
      !mf c5/8 d5 e5/4. f5/8 | [c4 e4 g4]/2 r/4 | {g4/8 a4 b4 c5}x2 |

Notes are a letter, an optional # or b, and an octave (c4 is middle C). A duration
/1 /2 /4 /8 /16 /32 may follow, dotted with '.', a triplet with 't', summed with '+'
(/2+8); it stays in force until the next one. r is a rest, [..] a chord, {..}xN a
repeat, | checks that the bar is full. !pp .. !ff or !v<0-127> set the loudness; a
trailing ' plays a note short, a trailing > accents it. x<0-127> sets the expression
controller now, x<a>:<b>/<dur> ramps it over a duration without taking time, and
T<bpm> changes the tempo. On channel 9 the drum names below stand for notes;
n<0-127> is a MIDI note number anywhere.
Track options: program (a name below or a number), channel, volume, pan, reverb, chorus,
gate (share of each note that sounds), transpose, accent (added on each downbeat) and
humanize (largest random change of loudness per note).
"""
import random
import re
import struct
import sys

PPQ = 480
WHOLE = PPQ * 4

PROGRAMS = {
    "piano": 0, "celesta": 8, "glockenspiel": 9, "musicbox": 10, "vibraphone": 11,
    "marimba": 12, "xylophone": 13, "bells": 14, "violin": 40, "viola": 41, "cello": 42,
    "contrabass": 43, "tremolo": 44, "pizzicato": 45, "harp": 46, "timpani": 47,
    "strings": 48, "slowstrings": 49, "choir": 52, "voice": 53, "orchhit": 55,
    "trumpet": 56, "trombone": 57, "tuba": 58, "horn": 60, "brass": 61, "oboe": 68,
    "englishhorn": 69, "bassoon": 70, "clarinet": 71, "piccolo": 72, "flute": 73,
    "recorder": 74, "panflute": 75, "taiko": 116, "melodictom": 117,
}

DRUMS = {
    "kick": 36, "rim": 37, "snare": 38, "clap": 39, "esnare": 40, "toml": 41, "hat": 42,
    "tomm": 45, "phat": 44, "ohat": 46, "tomh": 48, "crash": 49, "ride": 51, "tamb": 54,
    "splash": 55, "cowbell": 56, "bongoh": 60, "bongol": 61, "congamute": 62, "congah": 63,
    "congal": 64, "timbaleh": 65, "timbalel": 66, "agogoh": 67, "agogol": 68, "cabasa": 69,
    "maracas": 70, "claves": 75, "woodh": 76, "woodl": 77, "cuicah": 78, "cuical": 79,
    "trianglemute": 80, "triangle": 81, "shaker": 82,
}

DYNAMICS = {"ppp": 30, "pp": 42, "p": 56, "mp": 70, "mf": 84, "f": 98, "ff": 112, "fff": 124}
PITCH = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}
NOTE_RE = re.compile(r"^([a-g])(#|b)?(-?\d)$")
DUR_RE = re.compile(r"^(1|2|4|8|16|32)(\.?)(t?)$")


class ScoreError(Exception):
    pass


def parse_duration(text):
    ticks = 0
    for part in text.split("+"):
        m = DUR_RE.match(part)
        if not m:
            raise ScoreError("bad duration /%s" % text)
        t = WHOLE // int(m.group(1))
        if m.group(2):
            t += t // 2
        if m.group(3):
            t = t * 2 // 3
        ticks += t
    return ticks


def tokenize(line):
    return re.findall(r"\[[^\]]*\](?:/[0-9.t+]+)?['>]*|\{|\}x\d+|[^\s{}\[]+", line)


class Track:
    def __init__(self, name, opts):
        self.name = name
        self.channel = int(opts.get("channel", 0))
        prog = opts.get("program", "piano")
        if prog not in PROGRAMS and not prog.isdigit():
            raise ScoreError("track %s: unknown program %r" % (name, prog))
        self.program = PROGRAMS[prog] if prog in PROGRAMS else int(prog)
        self.volume = int(opts.get("volume", 100))
        self.pan = int(opts.get("pan", 64))
        self.reverb = int(opts.get("reverb", 40))
        self.chorus = int(opts.get("chorus", 0))
        self.gate = float(opts.get("gate", 0.92))
        self.transpose = int(opts.get("transpose", 0))
        self.accent = int(opts.get("accent", 6))
        self.humanize = int(opts.get("humanize", 4))
        self.tokens = []


def parse_score(text):
    header = {"tempo": 120.0, "meter": (4, 4)}
    tracks = []
    for lineno, raw in enumerate(text.splitlines(), 1):
        line = raw.split("//")[0].strip()
        if not line:
            continue
        words = line.split()
        if words[0] == "tempo" and not tracks:
            header["tempo"] = float(words[1])
        elif words[0] == "meter" and not tracks:
            n, d = words[1].split("/")
            header["meter"] = (int(n), int(d))
        elif words[0] == "track":
            opts = dict(w.split("=", 1) for w in words[2:])
            tracks.append(Track(words[1], opts))
        elif tracks:
            tracks[-1].tokens.extend(tokenize(line))
        else:
            raise ScoreError("line %d: notes before the first track" % lineno)
    return header, tracks


def expand(tokens):
    """Unrolls {..}xN repeats."""
    stack = [[]]
    for tok in tokens:
        if tok == "{":
            stack.append([])
        elif tok.startswith("}x"):
            if len(stack) < 2:
                raise ScoreError("unmatched }")
            body = stack.pop()
            stack[-1].extend(body * int(tok[2:]))
        else:
            stack[-1].append(tok)
    if len(stack) != 1:
        raise ScoreError("unclosed {")
    return stack[0]


def pitch_of(name, track):
    if track.channel == 9 and name in DRUMS:
        return DRUMS[name]
    if name.startswith("n") and name[1:].isdigit():
        return int(name[1:])
    m = NOTE_RE.match(name)
    if not m:
        raise ScoreError("track %s: bad note %r" % (track.name, name))
    p = PITCH[m.group(1)] + {"#": 1, "b": -1, None: 0}[m.group(2)]
    n = (int(m.group(3)) + 1) * 12 + p + track.transpose
    if not 0 <= n <= 127:
        raise ScoreError("track %s: note %r out of range" % (track.name, name))
    return n


def render_track(track, bar_ticks, tempo_events):
    """Returns (events, end_tick); events are (tick, order, bytes)."""
    ev = []
    ch = track.channel
    for cc, val in ((7, track.volume), (10, track.pan), (91, track.reverb), (93, track.chorus), (11, 127)):
        ev.append((0, 0, bytes([0xB0 | ch, cc, val])))
    if ch != 9:
        ev.append((0, 1, bytes([0xC0 | ch, track.program])))
    tick, dur, vel = 0, PPQ, DYNAMICS["mf"]
    # Players lean on the downbeat and never strike two notes quite alike; seeded by the
    # track's name, so every build writes the same file.
    rng = random.Random(track.name)
    bar_start = 0
    bar_no = 1
    for tok in expand(track.tokens):
        if tok == "|":
            if tick - bar_start != bar_ticks:
                raise ScoreError("track %s: bar %d holds %d ticks, expected %d"
                                 % (track.name, bar_no, tick - bar_start, bar_ticks))
            bar_start = tick
            bar_no += 1
            continue
        if tok.startswith("!"):
            vel = int(tok[2:]) if tok.startswith("!v") else DYNAMICS[tok[1:]]
            continue
        if tok.startswith("T") and tok[1:].replace(".", "").isdigit():
            tempo_events.append((tick, float(tok[1:])))
            continue
        m = re.match(r"^x(\d+):(\d+)/(.+)$", tok)
        if m:
            a, b, span = int(m.group(1)), int(m.group(2)), parse_duration(m.group(3))
            steps = max(1, span // 30)
            for k in range(steps + 1):
                v = round(a + (b - a) * k / steps)
                ev.append((tick + span * k // steps, 0, bytes([0xB0 | ch, 11, v])))
            continue
        m = re.match(r"^x(\d+)$", tok)
        if m:
            ev.append((tick, 0, bytes([0xB0 | ch, 11, int(m.group(1))])))
            continue
        short = accent = False
        while tok and tok[-1] in "'>":
            short |= tok[-1] == "'"
            accent |= tok[-1] == ">"
            tok = tok[:-1]
        if tok.startswith("["):
            body, _, d = tok[1:].partition("]")
            names = body.split()
            if d:
                dur = parse_duration(d[1:])
        else:
            name, _, d = tok.partition("/")
            names = [name]
            if d:
                dur = parse_duration(d)
        if names == ["r"]:
            tick += dur
            continue
        length = max(1, int(dur * (0.45 if short else track.gate)))
        v = vel + (16 if accent else 0) + (track.accent if tick == bar_start else 0)
        v = max(1, min(127, v + rng.randint(-track.humanize, track.humanize)))
        for name in names:
            n = pitch_of(name, track)
            ev.append((tick, 2, bytes([0x90 | ch, n, v])))
            ev.append((tick + length, 1, bytes([0x80 | ch, n, 0])))
        tick += dur
    return ev, tick


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def chunk(events, end):
    events.sort(key=lambda e: (e[0], e[1]))
    data, last = bytearray(), 0
    for tick, _, msg in events:
        data += vlq(tick - last) + msg
        last = tick
    data += vlq(max(0, end - last)) + b"\xFF\x2F\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def compile_score(text):
    header, tracks = parse_score(text)
    num, den = header["meter"]
    bar_ticks = WHOLE * num // den
    tempo_events = [(0, header["tempo"])]
    rendered, end = [], 0
    for t in tracks:
        ev, stop = render_track(t, bar_ticks, tempo_events)
        rendered.append(ev)
        end = max(end, stop)
    conductor = [(0, 0, bytes([0xFF, 0x58, 4, num, den.bit_length() - 1, 24, 8]))]
    for tick, bpm in tempo_events:
        conductor.append((tick, 1, b"\xFF\x51\x03" + struct.pack(">I", round(60e6 / bpm))[1:]))
    out = b"MThd" + struct.pack(">IHHH", 6, 1, len(rendered) + 1, PPQ)
    out += chunk(conductor, end)
    for ev in rendered:
        out += chunk(ev, end)
    return out


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: score2midi.py SCORE.txt OUT.mid\n")
        return 2
    try:
        with open(argv[1], encoding="utf-8") as f:
            midi = compile_score(f.read())
    except (ScoreError, KeyError, ValueError) as e:
        sys.stderr.write("%s: %s\n" % (argv[1], e))
        return 1
    with open(argv[2], "wb") as f:
        f.write(midi)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
