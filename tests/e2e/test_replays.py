#!/usr/bin/env python3
# test_replays.py -- a recording killed in the middle of a level still checks up to its last record, as
# still running; the viewer plays it in the window, its own pause stops the replay's frames, and Q ends it.
import os
import re
import signal
import subprocess
import time

import e2elib as E


def title(g):
    return subprocess.run(["xdotool", "getwindowname", g.wid], env=g.x_env(), capture_output=True,
                          text=True).stdout.strip()


def main():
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
        g.key("space", hold=0.3)
        time.sleep(0.5)
        paused = title(g)
        time.sleep(1.5)
        g.check("paused" in paused and title(g) == paused, "the viewer's pause holds the replay still (%r, %r)"
                % (paused, title(g)))
        g.key("space", hold=0.3)
        time.sleep(1.0)
        g.check("paused" not in title(g), "space again goes on (%r)" % title(g))
        g.key("q", hold=0.3)
        rc = g.wait_exit(20)
        g.check(rc == 0, "Q ends the viewer (got %s)" % rc)
        g.check(g.read_scores() is None, "watching wrote no progress file")
        return g.failures


if __name__ == "__main__":
    E.run(main)
