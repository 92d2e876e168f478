#!/usr/bin/env python3
# test_wayland.py -- the game on SDL's Wayland driver, under a real Wayland compositor started here: weston
# with its X11 backend on a private Xvfb, so the compositor has a seat fed by real X input (weston's headless
# backend offers no seat, and SDL 2.26's Wayland driver crashes on a compositor without one). The game
# reaches the menu, a click on Help reaches the how-to-play screen, both seen in screenshots, and closing the
# compositor's connection ends the game normally. With two outputs, the saved screen choice picks the one the
# game fills, either way.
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


def start_weston(g, runtime, width, height, outputs=1, shell="kiosk-shell.so"):
    env = g.x_env()
    env["XDG_RUNTIME_DIR"] = runtime
    weston = subprocess.Popen(["weston", "--backend=x11-backend.so", "--use-pixman", "--shell=" + shell,
                               "--width=%d" % width, "--height=%d" % height, "--output-count=%d" % outputs,
                               "--socket=wl-quillmoor", "--idle-time=0"],
                              env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.time() + 20
    while time.time() < deadline and not os.path.exists(os.path.join(runtime, "wl-quillmoor")):
        time.sleep(0.1)
    return weston


def launch_on_wayland(g, runtime):
    game_env = g.game_env()
    game_env.update({"SDL_VIDEODRIVER": "wayland", "XDG_RUNTIME_DIR": runtime, "WAYLAND_DISPLAY": "wl-quillmoor"})
    # Asked for Wayland, the game must not reach the X server itself.
    game_env.pop("DISPLAY", None)
    g.proc = subprocess.Popen([os.path.join(g.work, "quillmoor")], cwd=g.work, env=game_env,
                              stdout=open(g.stdout_path, "wb"), stderr=subprocess.STDOUT, start_new_session=True)


def stop(weston):
    if weston.poll() is None:
        weston.kill()
        weston.wait(timeout=10)


def one_output():
    runtime = tempfile.mkdtemp(prefix="qm-wayland-run-")
    os.chmod(runtime, 0o700)
    with E.Game("wayland") as g:
        g.start_x()
        weston = start_weston(g, runtime, E.SCREEN_W, E.SCREEN_H)
        try:
            g.require(os.path.exists(os.path.join(runtime, "wl-quillmoor")), "weston starts on the X server")
            launch_on_wayland(g, runtime)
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
            stop(weston)
            shutil.rmtree(runtime, ignore_errors=True)
    return g.failures


def half_thumb(s, x0, w, h, cols=32, rows=24):
    return [s.brightness((x0 + i * w // cols, j * h // rows, x0 + (i + 1) * w // cols, (j + 1) * h // rows))
            for j in range(rows) for i in range(cols)]


def two_outputs(monitor):
    """Two outputs side by side, each half the screen's width; the settings choose one. The desktop shell
    (unlike the kiosk shell, which places every window itself) puts a fullscreen window on the output it
    asks for."""
    runtime = tempfile.mkdtemp(prefix="qm-wayland-run-")
    os.chmod(runtime, 0o700)
    half_w, half_h = E.SCREEN_W // 2, E.SCREEN_H // 2
    with E.Game("wayland-monitor%d" % monitor) as g:
        os.makedirs(os.path.join(g.work, "config", "quillmoor"))
        with open(os.path.join(g.work, "config", "quillmoor", "settings.ini"), "w") as f:
            f.write("[quillmoor]\nmonitor=%d\n" % monitor)
        g.start_x()
        weston = start_weston(g, runtime, half_w, half_h, outputs=2, shell="desktop-shell.so")
        try:
            g.require(os.path.exists(os.path.join(runtime, "wl-quillmoor")), "weston starts with two outputs")
            # Each output is an X window at the origin; the second moves to the right half.
            moved = False
            deadline = time.time() + 10
            while time.time() < deadline and not moved:
                tree = subprocess.run(["xwininfo", "-root", "-children"], env=g.x_env(), capture_output=True,
                                      text=True).stdout
                for line in tree.splitlines():
                    if "screen1" in line and "+0+0" in line:
                        subprocess.run(["xdotool", "windowmove", line.split()[0], str(half_w), "0"], env=g.x_env())
                    moved = moved or ("screen1" in line and "+%d+0" % half_w in line)
                time.sleep(0.2)
            g.require(moved, "the second output's window stands on the right half")
            launch_on_wayland(g, runtime)
            deadline = time.time() + 60
            while time.time() < deadline and 1 not in states(g.frame_log) and g.proc.poll() is None:
                time.sleep(0.2)
            g.require(1 in states(g.frame_log), "the game reaches the main menu")
            menu = g.ref_thumb("MenuBG.png")
            chosen, other = (0, half_w) if monitor == 0 else (half_w, 0)
            s = g.wait_for(lambda s: E.correlation(half_thumb(s, chosen, half_w, half_h), menu) >= 0.8, 20)
            g.check(s is not None, "monitor=%d: output %d shows the menu" % (monitor, monitor), g.shot())
            s = g.shot()
            g.check(E.correlation(half_thumb(s, other, half_w, half_h), menu) < 0.5,
                    "and the other output does not", s)
            weston.terminate()
            weston.wait(timeout=10)
            g.check(g.wait_exit(20) == 0, "and the game ends normally with the compositor")
        finally:
            stop(weston)
            shutil.rmtree(runtime, ignore_errors=True)
    return g.failures


def main():
    if shutil.which("weston") is None:
        print("FAIL weston is not installed (scripts/packages.txt)")
        return 1
    return one_output() + two_outputs(0) + two_outputs(1)


if __name__ == "__main__":
    E.run(main)
