#!/usr/bin/env python3
"""Time from starting the dialog to its window on the screen, as the host starts it.

For each drawing, RUNS times (after one run not counted): copies the program and the drawing
into a fresh folder (as the host leaves them), starts the program and polls the X server
(xdotool) until a visible window named "q907" is mapped, then ends the program. Prints the
median, fastest and slowest times per drawing as a table. A round of polling takes 2 to 5 ms,
which bounds the precision. Runs on the X server in $DISPLAY; with --wine the program is a
Windows one, run through scripts/wine, whose desktop is first moved to that server (the
prefix must exist: scripts/wine --start). Not part of CI.

  xvfb-run -a -s "-screen 0 1024x768x24" bench/dialog_start.py build/default/bin/q907 \
      examples/JWC_TEMP.TXT build/bench-data/small_1000_cp932.txt
  xvfb-run -a -s "-screen 0 1024x768x24" bench/dialog_start.py --wine \
      build/windows/bin/q907.exe examples/JWC_TEMP.TXT
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def window_shown():
    r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "q907"],
                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return r.returncode == 0 and r.stdout.strip() != b""


def one_run(program, drawing, wine, root):
    with tempfile.TemporaryDirectory() as d:
        exe = os.path.join(d, os.path.basename(program))
        shutil.copy2(program, exe)
        shutil.copy2(drawing, os.path.join(d, "JWC_TEMP.TXT"))
        cmd = [os.path.join(root, "scripts", "wine"), exe] if wine else [exe]
        start = time.monotonic()
        p = subprocess.Popen(cmd, cwd=d, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             start_new_session=True)
        try:
            while not window_shown():
                if p.poll() is not None:
                    raise RuntimeError(f"{program} ended before its window appeared")
                if time.monotonic() - start > 60:
                    raise RuntimeError("no window after 60 s")
                time.sleep(0.002)
            return time.monotonic() - start
        finally:
            try:
                os.killpg(p.pid, 9)
            except ProcessLookupError:
                pass
            p.wait()
            # The window must be gone before the next run looks for one.
            while window_shown():
                time.sleep(0.01)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", type=int, default=11)
    ap.add_argument("--wine", action="store_true")
    ap.add_argument("program")
    ap.add_argument("drawings", nargs="+")
    a = ap.parse_args()
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    os.environ.pop("QT_QPA_PLATFORM", None)  # a real window, not Qt's offscreen one
    if a.wine:
        subprocess.run([os.path.join(root, "scripts", "wine"), "--display"], check=True)
    one_run(a.program, a.drawings[0], a.wine, root)  # warm-up: caches, Wine's server
    print("| drawing | size | runs | median ms | fastest ms | slowest ms |")
    print("|---|---:|---:|---:|---:|---:|")
    for drawing in a.drawings:
        times = [one_run(a.program, drawing, a.wine, root) * 1000 for _ in range(a.runs)]
        size = os.path.getsize(drawing)
        print(f"| {os.path.basename(drawing)} | {size / 1024:.1f} KB | {a.runs} | "
              f"{statistics.median(times):.0f} | {min(times):.0f} | {max(times):.0f} |")
        sys.stdout.flush()


if __name__ == "__main__":
    main()
