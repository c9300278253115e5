"""Whole-process timings for the benchmarks: wall time and peak memory of one run."""
import os
import statistics
import subprocess
import sys
import time


def run_once(program, args, env=None):
    """Runs PROGRAM with ARGS; its wall time in seconds and its peak resident set in kilobytes."""
    start = time.perf_counter()
    child = subprocess.Popen([program] + args, stdout=subprocess.DEVNULL, env=env)
    _, status, usage = os.wait4(child.pid, 0)
    elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{os.path.basename(program)} failed on {args}")
    return elapsed, usage.ru_maxrss  # kilobytes on Linux


def median_and_peak(program, args, runs, env=None):
    """The median wall time in seconds of RUNS runs, and the highest peak memory in megabytes."""
    results = [run_once(program, args, env) for _ in range(runs)]
    return statistics.median(r[0] for r in results), max(r[1] for r in results) / 1024
