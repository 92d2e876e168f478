#!/usr/bin/env python3
# test_faults.py -- the real game against a damaged game folder and a hostile machine: missing,
# truncated, garbage and oversized images, images that claim more than they hold, files that are
# pipes, folders or links, missing and garbage sounds, no audio device at all, a read-only progress file
# and a read-only Resources folder, a link or folder as the lock file, and no display at all. Each time
# the game must play on and end normally, or (without a display, or a lock it cannot take) refuse at once.
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

import e2elib as E
from e2elib import EXIT, QUIT, YES

OLD_SCORES = b"Level1:2\nLevel2:0\nLevel3:0\nLevel4:0\nLevel5:0\nLevel6:0\n"


def png_claiming(width, height):
    """A well-formed PNG header and a tiny image body that claims huge dimensions."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(b"\0" * 64)) + chunk(b"IEND", b"")


# File in Resources/ -> (what is done to it, where the game shows or plays it)
BROKEN = {
    "cloud2.png": "missing",
    "btnCreditsU.png": "truncated",
    "lvlStarBG.png": "garbage",
    "lvl1wave1.png": "huge",
    "pauseM.png": "claims",
    "btnExitU.png": "directory",
    "cursor.png": "fifo",
    "crystal.ico": "fifo",
    "Scores.txt": "fifo",
    "24 - Arrow Swoosh.ogg": "missing",
    "47 - FOREST, FANTASY MYSTICAL FOREST AMBIENCE.ogg": "garbage",
    "18 - Symphony No 1 in C Major, III Presto.ogg": "fifo",
}
# Left where the save's temporary file once had a fixed name: a link to a file outside the game.
OUTSIDE = b"a file of the player's, outside the game\n"


def break_files(g):
    rng = random.Random(5)
    res = os.path.join(g.work, "Resources")
    for name, how in BROKEN.items():
        path = os.path.join(res, name)
        if how == "missing":
            os.remove(path)
        elif how == "truncated":
            with open(path, "rb") as f:
                data = f.read()
            with open(path, "wb") as f:
                f.write(data[:len(data) // 3])
        elif how == "garbage":
            head = b"OggS" if name.endswith(".ogg") else b""
            with open(path, "wb") as f:
                f.write(head + bytes(rng.randrange(256) for _ in range(4096)))
        elif how == "huge":
            with open(path, "wb") as f:
                f.write(png_claiming(100000, 100000))
        elif how == "claims":
            # within the size limits, but far more pixels than its few bytes can hold
            with open(path, "wb") as f:
                f.write(png_claiming(16384, 4096))
        elif how == "directory":
            os.remove(path)
            os.mkdir(path)
        elif how == "fifo":
            if os.path.exists(path):
                os.remove(path)
            os.mkfifo(path)
    outside = os.path.join(g.work, "outside.txt")
    with open(outside, "wb") as f:
        f.write(OUTSIDE)
    os.symlink(outside, os.path.join(res, "Scores.txt.tmp"))


def notice_pixels(shot):
    """Pixels of the save notice's text colour in the screen's top-left corner."""
    x1, y1 = E.world_to_screen(100, 240)
    n = 0
    for y in range(0, y1):
        row = shot.pixels[y * shot.w * 3:(y * shot.w + x1) * 3]
        for k in range(0, len(row), 3):
            n += row[k] > 200 and 150 < row[k + 1] < 235 and row[k + 2] < 120
    return n


def play_a_level_and_quit(g, seconds_in_level=10.0, hover_star_panel=True):
    """Menu, level 1 for a while (goblins come, towers shoot), pause, Quit, Yes, Exit, Yes."""
    g.require(E.skip_to_menu(g), "the main menu appears")
    if hover_star_panel:
        x, y = E.LEVEL_BUTTONS[0]
        g.move(x - 27, y - 27)
        time.sleep(0.5)
    g.require(E.enter_level(g, 1), "level 1 starts")
    time.sleep(seconds_in_level)
    g.check(g.proc.poll() is None, "the level keeps running")
    g.key("Escape")
    time.sleep(0.4)
    g.click(*QUIT)
    time.sleep(0.3)
    g.click(*YES)
    g.require(E.wait_menu(g), "Quit, Yes returns to the menu")
    g.click(*EXIT)
    time.sleep(0.4)
    g.click(*YES)
    rc = g.wait_exit(10)
    g.check(rc == 0, "Exit, Yes ends the game with exit code 0 (got %s)" % rc)


def broken_files():
    with E.Game("faults_files", prepare=break_files) as g:
        g.launch()
        play_a_level_and_quit(g, seconds_in_level=14.0)
        out = g.output()
        for name, how in BROKEN.items():
            lines = [line for line in out.splitlines() if name in line]
            g.check(len(lines) >= 1, "the %s file %r is reported (%d lines%s)"
                    % (how, name, len(lines), (": " + lines[0].strip()) if lines else ""))
            # the menu music is opened at each of the two menu entries; images are reported once per run
            g.check(len(lines) <= 2, "the %s file %r is reported once per load, not on every use (%d lines)"
                    % (how, name, len(lines)))
        bad = [line for line in out.splitlines() if "CHECK_GL_ERROR" in line or "HALT" in line]
        g.check(not bad, "no GL error stop (%s)" % bad[:3])
        with open(os.path.join(g.work, "outside.txt"), "rb") as f:
            g.check(f.read() == OUTSIDE, "the file the planted link points at is untouched")
        g.check(os.path.isfile(g.scores_path) and not os.path.islink(g.scores_path),
                "the pipe that stood as Scores.txt was replaced by a plain progress file")
        g.check(g.read_scores() == b"".join(b"Level%d:0\n" % n for n in range(1, 7)),
                "the progress file holds the six values (%r)" % g.read_scores())
        extra = sorted(set(os.listdir(os.path.join(g.work, "Resources"))) - set(os.listdir(g.resources))
                       - {"Scores.txt", "quillmoor.lock", "replays"})  # the game's own: the kept attempts
        g.check(not extra, "nothing else was left in Resources/ (%s)" % extra)
        # The frame work with these files, for comparing with a run on good ones (frame_report.py).
        g.frame_figures()
        return g.failures


def no_audio_device():
    """ALSA with no card (an empty configuration: no default device on any machine): the game plays silently
    and one line says so instead of ALSA's own lines; with a driver SDL does not know, the same one line."""
    def empty_alsa(g):
        with open(os.path.join(g.work, "asound.conf"), "w"):
            pass
    failures = 0
    with E.Game("faults_no_audio", audio="alsa", prepare=empty_alsa) as g:
        g.extra_env = {"ALSA_CONFIG_PATH": os.path.join(g.work, "asound.conf")}
        g.launch()
        play_a_level_and_quit(g, seconds_in_level=8.0, hover_star_panel=False)
        lines = g.output().splitlines()
        said = [line for line in lines if "no sound device" in line]
        noise = [line for line in lines if line.startswith("ALSA lib") or "Mix_OpenAudio" in line]
        g.check(len(said) == 1, "one line says there is no sound device (%s)" % said)
        g.check(not noise, "and nothing of the sound library's own (%s)" % noise[:3])
        failures += g.failures
    with E.Game("faults_no_audio_driver", audio="no-such-driver") as g:
        g.launch()
        g.require(E.skip_to_menu(g), "the main menu appears without a sound driver")
        g.close_window()
        g.check(g.wait_exit(20) == 0, "and the game ends normally")
        said = [line for line in g.output().splitlines() if line.startswith("audio:")]
        g.check(len(said) == 1 and "no sound device" in said[0], "one line says so (%s)" % said)
        failures += g.failures
    return failures


