#!/usr/bin/env python3
# test_desktop.py -- the game as a desktop program: the install tree and its validators (none of the player's
# files in it), the installed game started from another folder (data found beside it, progress in the
# player's data folder, a second copy refused) and with no HOME (saving off), the .deb unpacked into a
# scratch root and run, the command line (touching no sound device), what play.sh builds, and F11 /
# Alt+Enter switching between fullscreen and a window with the choice saved.
import os
import shutil
import struct
import subprocess
import tempfile
import time

import e2elib as E
from e2elib import QUIT, YES

ICON_SIZES = (16, 24, 32, 48, 64, 128, 256, 512)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, **kw)


def check_tree(g, root, prefix):
    """What an install puts under root + prefix, checked with the desktop's own validators."""
    base = root + prefix
    g.check(os.access(os.path.join(base, "bin", "quillmoor"), os.X_OK), "the executable is %s/bin/quillmoor" % prefix)
    data = os.path.join(base, "share", "quillmoor")
    g.check(os.path.isfile(os.path.join(data, "crystal.ico")) and os.path.isfile(os.path.join(data, "MenuBG.png")),
            "the generated data is in %s/share/quillmoor/" % prefix)
    players = sorted(os.path.relpath(os.path.join(dp, n), data) for dp, ds, fs in os.walk(data) for n in ds + fs
                     if n == "replays" or n.endswith((".qmreplay", ".lock", ".tmp")) or ".tmp-" in n
                     or n.startswith(("Scores.txt", "settings.ini")))
    g.check(not players, "none of the player's files is installed: progress, replays, settings, locks, "
            "temporaries (%s)" % players)
    desktop = os.path.join(base, "share", "applications", "io.quillmoor.Quillmoor.desktop")
    r = run(["desktop-file-validate", desktop])
    g.check(r.returncode == 0 and not r.stdout.strip(), "desktop-file-validate accepts the .desktop file %s" % r.stdout)
    meta = os.path.join(base, "share", "metainfo", "io.quillmoor.Quillmoor.metainfo.xml")
    r = run(["appstreamcli", "validate", "--no-net", meta])
    g.check(r.returncode == 0, "appstreamcli accepts the metainfo: %s" % r.stdout.strip().splitlines()[-1:])
    sizes = [png_size(os.path.join(base, "share", "icons", "hicolor", "%dx%d" % (n, n), "apps", "quillmoor.png"))
             for n in ICON_SIZES]
    g.check(sizes == [(n, n) for n in ICON_SIZES], "hicolor icons at 16 to 512 pixels: %s" % sizes)
    man = os.path.join(base, "share", "man", "man6", "quillmoor.6")
    r = run(["man", "-l", "-P", "cat", man], env=dict(os.environ, MANWIDTH="80")) if shutil.which("man") else None
    g.check(os.path.isfile(man) and (r is None or "--window" in r.stdout.replace("\u2010", "-")),
            "the manual page is installed")


# What playing in the build tree leaves in Resources/, planted there for the install and the package.
PLANTED = ("replays/planted-by-desktop-test.qmreplay", "Scores.txt.tmp-Pl4nt3", "settings.ini",
           "settings.ini.Pl4nt3", "planted-by-desktop-test.lock", "planted-by-desktop-test.tmp")


def plant_player_files(resources):
    """Returns what was made, to be taken away again: only what did not exist before."""
    made = []
    if not os.path.isdir(os.path.join(resources, "replays")):
        os.mkdir(os.path.join(resources, "replays"))
        made.append("replays")
    for name in PLANTED:
        path = os.path.join(resources, name)
        if not os.path.exists(path):
            with open(path, "w") as f:
                f.write("a player's file\n")
            made.append(name)
    return made


def remove_planted(resources, made):
    for name in reversed(made):
        path = os.path.join(resources, name)
        if os.path.isdir(path):
            os.rmdir(path)
        elif os.path.exists(path):
            os.remove(path)


def build_commands(script, *args):
    """The cmake command lines a build script runs, with cmake itself replaced by a recorder."""
    shim = tempfile.mkdtemp(prefix="qm-cmake-shim-")
    try:
        log = os.path.join(shim, "calls")
        with open(os.path.join(shim, "cmake"), "w") as f:
            f.write("#!/bin/sh\necho \"$*\" >> '%s'\n" % log)
        os.chmod(os.path.join(shim, "cmake"), 0o755)
        run([script] + list(args), env=dict(os.environ, PATH=shim + ":" + os.environ["PATH"]), timeout=120)
        return open(log).read().splitlines() if os.path.exists(log) else []
    finally:
        shutil.rmtree(shim, ignore_errors=True)


