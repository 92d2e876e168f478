#!/usr/bin/env python3
# test_replays.py -- a recording killed in the middle of a level still checks up to its last record, as
# still running; the viewer plays it in the window, its own pause stops the replay's frames, and Q ends it;
# an attempt played by X input at 2x and 3x, paused by Escape and by the pause button, checks as played.
import os
import re
import signal
import subprocess
import time

import e2elib as E


def title(g):
    return subprocess.run(["xdotool", "getwindowname", g.wid], env=g.x_env(), capture_output=True,
                          text=True).stdout.strip()


PAUSE_BUTTON = (330, 250)


def paused_at_speed():
    """Level 1 at 2x then 3x, paused and resumed by Escape and by the pause button, then the window closed."""
    with E.Game("replays_paused", seed=5, args=["--record", "paused.qmreplay"]) as g:
        g.launch()
        g.require(E.skip_to_menu(g), "the main menu appears")
        g.require(E.enter_level(g, 1), "level 1 starts through the next screen")
        for speed in ("2", "3"):
            g.key(speed)
            time.sleep(1.5)
            g.key("Escape")
            time.sleep(0.8)
            g.key("Escape")
            time.sleep(1.0)
            g.click(*PAUSE_BUTTON)
            time.sleep(0.8)
            g.key("Escape")
            time.sleep(1.0)
        g.close_window()
        g.wait_exit(20)
        rc, out = g.verify(os.path.join(g.work, "paused.qmreplay"))
        g.check(rc == 0 and re.fullmatch(r"replay ok: \d+ frames, level 1, left\n", out) is not None,
                "the attempt paused four times at 2x and 3x checks as played (%s: %r)" % (rc, out))
        return g.failures


def main():
    failures = paused_at_speed()
    with E.Game("replays", seed=3, args=["--record", "killed.qmreplay"]) as g:
        g.launch()
        g.require(E.skip_to_menu(g), "the main menu appears")
        g.require(E.enter_level(g, 1), "level 1 starts through the next screen")
        time.sleep(6)
        g.kill(signal.SIGKILL)
        path = os.path.join(g.work, "killed.qmreplay")
        rc, out = g.verify(path)
        m = re.fullmatch(r"replay ok: (\d+) frames, level 1, still running\n", out)
        g.check(rc == 0 and m is not None, "the killed recording checks as still running (%s: %r)" % (rc, out))
        frames = int(m.group(1)) if m else 0
        g.check(frames >= 120, "it holds the frames up to its last record (%d)" % frames)

        # The viewer: the same attempt in the window.
        g.args = ["--replay", "killed.qmreplay"]
        g.launch()
        shown = g.wait_for(lambda s: "replay: frame" in title(g) and E.is_level(g, s, 1), 30)
        g.check(shown is not None, "the viewer shows level 1 (%r)" % title(g), shown)
        status = (-395, 268, -120, 296)  # the viewer's status line, top left
        g.key("space", hold=0.3)
        time.sleep(0.5)
        paused = title(g)
        marked = g.shot().world_box_mean(*status)
        g.key("Right", hold=0.3)
        time.sleep(0.5)
        faster = g.shot().world_box_mean(*status)
        g.check(faster != marked, "a speed change while paused shows in the status line (%s, %s)" % (marked, faster))
        g.key("Left", hold=0.3)
        time.sleep(1.0)
        g.check("paused" in paused and title(g) == paused, "the viewer's pause holds the replay still (%r, %r)"
                % (paused, title(g)))
        g.key("space", hold=0.3)
        time.sleep(1.0)
        g.check("paused" not in title(g), "space again goes on (%r)" % title(g))
        g.key("q", hold=0.3)
        rc = g.wait_exit(20)
        g.check(rc == 0, "Q ends the viewer (got %s)" % rc)
        g.check(g.read_scores() is None, "watching wrote no progress file")
        return failures + g.failures


if __name__ == "__main__":
    E.run(main)