def as_unprivileged(g):
    """Ready for the game to run as an unprivileged user when the test runs as root (root writes through file
    modes): a copy of the program it can reach, its frame log, settings and data where it may write."""
    os.chmod(g.work, 0o755)
    exe = os.path.join(g.work, "quillmoor")
    os.remove(exe)
    shutil.copy(g.exe, exe)
    os.chmod(exe, 0o755)
    out = os.path.join(g.work, "out")
    os.mkdir(out)
    os.chmod(out, 0o777)
    g.frame_log = os.path.join(out, "frames.log")
    for sub in ("config", "data"):
        os.makedirs(os.path.join(g.work, sub), mode=0o777, exist_ok=True)
        os.chmod(os.path.join(g.work, sub), 0o777)


# Set on the Game after it is made (its preparation runs before its launch prefix is reset).
AS_NOBODY = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"] if os.geteuid() == 0 else []


def old_progress_read_only(g, folder_mode):
    """Before the start: the old progress file, every file of Resources/ read-only for the unprivileged
    player the game runs as, and Resources/ itself of folder_mode."""
    with open(g.scores_path, "wb") as f:
        f.write(OLD_SCORES)
    as_unprivileged(g)
    res = os.path.join(g.work, "Resources")
    for name in os.listdir(res):
        if not os.path.isdir(os.path.join(res, name)):
            os.chmod(os.path.join(res, name), 0o444)
    os.chmod(res, folder_mode)


