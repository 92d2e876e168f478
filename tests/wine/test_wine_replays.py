#!/usr/bin/env python3
# test_wine_replays.py -- replays cross between the two builds: the Linux build's recordings (the fuzz
# seeds, good and broken, and attempts played to their end) are checked by the Windows build under Wine with the
# very lines the Linux build prints, and attempts the Windows build records are checked by Linux.
import glob
import os
import subprocess
import sys
import tempfile

BIN = os.environ["QM_BIN_DIR"]
FOLDER = os.environ["ZK_WINDOWS_FOLDER"]
TESTS = os.path.join(os.environ["ZK_WINDOWS_BUILD"], "tests")
SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
failures = 0


def check(ok, what):
    global failures
    print(("ok   " if ok else "FAIL ") + what)
    sys.stdout.flush()
    failures += 0 if ok else 1


def run(argv, cwd):
    # Neither build needs a display or a sound device to check a replay.
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    r = subprocess.run(argv, cwd=cwd, env=env, capture_output=True, text=True, timeout=240)
    return r.returncode, r.stdout


def linux_verify(path):
    return run([os.path.join(BIN, "quillmoor"), "--verify", path], BIN)


def windows_verify(path):
    return run(["wine", os.path.join(FOLDER, "quillmoor.exe"), "--verify", path], FOLDER)


def main():
    work = tempfile.mkdtemp(prefix="qm-wine-replays-")
    recorded = sorted(glob.glob(os.path.join(SOURCE, "tests", "fuzz", "replay_seeds", "*.qmreplay")))
    # Longer attempts, played to their end panels; each build replays the other's to the same line.
    for level, seed in ((2, 11), (6, 3)):
        out = os.path.join(work, "linux-level%d.qmreplay" % level)
        rc, _ = run([os.path.join(BIN, "bench", "make_long_replay"), str(level), str(seed), "6000", out], BIN)
        check(rc == 0, "the Linux build records level %d (%s)" % (level, rc))
        recorded.append(out)
    for path in recorded:
        name = os.path.basename(path)
        linux = linux_verify(path)
        windows = windows_verify(path)
        check(windows == linux, "%s: the Windows build says what the Linux build says (%r, %r)" % (name, windows, linux))
        if name.startswith("linux-"):
            check(windows[0] == 0 and windows[1].startswith("replay ok: 6000 frames, level"),
                  "%s checks ok" % name)

    for level, seed in ((1, 7), (4, 2)):
        out = os.path.join(work, "windows-level%d.qmreplay" % level)
        rc, _ = run(["wine", os.path.join(TESTS, "wine_make_long_replay.exe"), str(level), str(seed), "4000", out], BIN)
        check(rc == 0 and os.path.exists(out), "the Windows build records level %d (%s)" % (level, rc))
        linux = linux_verify(out)
        windows = windows_verify(out)
        check(linux[0] == 0 and linux[1].startswith("replay ok: 4000 frames, level %d, " % level),
              "the Linux build checks the Windows build's level %d (%r)" % (level, linux))
        check(windows == linux, "both builds say the same of it (%r)" % (windows,))
    subprocess.run(["rm", "-rf", work])
    return failures


if __name__ == "__main__":
    sys.exit(1 if main() else 0)
