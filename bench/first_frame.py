#!/usr/bin/env python3
"""Process start to first presented frame, timed as whole processes in pairs.

Each round starts the plain SDL program (first-frame-floor) and the game headless (wickwater-bot, whose
first frame is the loading view), one after the other in alternating order. Both print a line right after
their first presented frame; the time from starting the process to that line is the figure (shutting down
is not part of it), and the peak resident memory of the whole run is noted too, as each program reports its
own high-water mark at its end ("peak memory: N KiB"; the rusage of a child would also count the memory of
this Python process it was forked from, which the kernel carries across the exec). Prints the median of
each side, their ratio and the goal (the game at most 2 times the plain program).

    python3 bench/first_frame.py [--build build] [--runs 21] [--game PROGRAM] [--also PROGRAM]

--game times another program than the build's wickwater-bot; --also adds a second build of the game to
the same rounds (e.g. the code before a change, copied beside the build's package folder).
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

GOAL = 2.0


MARK = "first frame presented"
PEAK = "peak memory: "


def run_once(cmd, env):
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
    elapsed = None
    peak_kib = None
    for line in proc.stdout:
        text = line.decode(errors="replace").strip()
        if elapsed is None and text == MARK:
            elapsed = (time.perf_counter() - start) * 1000
        elif text.startswith(PEAK):
            peak_kib = int(text[len(PEAK):].split()[0])
    proc.wait()
    if elapsed is None:
        sys.exit(f"first_frame.py: {' '.join(cmd)} never printed \"{MARK}\"")
    if proc.returncode != 0:
        sys.exit(f"first_frame.py: {' '.join(cmd)} exited with {proc.returncode}")
    if peak_kib is None:
        sys.exit(f"first_frame.py: {' '.join(cmd)} never printed its peak memory")
    return elapsed, peak_kib / 1024  # ms, MiB


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build", help="the build folder (default: build)")
    parser.add_argument("--game", help="the game program (default: <build>/wickwater-bot)")
    parser.add_argument("--also", metavar="PROGRAM",
                        help="another build of the game timed in the same rounds (e.g. the code before a change)")
    parser.add_argument("--runs", type=int, default=21, help="rounds of one run each (default: 21)")
    args = parser.parse_args()

    data = tempfile.mkdtemp(prefix="ww-first-frame-")
    # A fixed data folder, so the game does not spend its start making and removing a fresh one.
    def game_run(program):
        # The bot draws only when asked: --draw-every-frame makes its first frame (run before the script)
        # a drawn and presented one, like the game's window.
        return [program, "--data-dir", data, "--draw-every-frame", "--peak-memory", "--do", "echo " + MARK]

    programs = [("floor", [os.path.join(args.build, "bench", "first-frame-floor")]),
                ("game", game_run(args.game or os.path.join(args.build, "wickwater-bot")))]
    if args.also:
        programs.append(("also", game_run(args.also)))
    for _, cmd in programs:
        if not os.access(cmd[0], os.X_OK):
            sys.exit(f"first_frame.py: {cmd[0]} is missing; build first (make build)")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")

    # One warm-up run of each, so that all start from a warm file cache.
    for _, cmd in programs:
        run_once(cmd, env)
    times = {name: [] for name, _ in programs}
    memory = {name: [] for name, _ in programs}
    for i in range(args.runs):
        # Each program goes first in turn, and the order alternates, so that drift is shared.
        order = programs[i % len(programs):] + programs[:i % len(programs)]
        if (i // len(programs)) % 2:
            order.reverse()
        for name, cmd in order:
            ms, mib = run_once(cmd, env)
            times[name].append(ms)
            memory[name].append(mib)

    f, fm = statistics.median(times["floor"]), statistics.median(memory["floor"])
    print(f"plain SDL program presenting one frame: {f:.1f} ms, {fm:.0f} MiB")
    for name, label in (("game", "game"), ("also", "other build")):
        if name not in times:
            continue
        g, gm = statistics.median(times[name]), statistics.median(memory[name])
        ratio = g / f
        print(f"{label + ' to its first presented frame:':39} {g:.1f} ms, {gm:.0f} MiB: ratio {ratio:.2f} "
              f"(goal at most {GOAL:.1f}: {'met' if ratio <= GOAL else 'missed'})")
    print(f"medians of {args.runs} interleaved rounds")


if __name__ == "__main__":
    main()