def read_old_progress_then_leave_a_level(g, left):
    """From the splash: the menu shows level 2 open (the old progress was read), level 1 entered and
    left through the pause menu's Quit and Yes."""
    g.require(E.skip_to_menu(g), "the main menu appears")
    x, y = E.LEVEL_BUTTONS[1]
    g.move(x - 27, y - 27)
    time.sleep(0.5)
    best, scores = E.best_match(g, g.shot(), E.LEVEL_BUTTONS[1], (30, 30), ["btnLock.png", "btn3H.png"])
    g.check(best == "btn3H.png", "the old progress file was read: level 2 is open (%s)" % scores)
    g.require(E.enter_level(g, 1), "level 1 starts")
    time.sleep(2.0)
    g.key("Escape")
    time.sleep(0.4)
    g.click(*QUIT)
    time.sleep(0.3)
    g.click(*YES)
    g.check(E.wait_menu(g), left)


def read_only_progress():
    """The progress file read-only in a folder the game may write: the save fails, says so once, and a notice
    stands on screen for a few seconds."""
    def lock(g):
        old_progress_read_only(g, 0o777)

    with E.Game("faults_read_only", prepare=lock) as g:
        g.launch_prefix = AS_NOBODY
        g.launch()
        read_old_progress_then_leave_a_level(g, "the level is left for the menu although nothing can be written")
        during = g.shot()
        g.check(g.read_scores() == OLD_SCORES, "the old progress file is intact (%r)" % g.read_scores())
        said = [line for line in g.output().splitlines() if line.startswith("scores: cannot save")]
        g.check(len(said) == 1 and "Resources/Scores.txt" in said[0],
                "one line says the save failed and where (%s)" % said)
        lit = notice_pixels(during)
        # five seconds of the game's own time, longer when the machine is busy
        after = g.wait_for(lambda s: notice_pixels(s) < lit - 100, 20) or g.shot()
        gone = notice_pixels(after)
        g.check(lit > gone + 100, "a notice stands in the top-left corner for a few seconds (%d pixels, then %d)"
                % (lit, gone), during)
        g.save_shot("save-notice", during)
        extra = sorted(set(os.listdir(os.path.join(g.work, "Resources"))) - set(os.listdir(g.resources))
                       - {"Scores.txt", "quillmoor.lock", "replays"})
        g.check(not extra, "nothing else was written into Resources/ (%s)" % extra)
        g.click(*EXIT)
        time.sleep(0.4)
        g.click(*YES)
        rc = g.wait_exit(10)
        g.check(rc == 0, "Exit, Yes ends the game with exit code 0 (got %s)" % rc)
        return g.failures


def read_only_resources():
    """Resources/, the build tree's save folder, read-only: the game plays with saving off, says so in one line,
    reads the old progress and writes nothing anywhere of the player's."""
    def lock(g):
        old_progress_read_only(g, 0o555)

    with E.Game("faults_read_only_folder", prepare=lock) as g:
        g.launch_prefix = AS_NOBODY
        before = sorted(os.listdir(os.path.join(g.work, "Resources")))
        g.launch()
        read_old_progress_then_leave_a_level(g, "the level is left for the menu")
        g.key("F11")  # saves the settings, when saving is on
        time.sleep(1.0)
        g.key("F11")
        time.sleep(0.5)
        g.click(*EXIT)
        time.sleep(0.4)
        g.click(*YES)
        g.check(g.wait_exit(10) == 0, "Exit, Yes ends the game with exit code 0")
        out = g.output().splitlines()
        said = [line for line in out if "saving off" in line]
        g.check(len(said) == 1 and "Resources" in said[0] and "Permission denied" in said[0],
                "one line says the folder cannot be written and saving is off (%s)" % said)
        g.check(not [line for line in out if line.startswith(("scores:", "settings:")) or "not saved" in line],
                "no save is tried (%s)" % [line for line in out if "save" in line])
        g.check(g.read_scores() == OLD_SCORES, "the old progress file is intact (%r)" % g.read_scores())
        g.check(sorted(os.listdir(os.path.join(g.work, "Resources"))) == before, "nothing was written into Resources/")
        g.check(not os.path.exists(os.path.join(g.work, "config", "quillmoor")), "no settings were saved")
        os.chmod(os.path.join(g.work, "Resources"), 0o755)
        return g.failures


