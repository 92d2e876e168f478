#!/usr/bin/env python3
# test_wayland.py -- the game on SDL's Wayland driver, under a real Wayland compositor started here: weston
# with its X11 backend on a private Xvfb, so the compositor has a seat fed by real X input (weston's headless
# backend offers no seat, and SDL 2.26's Wayland driver crashes on a compositor without one). The game
# reaches the menu, a click on Help reaches the how-to-play screen, both seen in screenshots, and closing the
# compositor's connection ends the game normally.
import os
import shutil
import subprocess
import tempfile
import time

import e2elib as E

HELP = (300, -100)


def states(path):
    try:
        with open(path) as f:
            return [int(line.split()[0]) for line in f if line.strip()]
    except OSError:
        return []


def main():
    if shutil.which("weston") is None:
        print("FAIL weston is not installed (scripts/packages.txt)")
        return 1
    runtime = tempfile.mkdtemp(prefix="qm-wayland-run-")
    os.chmod(runtime, 0o700)
    with E.Game("wayland") as g:
        g.start_x()
        env = g.x_env()
        env["XDG_RUNTIME_DIR"] = runtime
        weston = subprocess.Popen(["weston", "--backend=x11-backend.so", "--use-pixman", "--shell=kiosk-shell.so",
                                   "--width=%d" % E.SCREEN_W, "--height=%d" % E.SCREEN_H, "--socket=wl-quillmoor",
                                   "--idle-time=0"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            deadline = time.time() + 20
            while time.time() < deadline and not os.path.exists(os.path.join(runtime, "wl-quillmoor")):
                time.sleep(0.1)
            g.require(os.path.exists(os.path.join(runtime, "wl-quillmoor")), "weston starts on the X server")
            game_env = g.game_env()
            game_env.update({"SDL_VIDEODRIVER": "wayland", "XDG_RUNTIME_DIR": runtime,
                             "WAYLAND_DISPLAY": "wl-quillmoor"})
            # Asked for Wayland, the game must not reach the X server itself.
            game_env.pop("DISPLAY", None)
            g.proc = subprocess.Popen([os.path.join(g.work, "quillmoor")], cwd=g.work, env=game_env,
                                      stdout=open(g.stdout_path, "wb"), stderr=subprocess.STDOUT,
                                      start_new_session=True)
            deadline = time.time() + 60
            while time.time() < deadline and 1 not in states(g.frame_log) and g.proc.poll() is None:
                time.sleep(0.2)
            g.require(1 in states(g.frame_log), "the game runs on the Wayland driver into the main menu")
            time.sleep(1.0)
            s = g.wait_for(lambda s: g.looks_like(s, "MenuBG.png"), 10)
            g.check(s is not None, "the compositor shows the menu, fullscreen")
            g.click(*HELP)
            deadline = time.time() + 10
            while time.time() < deadline and 6 not in states(g.frame_log):
                time.sleep(0.2)
            g.check(6 in states(g.frame_log), "a click on Help, through the compositor's seat, opens how to play")
            g.check(g.wait_for(lambda s: g.looks_like(s, "howtoplay.png"), 10) is not None,
                    "the how-to-play screen is shown")
            weston.terminate()
            weston.wait(timeout=10)
            g.check(g.wait_exit(20) == 0, "losing the compositor ends the game normally")
        finally:
            if weston.poll() is None:
                weston.kill()
                weston.wait(timeout=10)
            shutil.rmtree(runtime, ignore_errors=True)
    return g.failures


if __name__ == "__main__":
    E.run(main)
