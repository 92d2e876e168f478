#!/usr/bin/env python3
# level_frame_figures.py -- plays one level of the real game without input (or, with --drag, with a
# player carrying a tower across the board for the whole level), from its start to its win or lose
# panel, and prints the frame log's work-time figures of the level's frames. Run by hand:
#
#   tests/e2e/level_frame_figures.py [--level 6] [--cores 0-1] [--seed 11] [--limit 420] [--shot-at 60] [--drag]
#
# --cores pins the game to those CPUs and gives Mesa's software renderer as many threads. QM_BIN_DIR
# names another build folder (quillmoor and Resources/) to measure.
import argparse
import os
import subprocess
import threading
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


def sweep_order(level):
    """The level's tiles row by row, every other row backwards: the cursor crosses a neighbour each step."""
    rows = {}
    for i in E.board_tiles(level):
        rows.setdefault(i // 10, []).append(i)
    order = []
    for r in sorted(rows):
        order += rows[r] if r % 2 == 0 else rows[r][::-1]
    return order


def own_shot(g):
    """A screenshot into a file of the dragger's own: the main thread takes its own meanwhile."""
    path = os.path.join(g.work, "drag-shot.ppm")
    subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:" + path], env=g.x_env(), check=True,
                   capture_output=True)
    return E.Shot(path)


def drag_across(g, level, stop):
    """Until stop is set: press on a tower (or, with none found, the first tile), carry it over every
    tile of the board, one tile a frame, and let go; the tower lands on the last free tile it crossed."""
    order = sweep_order(level)
    drags = 0
    while not stop.is_set():
        shot = own_shot(g)
        towers, _ = E.find_towers(shot, level)
        # Of the tiles that look taken, the reddest: a tower's roof, not a pale monster.
        patches = E.tile_patches(shot, level)
        towers.sort(key=lambda i: patches[i][2] - patches[i][0])
        start = towers[0] if towers else order[0]
        g.move(*E.tile_position(start))
        time.sleep(0.05)
        g.xdo("mousedown", 1)
        path = order[order.index(start):] + order[:order.index(start)] if start in order else order
        for i in path + path[::-1]:
            if stop.is_set():
                break
            g.move(*E.tile_position(i))
            time.sleep(1.0 / 60.0)
        g.xdo("mouseup", 1)
        drags += 1
    return drags


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--level", type=int, default=6)
    ap.add_argument("--cores", default="")
    ap.add_argument("--seed", type=int, default=11)
    ap.add_argument("--limit", type=float, default=420.0, help="seconds to wait for the level's end")
    ap.add_argument("--shot-at", type=float, default=0.0, help="seconds into the level to save a screenshot")
    ap.add_argument("--drag", action="store_true", help="carry a tower across the board for the whole level")
    args = ap.parse_args()

    env = {"LP_NUM_THREADS": str(cpu_count(args.cores))} if args.cores else {}
    with E.Game("level%d_frames" % args.level, seed=args.seed, keep_scores=ALL_OPEN, env=env) as g:
        if args.cores:
            g.launch_prefix = ["taskset", "-c", args.cores]
        g.launch()
        g.require(E.skip_to_menu(g), "the main menu appears")
        g.require(E.enter_level(g, args.level), "level %d starts" % args.level)
        started = time.time()
        stop = threading.Event()
        dragger = threading.Thread(target=drag_across, args=(g, args.level, stop), daemon=True)
        if args.drag:
            dragger.start()
        if args.shot_at > 0:
            time.sleep(args.shot_at)
            print("screenshot %s" % g.save_shot("level"))
        s = g.wait_for(lambda s: level_over(g, s), args.limit, interval=2.0)
        stop.set()
        if args.drag:
            dragger.join(10)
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
