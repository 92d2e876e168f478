#!/usr/bin/env python3
# level_frame_figures_web.py -- tests/e2e/level_frame_figures.py for the page: one level played
# without input in headless chromium (SwiftShader WebGL) from its start to its end panel, and the
# work-time figures of its frames from the game's frame log. Run by hand after scripts/build-web.sh:
#
#   tests/web/level_frame_figures_web.py [--level 6] [--cores 0-1] [--seed 11] [--limit 420]
import argparse
import os
import time

import weblib as W

E = W.E
import level_frame_figures as F  # noqa: E402  (tests/e2e, on the path through weblib)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--level", type=int, default=6)
    ap.add_argument("--cores", default="")
    ap.add_argument("--seed", type=int, default=11)
    ap.add_argument("--limit", type=float, default=420.0)
    args = ap.parse_args()
    g = W.Page("level%d_frames" % args.level, prefix=["taskset", "-c", args.cores] if args.cores else [])
    try:
        g.open()
        g.require(g.wait_for(lambda s: g.frames() > 0, 30) is not None, "the page runs")
        g.browser.eval("FS.mkdirTree(%r); FS.writeFile(%r, %r)" % (W.HOME, W.HOME + "Scores.txt", F.ALL_OPEN))
        g.browser.eval("new Promise(function (done) { FS.syncfs(false, done); })", await_promise=True)
        g.open("?seed=%d&framelog" % args.seed)
        g.require(g.wait_for(lambda s: g.frames() > 0, 30) is not None, "the page runs again")
        g.require(E.skip_to_menu(g), "the main menu appears")
        g.require(E.enter_level(g, args.level), "level %d starts" % args.level)
        started = time.time()
        s = g.wait_for(lambda s: F.level_over(g, s), args.limit, interval=2.0)
        print("%s after %.0f s" % ("the level ended" if s is not None else "no end panel", time.time() - started))
        log = os.path.join(g.work, "frames.log")
        with open(log, "w") as f:
            f.write(g.read_file("/tmp/frames.log") or "")
        work = sorted(ms for state, ms, _ in (E.read_frame_log(log) or []) if state == 2)
        g.require(work, "level frames in the log")
        over = sum(1 for ms in work if ms > F.BUDGET_MS)
        print("level %d, %d frames: work median %.2f ms, p99 %.2f ms, max %.2f ms; over %.2f ms: %d (%.2f %%)"
              % (args.level, len(work), E.percentile(work, 50), E.percentile(work, 99), work[-1], F.BUDGET_MS,
                 over, 100.0 * over / len(work)))
        return g.failures
    finally:
        g.close()


if __name__ == "__main__":
    E.run(main)
