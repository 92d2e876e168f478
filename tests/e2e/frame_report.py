#!/usr/bin/env python3
# frame_report.py -- per-screen frame work over every frame log the end-to-end runs left behind.
# Usage: frame_report.py [build folder]   (default: build/)
import glob
import os
import sys

import e2elib as E


def main():
    top = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "build")
    logs = sorted(glob.glob(os.path.join(top, "e2e-artifacts", "*", "frames-*.log")))
    merged = os.path.join(top, "e2e-artifacts", "all-frames.log")
    with open(merged, "w") as out:
        for path in logs:
            with open(path) as f:
                out.write(f.read())
    print("%d frame logs from %s" % (len(logs), os.path.join(top, "e2e-artifacts")))
    E.summarise_frame_log(merged)


if __name__ == "__main__":
    main()
