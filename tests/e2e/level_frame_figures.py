#!/usr/bin/env python3
# level_frame_figures.py -- plays one level of the real game without input, from its start to its win
# or lose panel, and prints the frame log's work-time figures of the level's frames. Run by hand:
#
#   tests/e2e/level_frame_figures.py [--level 6] [--cores 0-1] [--seed 11] [--limit 420] [--shot-at 60]
#
# --cores pins the game to those CPUs and gives Mesa's software renderer as many threads. QM_BIN_DIR
# names another build folder (quillmoor and Resources/) to measure.
import argparse
import time

import e2elib as E

ALL_OPEN = "".join("Level%d:3\n" % n for n in range(1, 7))
BUDGET_MS = 1000.0 / 60.0


def cpu_count(cores):
    n = 0
    for part in cores.split(","):
        lo, _, hi = part.partition("-")
        n += int(hi) - int(lo) + 1 if hi else 1
    return n


def level_over(g, s):
    thumb = s.thumb()
    return max(E.correlation(thumb, g.ref_thumb(p)) for p in ("LoseScreen.png", "WinScreen.png")) > 0.85


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--level", type=int, default=6)
    ap.add_argument("--cores", default="")
    ap.add_argument("--seed", type=int, default=11)
    ap.add_argument("--limit", type=float, default=420.0, help="seconds to wait for the level's end")
    ap.add_argument("--shot-at", type=float, default=0.0, help="seconds into the level to save a screenshot")
    args = ap.parse_args()

    env = {"LP_NUM_THREADS": str(cpu_count(args.cores))} if args.cores else {}
    with E.Game("level%d_frames" % args.level, seed=args.seed, keep_scores=ALL_OPEN, env=env) as g:
        if args.cores:
            g.launch_prefix = ["taskset", "-c", args.cores]
        g.launch()
        g.require(E.skip_to_menu(g), "the main menu appears")
        g.require(E.enter_level(g, args.level), "level %d starts" % args.level)
        started = time.time()
        if args.shot_at > 0:
            time.sleep(args.shot_at)
            print("screenshot %s" % g.save_shot("level"))
        s = g.wait_for(lambda s: level_over(g, s), args.limit, interval=2.0)
        print("%s after %.0f s" % ("the level ended" if s is not None else "no end panel", time.time() - started))
        g.close_window()
        g.wait_exit(10)
        frames = E.read_frame_log(g.frame_log) or []
        work = sorted(ms for state, ms, _ in frames if state == 2)
        if not work:
            print("no level frames in the log")
            return 1
        over = sum(1 for ms in work if ms > BUDGET_MS)
        print("level %d, %d frames: work median %.2f ms, p99 %.2f ms, max %.2f ms; over %.2f ms: %d (%.2f %%)"
              % (args.level, len(work), E.percentile(work, 50), E.percentile(work, 99), work[-1], BUDGET_MS,
                 over, 100.0 * over / len(work)))
        return g.failures


if __name__ == "__main__":
    E.run(main)
