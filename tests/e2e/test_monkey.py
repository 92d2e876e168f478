#!/usr/bin/env python3
# test_monkey.py -- a monkey run: random clicks, drags and keys across every screen for a given time.
# The game must never crash, report a sanitizer error or stop on a GL error, and its resident memory
# must stay flat once the first minutes are over. Usage: test_monkey.py [seconds] [seed]
import os
import random
import sys
import time

import e2elib as E

# Buttons of every screen, so the monkey gets past the menus often enough to reach every state.
BUTTONS = (
    E.LEVEL_BUTTONS
    + E.LEVEL_BUTTONS[:1] * 4                                      # level 1 is always open
    + [(300, -100), (300, -165), (300, -35)]                       # menu: how to play, credits, mute
    + [(0, 20), (0, -45), (0, -110), (300, 180), (300, 120)]       # pause menu
    + [(-75, -25), (75, -25), (-75, -155), (75, -155)]             # confirm, options, lose; win
    + [(180, -200), (330, 250)]                                    # back of credits / how to play; pause
    + [(-240, 145), (-240, 145), (-240, 83), (-240, -165), (0, -228)]  # mode panel: Play, a challenge, Endless, Back
    + [(-300, -245)]                                               # the run of the day
)
KEYS = ["Escape", "Escape", "space", "d", "s", "Return"]
BAD_OUTPUT = ("AddressSanitizer", "LeakSanitizer", "runtime error:", "UndefinedBehaviorSanitizer",
              "CHECK_GL_ERROR", "ZK_FATAL_ERROR", "ZK_ASSERT_MESG", "HALT")


def split_leaks(out):
    """Leak reports of the leak checker, split into ours and those whose every frame lies in a library
    that was already unloaded at exit (SDL unloads the X libraries), which no suppression can name."""
    ours, external = [], []
    block = []
    for line in out.splitlines() + [""]:
        if line.startswith(("Direct leak", "Indirect leak")):
            block = [line]
        elif block and line.strip():
            block.append(line)
        elif block:
            # Past the allocator's own frame, a frame of ours is symbolized ("#1 0x... in Tile::SetMesh()
            # .../Tile.cpp:12"); code of an unloaded library shows only as an address in some module.
            frames = [l for l in block[1:] if l.strip().startswith("#")][1:]
            foreign = bool(frames) and all(" in " not in l for l in frames)
            (external if foreign else ours).append("\n".join(block))
            block = []
    return ours, external


def rss_kb(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def act(g, rng):
    r = rng.random()
    if r < 0.35:
        x, y = rng.uniform(-400, 399), rng.uniform(-299, 300)
        # Mostly spare the menu's Exit button, so that runs last long enough to show a memory trend.
        while abs(x - 300) < 62 and abs(y + 230) < 32 and rng.random() < 0.8:
            x, y = rng.uniform(-400, 399), rng.uniform(-299, 300)
        g.click(x, y, hold=rng.uniform(0.05, 0.2))
    elif r < 0.60:
        x, y = rng.choice(BUTTONS)
        g.click(x + rng.uniform(-20, 20), y + rng.uniform(-10, 10))
    elif r < 0.80:
        a = E.tile_position(rng.randrange(100))
        b = E.tile_position(rng.randrange(100))
        g.drag(a, b, steps=rng.randint(1, 6))
    elif r < 0.97:
        g.key(rng.choice(KEYS))
    elif r < 0.997:
        g.move(rng.uniform(-400, 399), rng.uniform(-299, 300))
        time.sleep(rng.uniform(0.5, 3.0))
    else:
        return "close"
    return None


def main():
    seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 180.0
    seed = int(sys.argv[2]) if len(sys.argv) > 2 else 77
    rng = random.Random(seed)
    env = {"ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "abort_on_error=0:detect_leaks=1"),
           "UBSAN_OPTIONS": os.environ.get("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1"),
           "LSAN_OPTIONS": os.environ.get("LSAN_OPTIONS", "suppressions=" + os.path.join(
               os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "lsan.supp"))}
    with E.Game("monkey", seed=seed, env=env) as g:
        start = time.time()
        runs, normal_ends, samples = 0, 0, []
        last_sample = 0.0
        states = set()
        while time.time() - start < seconds:
            g.launch()
            runs += 1
            pid = g.proc.pid
            while time.time() - start < seconds and g.proc.poll() is None:
                if act(g, rng) == "close":
                    g.close_window()
                    time.sleep(0.5)
                now = time.time() - start
                if now - last_sample >= 10.0 and g.proc.poll() is None:
                    kb = rss_kb(pid)
                    if kb:
                        samples.append((now, runs, kb))
                    last_sample = now
            if g.proc.poll() is None:
                g.close_window()
            rc = g.wait_exit(30)
            out = g.output()
            ours, external = split_leaks(out)
            if external and not ours:
                print("run %d: %d leak reports inside unloaded system libraries only (not ours)" % (runs, len(external)))
            if rc == 1 and external and not ours:
                rc = 0
            if rc is None:
                g.check(False, "run %d: the game ends within 30 s of its window being closed" % runs)
                g.kill()
            elif rc == 0:
                normal_ends += 1
            else:
                g.check(False, "run %d ended with exit code %s" % (runs, rc))
            bad = [line for line in out.splitlines() if any(b in line for b in BAD_OUTPUT)
                   and not (external and not ours and ("LeakSanitizer" in line or "leaked in" in line))]
            bad += ["leak: " + b.splitlines()[0] for b in ours]
            g.check(not bad, "run %d: no sanitizer report, GL error or fatal stop%s"
                    % (runs, (": " + " | ".join(bad[:5])) if bad else ""))
            if bad or rc not in (0, None):
                print(out[-6000:])
            figures, order = g.frame_figures()
            states.update(order)
        print("monkey: %d runs in %.0f s, %d normal ends; states seen: %s"
              % (runs, time.time() - start, normal_ends, ", ".join(E.STATE_NAMES.get(s, str(s)) for s in sorted(states))))
        print("resident memory samples (s, run, MB): " + " ".join("%.0f:%d:%.1f" % (t, r, kb / 1024.0) for t, r, kb in samples))
        # Flat memory: within the longest run, the peak of its last third may not exceed the peak of its
        # middle third by more than a margin. Peaks, because each screen has its own footprint; a run
        # of five minutes at least, because the monkey visits every screen only in that time.
        by_run = {}
        for t, r, kb in samples:
            by_run.setdefault(r, []).append((t, kb))
        longest = max(by_run.values(), key=len) if by_run else []
        if len(longest) >= 30:
            settle = [kb for t, kb in longest[len(longest) // 3:2 * len(longest) // 3]]
            tail = [kb for t, kb in longest[2 * len(longest) // 3:]]
            growth = max(tail) / float(max(settle))
            g.check(growth < 1.15, "resident memory is flat after the first part of the longest run "
                    "(last third peaks at %.2f x the middle third)" % growth)
        else:
            print("resident memory: runs too short for a trend (%d samples in the longest)" % len(longest))
        g.check(len(states) >= 4, "the monkey reached at least four screens (%d)" % len(states))
        return g.failures


if __name__ == "__main__":
    E.run(main)
