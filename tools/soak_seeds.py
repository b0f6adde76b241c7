#!/usr/bin/env python3
"""Plays many random-bot games at once and fails on any that stalls.

usage: tools/soak_seeds.py FROGCLIMB SEEDS JUMPS WORKDIR

Seeds 1..SEEDS each play JUMPS jumps headless, FROG_SOAK_CORES games at a time (default: every core).
A game stalls when it reaches its time budget before its jumps, or a miss has no run-over. A line of
progress goes to stderr every few seconds; each stalled seed is named with the command that repeats it.
"""
import concurrent.futures
import json
import os
import subprocess
import sys
import time


def play(frog, seed, jumps, work):
    store = os.path.join(work, f"store-{seed}")
    report = os.path.join(work, f"{seed}.json")
    args = [frog, "--headless", "--bot", "random", "--seed", str(seed), "--jumps", str(jumps), "--store", store,
            "--report", report]
    run = subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    try:
        with open(report) as f:
            r = json.load(f)
    except (OSError, ValueError):
        return seed, f"exit {run.returncode}, no report: {run.stderr.strip()[-300:]}", 0
    problems = []
    if r.get("ended_on_time_budget"):
        problems.append(f"reached its time budget at jump {r['jumps']}")
    elif r["jumps"] < jumps:
        problems.append(f"made {r['jumps']} of {jumps} jumps")
    if r["run_overs"] < r["misses"]:  # a run-over can also come without a miss: a glide down into it
        problems.append(f"{r['misses']} misses but {r['run_overs']} run-overs")
    if r["errors_logged"]:
        problems.append(f"{r['errors_logged']} errors logged")
    if not problems:
        subprocess.run(["rm", "-rf", store, report])
    return seed, "; ".join(problems), r["jumps"]


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    frog, seeds, jumps, work = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    os.makedirs(work, exist_ok=True)
    cores = int(os.environ.get("FROG_SOAK_CORES") or os.cpu_count() or 1)
    print(f"soak: {seeds} random-bot games of {jumps} jumps, {cores} at a time", file=sys.stderr)
    start = last = time.monotonic()
    done = jumped = 0
    stalled = []
    with concurrent.futures.ThreadPoolExecutor(cores) as pool:
        futures = [pool.submit(play, frog, seed, jumps, work) for seed in range(1, seeds + 1)]
        for future in concurrent.futures.as_completed(futures):
            seed, problem, made = future.result()
            done += 1
            jumped += made
            if problem:
                stalled.append(seed)
                print(f"soak: seed {seed}: {problem} (again: {frog} --headless --bot random --seed {seed} "
                      f"--jumps {jumps} --store \"$(mktemp -d)\")", file=sys.stderr)
            now = time.monotonic()
            if now - last >= 10 or done == seeds:
                last = now
                print(f"soak: seeds: {done}/{seeds} played, {len(stalled)} stalled, {jumped:,} jumps, "
                      f"{now - start:.0f} s", file=sys.stderr)
    print(f"soak: seeds: {seeds} games of {jumps} jumps, {len(stalled)} stalled"
          + (f" (seeds {', '.join(map(str, sorted(stalled)))}; reports in {work})" if stalled else ""))
    sys.exit(1 if stalled else 0)


if __name__ == "__main__":
    main()
