#!/usr/bin/env python3
# test_replay_node.py NODE QUILLMOOR-NODE.JS -- replays the desktop build records (levels 6 and 2
# played to their end without input, headless by bench/make_long_replay) check in the web build's
# program with the very line the desktop prints; one with a damaged last record is refused by both alike.
import os
import subprocess
import sys
import tempfile

node, web = sys.argv[1], sys.argv[2]
bin_dir = os.path.abspath(os.environ.get("QM_BIN_DIR", "build"))
failures = 0


def verify(cmd, path):
    out = subprocess.run(cmd + ["--verify", path], capture_output=True, text=True, cwd=bin_dir)
    lines = [l for l in out.stdout.splitlines() if l.startswith("replay ")]
    return out.returncode, lines


with tempfile.TemporaryDirectory() as work:
    for level, seed, frames in ((6, 5, 12000), (2, 3, 9500)):
        path = os.path.join(work, "level%d.qmreplay" % level)
        subprocess.run([os.path.join(bin_dir, "bench", "make_long_replay"), str(level), str(seed), str(frames), path],
                       check=True, capture_output=True, cwd=bin_dir)
        cases = [("as recorded", path)]
        # One byte of the last record changed.
        data = bytearray(open(path, "rb").read())
        data[-3] ^= 0x40
        bent = path + ".bent"
        open(bent, "wb").write(bytes(data))
        cases.append(("one byte changed", bent))
        for what, p in cases:
            desktop = verify([os.path.join(bin_dir, "quillmoor")], p)
            page = verify([node, "--no-experimental-fetch", web], p)
            ok = desktop == page and desktop[1]
            failures += not ok
            print("%s level %d %s: desktop %s, web %s" % ("ok  " if ok else "FAIL", level, what, desktop, page))
sys.exit(1 if failures else 0)