def hostile_lock():
    """A link (to the progress file or to nothing) or a folder where the lock file goes: the game does not
    start, says why in one line, and the progress file is untouched."""
    failures = 0
    bin_dir = os.environ.get("QM_BIN_DIR") or os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "build"))
    for name, make in (("link to the progress file", lambda lock: os.symlink("Scores.txt", lock)),
                       ("dangling link", lambda lock: os.symlink("no-such-file", lock)),
                       ("folder", os.mkdir)):
        work = tempfile.mkdtemp(prefix="qm-e2e-lock-")
        try:
            res = os.path.join(work, "Resources")
            shutil.copytree(os.path.join(bin_dir, "Resources"), res,
                            ignore=shutil.ignore_patterns("Scores.txt", "replays", "quillmoor.lock"))
            with open(os.path.join(res, "Scores.txt"), "wb") as f:
                f.write(b"Level1:3\nLevel2:3\nLevel3:3\nLevel4:0\nLevel5:0\nLevel6:0\n")
            make(os.path.join(res, "quillmoor.lock"))
            env = dict(os.environ, SDL_AUDIODRIVER="dummy", XDG_CONFIG_HOME=os.path.join(work, "config"))
            try:
                r = subprocess.run([os.path.join(bin_dir, "quillmoor")], cwd=work, env=env, capture_output=True,
                                   timeout=20)
                rc, err = r.returncode, r.stderr.decode(errors="replace")
            except subprocess.TimeoutExpired:
                rc, err = None, ""
            lines = [line for line in err.splitlines() if line.startswith("quillmoor:")]
            with open(os.path.join(res, "Scores.txt"), "rb") as f:
                kept = f.read().startswith(b"Level1:3\nLevel2:3\nLevel3:3\n")
            for ok, what in ((rc == 1, "a %s as the lock: the game does not start (exit code %s)" % (name, rc)),
                             (len(lines) == 1 and "lock" in lines[0] and ": " in lines[0].split("not starting")[-1],
                              "one line says why, with the system's reason (%s)" % lines),
                             (kept, "the three stars stay")):
                print("%s %s" % ("ok  " if ok else "FAIL", what))
                failures += 0 if ok else 1
        finally:
            shutil.rmtree(work, ignore_errors=True)
    return failures


def no_display():
    """No DISPLAY, no WAYLAND_DISPLAY, no SDL_VIDEODRIVER: one line saying so, exit code 1, no window."""
    failures = 0
    work = tempfile.mkdtemp(prefix="qm-e2e-no-display-")
    try:
        bin_dir = os.environ.get("QM_BIN_DIR") or os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "build"))
        shutil.copytree(os.path.join(bin_dir, "Resources"), os.path.join(work, "Resources"),
                        ignore=shutil.ignore_patterns("Scores.txt"))
        before = sorted(os.listdir(os.path.join(work, "Resources")))
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        env["SDL_AUDIODRIVER"] = "dummy"
        try:
            run = subprocess.run([os.path.join(bin_dir, "quillmoor")], cwd=work, env=env, capture_output=True,
                                 timeout=20)
            rc, err = run.returncode, run.stderr.decode(errors="replace")
        except subprocess.TimeoutExpired:
            rc, err = None, ""
        lines = [line for line in err.splitlines() if line.startswith("quillmoor:")]
        for ok, what in ((rc == 1, "without a display the game ends at once with exit code 1 (got %s)" % rc),
                         (len(lines) == 1 and "no display" in lines[0] and "DISPLAY" in lines[0],
                          "one line says what is missing and how to start (%s)" % lines),
                         # the lock of the one running copy aside
                         (set(os.listdir(os.path.join(work, "Resources"))) - set(before) <= {"quillmoor.lock"},
                          "nothing was written")):
            print("%s %s" % ("ok  " if ok else "FAIL", what))
            failures += 0 if ok else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return failures


def varint(v):
    out = bytearray()
    while v >= 0x80:
        out.append((v & 0x7F) | 0x80)
        v >>= 7
    out.append(v)
    return bytes(out)


def replay_record(kind, payload):
    return kind + varint(len(payload)) + payload + struct.pack("<I", zlib.crc32(kind + payload) & 0xFFFFFFFF)


def idle_replay(version, frames):
    """One level attempt of idle frames, as the game codes them, with digests no game state has."""
    start = (bytes([1]) + struct.pack("<I", 7) + bytes(6) + b"\0" + varint(0) + struct.pack("<f", 1 / 60.0) + b"\0" +
             struct.pack("<f", 0.0) + b"\0\0\0" + varint(2) + b"\0\0" + struct.pack("<Q", 0x1234))
    out = [b"QMRP", bytes([1, len(version)]), version.encode(), replay_record(b"L", start)]
    body = b"\0" * 59 + b"\x08" + struct.pack("<Q", 0xBAD)
    for first in range(1, frames + 1, 60):
        out.append(replay_record(b"F", varint(first) + varint(60) + body))
    return b"".join(out)


