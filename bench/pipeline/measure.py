#!/usr/bin/env python3
"""Times prexol, brxc, brxasm and their pipeline against Inform 6 and against each stage's floor.

Called by run.sh. For every scale: the maximal source (bench/compiler/make_source.py), its
Inform 6 equivalent (make_inform.py) and paired runs: every round runs each program once, in an
order that turns from round to round, so that the load of a shared machine falls on all of
them alike; the figures are medians over the rounds. Peak memory is the largest resident set
of the process, as /usr/bin/time reports it."""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")


def run_once(report, args, env=None):
    """Wall time and peak memory in MB. /usr/bin/time starts the program from a small process, so
    the peak is the program's own and not the fork of this script."""
    start = time.perf_counter()
    status = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report] + args,
                            stdout=subprocess.DEVNULL, env=env).returncode
    elapsed = time.perf_counter() - start
    if status != 0:
        sys.exit(f"failed: {' '.join(args)}")
    with open(report) as f:
        return elapsed, int(f.read().split()[-1]) / 1024


def prepare(directory, scale):
    name = os.path.join(directory, f"m{scale}")
    subprocess.run([sys.executable, os.path.join(ROOT, "bench", "compiler", "make_source.py"),
                    name + ".TMP", "--scale", str(scale)], check=True)
    subprocess.run([sys.executable, os.path.join(HERE, "make_inform.py"), name + ".TMP", name + ".inf"],
                   check=True)
    return name


def jobs(args, name, env):
    """The programs of one round, by name: (command, environment)."""
    def size(path):
        return str(os.path.getsize(path)) if os.path.exists(path) else "0"
    return {
        "prexol": ([os.path.join(args.bin, "prexol"), name + ".TMP"], None),
        "brxc": ([os.path.join(args.bin, "brxc"), name + ".sce"], env),
        "brxasm": ([os.path.join(args.bin, "brxasm"), "-i", name + ".ula", "-o", name + ".ulx"], None),
        "inform": ([args.inform, "-G", name + ".inf", name + "-i6.ulx"], None),
        "floor prexol": ([args.floor, name + ".TMP", name + ".fl", size(name + ".sce")], None),
        "floor brxc": ([args.floor, name + ".sce", name + ".fl", size(name + ".ula"), name + ".fl2",
                        size(name + ".txt")], None),
        "floor brxasm": ([args.floor, name + ".ula", name + ".fl", size(name + ".ulx")], None),
    }


def measure(args, directory, scale, env):
    name = prepare(directory, scale)
    report = os.path.join(directory, ".peak")
    for program in ("prexol", "brxc", "brxasm"):  # the outputs whose sizes the floors take
        command, environment = jobs(args, name, env)[program]
        run_once(report, command, environment)
    table = jobs(args, name, env)
    order = list(table)
    times = {key: [] for key in order}
    peaks = {key: 0.0 for key in order}
    times["pipeline"] = []
    for round_number in range(args.runs):
        turned = order[round_number % len(order):] + order[:round_number % len(order)]
        for key in turned:
            elapsed, peak = run_once(report, *table[key])
            times[key].append(elapsed)
            peaks[key] = max(peaks[key], peak)
        times["pipeline"].append(times["prexol"][-1] + times["brxc"][-1] + times["brxasm"][-1])
    median = {key: statistics.median(values) for key, values in times.items()}
    sizes = {ext: os.path.getsize(name + ext) / 1e6 for ext in (".sce", ".ula", ".ulx")}
    return {"scale": scale, "median": median, "peak": peaks, "sizes": sizes}


# The three tables: a column is a heading and the figure it shows of one scale's results.
TIMES = [
    ("source MB", lambda r: r["sizes"][".sce"]), ("listing MB", lambda r: r["sizes"][".ula"]),
    ("story MB", lambda r: r["sizes"][".ulx"]), ("prexol s", lambda r: r["median"]["prexol"]),
    ("brxc s", lambda r: r["median"]["brxc"]), ("brxasm s", lambda r: r["median"]["brxasm"]),
    ("pipeline s", lambda r: r["median"]["pipeline"]), ("inform6 s", lambda r: r["median"]["inform"]),
    ("pipeline/inform6", lambda r: r["median"]["pipeline"] / r["median"]["inform"]),
]
FLOORS = [
    ("prexol/floor", lambda r: r["median"]["prexol"] / r["median"]["floor prexol"]),
    ("brxc/floor", lambda r: r["median"]["brxc"] / r["median"]["floor brxc"]),
    ("brxasm/floor", lambda r: r["median"]["brxasm"] / r["median"]["floor brxasm"]),
    ("peak MB prexol", lambda r: r["peak"]["prexol"]), ("brxc", lambda r: r["peak"]["brxc"]),
    ("brxasm", lambda r: r["peak"]["brxasm"]), ("inform6", lambda r: r["peak"]["inform"]),
    ("brxasm peak/listing", lambda r: r["peak"]["brxasm"] / r["sizes"][".ula"]),
]
DOUBLINGS = [(key, key) for key in ("prexol", "brxc", "brxasm", "pipeline", "inform")]


def print_table(first, columns, rows):
    widths = [max(len(heading), 7) for heading, _ in columns]
    print("  ".join([f"{first:>10}"] + [f"{h:>{w}}" for (h, _), w in zip(columns, widths)]))
    for label, row in rows:
        print("  ".join([f"{label:>10}"] + [f"{figure(row):{w}.3f}" for (_, figure), w in zip(columns, widths)]))
    print()


def print_results(results):
    print_table("scale", TIMES, [(f"{r['scale']:g}", r) for r in results])
    print_table("scale", FLOORS, [(f"{r['scale']:g}", r) for r in results])
    pairs = [(a, b) for a, b in zip(results, results[1:]) if b["scale"] == 2 * a["scale"]]
    print("time at twice the scale / time")
    print_table("doubling", [(heading, lambda pair, k=key: pair[1]["median"][k] / pair[0]["median"][k])
                             for heading, key in DOUBLINGS],
                [(f"{a['scale']:g}->{b['scale']:g}", (a, b)) for a, b in pairs])


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--bin", required=True, help="the folder of prexol, brxc, brxasm and bxl/")
    parser.add_argument("--floor", required=True, help="the floor program")
    parser.add_argument("--inform", default="inform6")
    parser.add_argument("--dir", required=True, help="working folder (a memory file system is best)")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--scales", type=float, nargs="+", default=[0.25, 0.5, 1, 2, 4])
    args = parser.parse_args()
    library = os.path.join(args.dir, "lib")
    # brxc rewrites plugin.bxl: a copy of the library, without the temporaries of a brxc writing there now.
    shutil.copytree(os.path.join(args.bin, "bxl"), os.path.join(library, "bxl"), ignore=shutil.ignore_patterns(".*"))
    env = dict(os.environ, BRXCLIBPATH=library)
    print(f"{args.runs} paired rounds per scale, medians; programs from {os.path.abspath(args.bin)}; "
          f"{len(os.sched_getaffinity(0))} usable processors, load {os.getloadavg()[0]:.1f}")
    print_results([measure(args, args.dir, scale, env) for scale in args.scales])


if __name__ == "__main__":
    main()
