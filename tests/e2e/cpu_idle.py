#!/usr/bin/env python3
# cpu_idle.py -- CPU use and frame timing of the game idle in the main menu and in a quiet level, at
# 1280x720 under the software renderer: cpu_idle.py [EXECUTABLE] [SECONDS]. Not a test: it prints figures.
import os
import sys
import time

import e2elib as E


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def measure(g, seconds):
    """Share of one core used over `seconds`, and the frame times and work times logged meanwhile."""
    with open(g.frame_log) as f:
        skip = sum(1 for _ in f)
    c0, t0 = cpu_seconds(g.proc.pid), time.time()
    time.sleep(seconds)
    c1, t1 = cpu_seconds(g.proc.pid), time.time()
    with open(g.frame_log) as f:
        lines = f.readlines()[skip:]
    rows = [line.split() for line in lines if len(line.split()) == 3]
    return (100.0 * (c1 - c0) / (t1 - t0), sorted(float(r[2]) for r in rows), sorted(float(r[1]) for r in rows))


def main():
    exe = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else None
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
    with E.Game("cpu-idle", exe=exe) as g:
        g.launch()
        g.require(E.skip_to_menu(g), "menu")
        g.move(*E.PARK)
        time.sleep(1.0)
        for name in ("menu", "level"):
            if name == "level":
                g.require(E.enter_level(g, 1), "level 1")
                time.sleep(1.0)
            cpu, d, work = measure(g, seconds)
            print("%-5s cpu %5.1f %% of one core   frames %4d   delta median %.3f ms  p99 %.3f ms   work median %.2f ms"
                  % (name, cpu, len(d), E.percentile(d, 50), E.percentile(d, 99), E.percentile(work, 50)))
    return g.failures


if __name__ == "__main__":
    E.run(main)