def peak_of(argv, cwd, env):
    """(exit code, stdout, peak resident kB) of one run."""
    with tempfile.TemporaryFile() as out:
        proc = subprocess.Popen(argv, cwd=cwd, env=env, stdout=out, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(proc.pid, 0)
        proc.returncode = os.waitstatus_to_exitcode(status)
        out.seek(0)
        return proc.returncode, out.read().decode(errors="replace"), usage.ru_maxrss


def replay_files():
    """--record into a place that is no plain file refuses at once in one line with its reason, exit 1,
    before any window; --verify of a long replay holds about its size in memory, not a table per frame."""
    failures = 0
    work = tempfile.mkdtemp(prefix="qm-e2e-replay-files-")
    try:
        bin_dir = os.environ.get("QM_BIN_DIR") or os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "build"))
        exe = os.path.join(bin_dir, "quillmoor")
        shutil.copytree(os.path.join(bin_dir, "Resources"), os.path.join(work, "Resources"),
                        ignore=shutil.ignore_patterns("Scores.txt", "replays"))
        # No display: a refusal must come before the game looks for one.
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        env["SDL_AUDIODRIVER"] = "dummy"

        def check(ok, what):
            nonlocal failures
            print("%s %s" % ("ok  " if ok else "FAIL", what))
            failures += 0 if ok else 1

        fifo = os.path.join(work, "nobody-reads.qmreplay")
        os.mkfifo(fifo)
        folder = os.path.join(work, "a-folder.qmreplay")
        os.mkdir(folder)
        mine = os.path.join(work, "mine.txt")
        with open(mine, "wb") as f:
            f.write(OUTSIDE)
        link = os.path.join(work, "link.qmreplay")
        os.symlink(mine, link)
        places = {fifo: "not a regular file", folder: os.strerror(21), "/dev/full": "not a regular file",
                  link: "it is a symbolic link", os.path.join(work, "no-folder", "x.qmreplay"): os.strerror(2)}
        for place, reason in places.items():
            try:
                run = subprocess.run([exe, "--record", place], cwd=work, env=env, capture_output=True, timeout=20)
                rc, err = run.returncode, run.stderr.decode(errors="replace")
            except subprocess.TimeoutExpired:
                rc, err = None, "(still running after 20 s)"
            lines = [line for line in err.splitlines() if not line.startswith("ALSA lib")]
            check(rc == 1 and lines == ["replay: cannot write %s: %s" % (place, reason)],
                  "--record %s: exit 1 and one line with the reason (got %s: %r)" % (place, rc, lines))
        with open(mine, "rb") as f:
            check(f.read() == OUTSIDE, "the file behind the link is untouched")

        version = subprocess.run([exe, "--version"], cwd=work, env=env, capture_output=True,
                                 text=True).stdout.split()[-1]
        small = os.path.join(work, "small.qmreplay")
        with open(small, "wb") as f:
            f.write(idle_replay(version, 60))
        big = os.path.join(work, "big.qmreplay")
        with open(big, "wb") as f:
            f.write(idle_replay(version, 30000000))
        size_kb = os.path.getsize(big) // 1024
        _, _, base_kb = peak_of([exe, "--verify", small], work, env)
        rc, out, peak_kb = peak_of([exe, "--verify", big], work, env)
        check(rc == 3 and out.startswith("replay diverges at frame 0 "),
              "the long replay is read whole and checked (%s: %r)" % (rc, out))
        check(peak_kb - base_kb < 2 * size_kb,
              "checking a %d MB replay peaks at %d MB, a small one at %d MB" % (
                  size_kb // 1024, peak_kb // 1024, base_kb // 1024))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return failures


RUNS = {"files": broken_files, "no_audio": no_audio_device, "read_only": read_only_progress,
        "read_only_folder": read_only_resources, "lock": hostile_lock, "no_display": no_display,
        "replay_files": replay_files}


def main():
    names = sys.argv[1:] or list(RUNS)
    failures = 0
    for name in names:
        print("== %s" % name)
        try:
            failures += RUNS[name]()
        except E.CheckFailed as e:
            print("stopped: %s" % e)
            failures += 1
    return failures


if __name__ == "__main__":
    E.run(main)