def installed_run(prefix_exe, work):
    """A Game whose executable is the installed one, started from a folder with no Resources/ in it (the
    copy in the run's own folder only serves as the screens' reference pictures)."""
    elsewhere = os.path.join(work, "elsewhere")
    os.makedirs(elsewhere)
    g = E.Game("desktop-installed", exe=prefix_exe)
    g.launch_prefix = ["env", "-C", elsewhere]
    return g, elsewhere


def main():
    failures = 0
    planted = []
    bin_dir = os.environ.get("QM_BIN_DIR") or os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "build"))
    exe = os.path.join(bin_dir, "quillmoor")
    scratch = tempfile.mkdtemp(prefix="qm-desktop-")
    try:
        # --- the command line --------------------------------------------------------------------------
        # No sound driver named, and ALSA with no card: a run that opened a device would say so.
        empty_alsa = os.path.join(scratch, "asound.conf")
        open(empty_alsa, "w").close()
        no_card = {k: v for k, v in os.environ.items() if k != "SDL_AUDIODRIVER"}
        no_card["ALSA_CONFIG_PATH"] = empty_alsa
        r = run([exe, "--help"], env=no_card)
        ok = r.returncode == 0 and r.stdout.startswith("Usage:") and "--window" in r.stdout and "--fullscreen" in r.stdout
        print(("ok   " if ok else "FAIL ") + "--help prints the options and exits 0")
        failures += not ok
        ok = r.stderr == "" and "audio" not in r.stdout
        print(("ok   " if ok else "FAIL ") + "--help opens no sound device and prints nothing else (%r)" % r.stderr[:300])
        failures += not ok
        short = run([exe, "-h"], env=no_card)
        ok = short.returncode == 0 and short.stdout == r.stdout and short.stderr == ""
        print(("ok   " if ok else "FAIL ") + "-h is --help (%d %r)" % (short.returncode, short.stderr[:200]))
        failures += not ok
        r = run([exe, "--version"], env=no_card)
        ok = r.returncode == 0 and r.stdout.startswith("quillmoor ") and r.stdout.count("\n") == 1 and r.stderr == ""
        print(("ok   " if ok else "FAIL ") + "--version prints one line alone and exits 0: %r %r" % (r.stdout, r.stderr[:200]))
        failures += not ok

        # --- play.sh builds the game alone, the full setup everything --------------------------------------
        top = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
        builds = [c for c in build_commands(os.path.join(top, "play.sh"), "--version") if c.startswith("--build")]
        ok = len(builds) == 1 and builds[0].split("--target")[-1].split() == ["quillmoor"]
        print(("ok   " if ok else "FAIL ") + "play.sh builds the quillmoor target alone (%s)" % builds)
        failures += not ok
        builds = [c for c in build_commands(os.path.join(top, "scripts", "setup.sh")) if c.startswith("--build")]
        # The whole default build first; the Windows and web builds come after it.
        ok = bool(builds) and builds[0].startswith("--build --preset default") and "--target" not in builds[0]
        print(("ok   " if ok else "FAIL ") + "the setup test.sh runs builds everything (%s)" % builds)
        failures += not ok
        r = run([exe, "--bogus"], env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
        ok = r.returncode == 2 and "unknown option '--bogus'" in r.stderr and "Usage:" in r.stderr
        print(("ok   " if ok else "FAIL ") + "an unknown option prints the usage and exits 2 (%d)" % r.returncode)
        failures += not ok
        r = run([exe], cwd=scratch, env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
        ok = r.returncode == 1 and "cannot find the game's data" in r.stderr and r.stderr.count("\n") == 1
        print(("ok   " if ok else "FAIL ") + "no data folder: one line and exit 1 (%d) %r" % (r.returncode, r.stderr))
        failures += not ok

        # --- install, then the installed game from another folder ---------------------------------------
        prefix = os.path.join(scratch, "prefix")
        planted = plant_player_files(os.path.join(bin_dir, "Resources"))
        r = run(["cmake", "--install", bin_dir, "--prefix", prefix])
        if r.returncode != 0:
            print("FAIL cmake --install: %s" % r.stderr)
            return failures + 1
        g, elsewhere = installed_run(os.path.join(prefix, "bin", "quillmoor"), scratch)
        with g:
            check_tree(g, prefix, "")
            before = {p: os.stat(os.path.join(dp, p)).st_mtime for dp, _, fs in os.walk(prefix) for p in fs}
            g.launch()
            g.require(E.skip_to_menu(g), "the installed game reaches the main menu from another folder")
            second = run([os.path.join(prefix, "bin", "quillmoor")], env=g.game_env(), cwd=elsewhere, timeout=30)
            g.check(second.returncode == 1 and "another copy is already running" in second.stderr,
                    "a second copy says so in one line and exits 1 (%d: %r)" % (second.returncode, second.stderr))
            g.require(E.enter_level(g, 1), "level 1 starts")
            g.key("Escape")
            time.sleep(0.5)
            g.click(*QUIT)
            time.sleep(0.3)
            g.click(*YES)
            saved = os.path.join(g.work, "data", "quillmoor", "Scores.txt")
            deadline = time.time() + 20
            while time.time() < deadline and not os.path.exists(saved):
                time.sleep(0.2)
            g.check(os.path.exists(saved) and open(saved, "rb").read().startswith(b"Level1:"),
                    "leaving the level writes the progress file into $XDG_DATA_HOME/quillmoor/")
            g.check(not os.path.exists(os.path.join(elsewhere, "Resources")), "nothing is written into the working folder")
            g.close_window()
            g.check(g.wait_exit(20) == 0, "closing the window ends the installed game normally")
            after = {p: os.stat(os.path.join(dp, p)).st_mtime for dp, _, fs in os.walk(prefix) for p in fs}
            g.check(before == after, "nothing in the installed tree was written")
            failures += g.failures

        # --- the installed game with neither HOME nor XDG_DATA_HOME, from a folder holding Resources/ -----
        h = E.Game("desktop-no-home", exe=os.path.join(prefix, "bin", "quillmoor"))
        with h:
            h.launch_prefix = ["env", "-u", "HOME", "-u", "XDG_DATA_HOME"]
            res = os.path.join(h.work, "Resources")
            before = {n: os.stat(os.path.join(res, n)).st_mtime for n in os.listdir(res)}
            h.launch()
            h.require(E.skip_to_menu(h), "the installed game without HOME reaches the main menu")
            h.require(E.enter_level(h, 1), "level 1 starts")
            time.sleep(1.0)
            h.key("Escape")
            time.sleep(0.5)
            h.click(*QUIT)
            time.sleep(0.3)
            h.click(*YES)
            h.check(E.wait_menu(h), "leaving the level goes back to the menu")
            h.key("F11")  # saves the settings, when saving is on
            time.sleep(1.0)
            h.close_window()
            h.check(h.wait_exit(20) == 0, "and the game ends normally")
            said = [line for line in h.output().splitlines() if "saving off" in line]
            h.check(len(said) == 1 and "HOME" in said[0], "one line says saving is off and why (%s)" % said)
            after = {n: os.stat(os.path.join(res, n)).st_mtime for n in os.listdir(res)}
            h.check(before == after, "nothing is written into the working folder's Resources/ (%s)"
                    % sorted(set(after) ^ set(before)))
            h.check(not os.path.exists(os.path.join(h.work, "config", "quillmoor")), "no settings are saved")
            h.check(not os.path.exists(os.path.join(h.work, "data")), "nothing in a data folder either")
            failures += h.failures

        # --- the .deb, unpacked into a scratch root ------------------------------------------------------
        r = run(["cpack", "-G", "DEB", "-B", os.path.join(scratch, "deb")], cwd=bin_dir)
        remove_planted(os.path.join(bin_dir, "Resources"), planted)
        planted = []
        debs = [f for f in os.listdir(os.path.join(scratch, "deb")) if f.endswith(".deb")] if r.returncode == 0 else []
        if not debs:
            print("FAIL cpack made no .deb: %s %s" % (r.stdout[-2000:], r.stderr[-2000:]))
            return failures + 1
        root = os.path.join(scratch, "root")
        r = run(["dpkg", "-x", os.path.join(scratch, "deb", debs[0]), root])
        info = run(["dpkg-deb", "-f", os.path.join(scratch, "deb", debs[0]), "Package", "Depends"]).stdout
        d = E.Game("desktop-deb", exe=os.path.join(root, "usr", "bin", "quillmoor"))
        d.launch_prefix = ["env", "-C", scratch]
        with d:
            d.check(r.returncode == 0 and "Package: quillmoor" in info and "libsdl2" in info,
                    "the .deb unpacks with dpkg -x and names its libraries: %s" % info.replace("\n", " "))
            check_tree(d, root, "/usr")
            d.launch()
            d.check(E.skip_to_menu(d) is True, "the unpacked game runs from the scratch root to the main menu")
            d.close_window()
            d.check(d.wait_exit(20) == 0, "and ends normally")
            failures += d.failures

        # --- F11 and Alt+Enter, bare and under a window manager ------------------------------------------
        for wm in (False, True):
            k = E.Game("desktop-keys-%s" % ("wm" if wm else "bare"), wm=wm)
            with k:
                k.launch()
                k.require(E.skip_to_menu(k), "the menu shows")
                settings = os.path.join(k.work, "config", "quillmoor", "settings.ini")

                def geometry():
                    out = run(["xwininfo", "-id", k.wid], env=k.x_env()).stdout
                    vals = {}
                    for line in out.splitlines():
                        line = line.strip()
                        for key in ("Width:", "Height:"):
                            if line.startswith(key):
                                vals[key] = int(line.split()[1])
                    return vals.get("Width:"), vals.get("Height:")

                k.key("F11")
                deadline = time.time() + 5
                while time.time() < deadline and geometry() != (800, 600):
                    time.sleep(0.1)
                k.check(geometry() == (800, 600), "F11 leaves fullscreen for an 800 by 600 window (%s)" % (geometry(),))
                time.sleep(0.5)
                s = k.shot()
                # The window sits in the middle of the screen; its picture is the menu, never black.
                inner = s.brightness((280, 100, 1000, 620))
                k.check(inner > 0.15, "the window shows the menu after leaving fullscreen (brightness %.2f)" % inner, s)
                k.check("display=window" in open(settings).read(), "the window is saved as the display choice")
                k.xdo("keydown", "alt")
                k.key("Return")
                k.xdo("keyup", "alt")
                deadline = time.time() + 5
                while time.time() < deadline and geometry() != (E.SCREEN_W, E.SCREEN_H):
                    time.sleep(0.1)
                k.check(geometry() == (E.SCREEN_W, E.SCREEN_H), "Alt+Enter goes back to fullscreen (%s)" % (geometry(),))
                k.check("display=fullscreen" in open(settings).read(), "and saves it")
                time.sleep(0.5)
                k.check(k.looks_like(k.shot(), "MenuBG.png"), "fullscreen shows the whole menu again")
                k.close_window()
                k.wait_exit(20)
                # --window is for one run: it opens a window and leaves the saved choice alone.
                k.launch_prefix = []
                k.proc = None
                os.unlink(os.path.join(k.work, "quillmoor"))
                with open(os.path.join(k.work, "quillmoor"), "w") as f:
                    f.write("#!/bin/sh\nexec '%s' --window\n" % exe)
                os.chmod(os.path.join(k.work, "quillmoor"), 0o755)
                k.launch()
                deadline = time.time() + 5
                while time.time() < deadline and geometry() != (800, 600):
                    time.sleep(0.1)
                k.check(geometry() == (800, 600), "--window starts in a window (%s)" % (geometry(),))
                k.check("display=fullscreen" in open(settings).read(), "--window leaves the saved choice as it was")
                if wm:
                    # A window the player resizes keeps its size at the next start, and shows the whole menu.
                    time.sleep(0.3)
                    k.key("space")
                    k.xdo("windowsize", k.wid, "960", "540")
                    deadline = time.time() + 5
                    while time.time() < deadline and geometry() != (960, 540):
                        time.sleep(0.1)
                    k.check(geometry() == (960, 540), "the window takes the size it is given (%s)" % (geometry(),))
                    # The loading screen is mostly black; the menu fills the resized window to both edges.
                    s = k.wait_for(lambda s: min(s.brightness((250, 110, 300, 600)),
                                                 s.brightness((1150, 110, 1198, 600))) > 0.3, 60)
                    k.check(s is not None, "the resized window shows the menu to both edges", k.shot())
                k.close_window()
                k.check(k.wait_exit(20) == 0, "the windowed game ends normally")
                if wm:
                    text = open(settings).read()
                    k.check("window_width=960" in text and "window_height=540" in text,
                            "the resized window's size is saved")
                    k.proc = None
                    k.launch()
                    deadline = time.time() + 5
                    while time.time() < deadline and geometry() != (960, 540):
                        time.sleep(0.1)
                    k.check(geometry() == (960, 540), "the next windowed start has the saved size (%s)" % (geometry(),))
                    k.close_window()
                    k.check(k.wait_exit(20) == 0, "and ends normally")
                failures += k.failures
    finally:
        remove_planted(os.path.join(bin_dir, "Resources"), planted)
        shutil.rmtree(scratch, ignore_errors=True)
    return failures


if __name__ == "__main__":
    E.run(main)
