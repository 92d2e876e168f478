#!/usr/bin/env python3
# test_kill_saves.py -- the game killed with SIGKILL at random moments while levels are left again and
# again: the progress file is always one complete old or new version, never a mix or a torn write. Then
# the ways a desktop session really ends a game in a level: the terminal's SIGHUP, SIGQUIT, the X server
# going away, and the window manager's close request; each saves before the game ends.
import os
import random
import signal
import sys
import time

import e2elib as E
from e2elib import QUIT, YES

ALL = {key: ("".join("Level%d:%d\n" % (n, v) for n in range(1, 7))).encode() for key, v in (("d", 3), ("s", 0))}


# A progress file of an older shape (one line): a save writes all six lines, so it shows that one ran.
PARTIAL = "Level1:2\n"
SAVED = b"Level1:2\nLevel2:0\nLevel3:0\nLevel4:0\nLevel5:0\nLevel6:0\n"


def stopped_in_a_level(name, stop, expected_rc):
    """Level 1 running, then `stop(g)`: the game ends by itself with expected_rc, the file saved."""
    with E.Game("stop_" + name, keep_scores=PARTIAL) as g:
        g.launch()
        g.require(E.skip_to_menu(g), "%s: the main menu appears" % name)
        g.require(E.enter_level(g, 1), "%s: level 1 starts" % name)
        time.sleep(1.0)
        stop(g)
        rc = g.wait_exit(15)
        g.check(rc == expected_rc, "%s: the game ends by itself with exit code %s (got %s)" % (name, expected_rc, rc))
        g.check(g.read_scores() == SAVED, "%s: the level was left and the progress file saved (%r)"
                % (name, g.read_scores()))
        if expected_rc != 0:
            said = [line for line in g.output().splitlines() if "connection to the X server was lost" in line]
            g.check(len(said) == 1, "%s: one line says why the game ended (%s)" % (name, said))
        if rc is None:
            g.kill()
        return g.failures


def kill_x_server(g):
    g.xvfb.kill()
    g.xvfb.wait(timeout=10)
    g.xvfb = None  # also gone: its window manager


STOPS = [
    ("hangup", lambda g: os.kill(g.proc.pid, signal.SIGHUP), 0),
    ("quit_key", lambda g: os.kill(g.proc.pid, signal.SIGQUIT), 0),
    ("close_request", lambda g: g.close_window(), 0),
    ("x_server_gone", kill_x_server, 1),
]


def main():
    cycles = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 2024)
    with E.Game("kill_saves") as g:
        current = g.read_scores()
        for n in range(cycles):
            key = "d" if n % 2 == 0 else "s"
            g.launch()
            if not E.skip_to_menu(g):
                g.check(False, "cycle %d: the main menu appears" % n)
                g.kill()
                continue
            E.confirm_star_key(g, key)
            if not E.enter_level(g, 1):
                g.check(False, "cycle %d: level 1 starts" % n)
                g.kill()
                continue
            g.key("Escape")
            time.sleep(0.3)
            g.click(*QUIT)
            time.sleep(0.2)
            g.move(*YES)
            time.sleep(0.15)
            # Press Yes and kill somewhere around the frame that sees the press, leaves the level and saves.
            g.xdo("mousedown", 1)
            delay = rng.uniform(0.0, 0.05) if rng.random() < 0.5 else rng.uniform(0.0, 0.15)
            time.sleep(delay)
            g.kill()
            # The release lands on the desktop, where a window manager may open its menu and grab the
            # pointer and keyboard from the next game: Escape closes it again.
            g.xdo("mouseup", 1)
            time.sleep(0.2)
            g.key("Escape")
            after = g.read_scores()
            new = ALL[key]
            which = "new" if after == new else ("old" if after == current else "neither")
            g.check(after in (current, new), "cycle %d: killed %.0f ms after pressing Yes: the progress file is the %s "
                    "version (%r)" % (n, delay * 1000, which, after))
            current = after
        extra = sorted(set(os.listdir(os.path.join(g.work, "Resources"))) - set(os.listdir(g.resources)))
        print("files left in Resources/ besides the game's own: %s" % (extra or "none"))
        failures = g.failures
    for name, stop, rc in STOPS:
        failures += stopped_in_a_level(name, stop, rc)
    return failures


if __name__ == "__main__":
    E.run(main)
