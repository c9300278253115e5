#!/usr/bin/env python3
"""Times brxc on generated maximal sources at two sizes (scale 0.5 and 1 by default).

Reports per size: source size, listing size, median wall time of several runs and peak
memory (maximum resident set size of the brxc process). Compilation must grow linearly with
the source, so the time per megabyte should stay about the same between the two sizes."""
import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
from timing import median_and_peak  # noqa: E402


def measure(brxc, library, directory, scale, runs):
    source = os.path.join(directory, f"maximal_{scale}.sce")
    subprocess.run([sys.executable, os.path.join(HERE, "make_source.py"), source,
                    "--scale", str(scale)], check=True)
    median_s, peak_mb = median_and_peak(brxc, [source], runs, dict(os.environ, BRXCLIBPATH=library))
    listing = os.path.splitext(source)[0] + ".ula"
    return {
        "scale": scale,
        "source_mb": os.path.getsize(source) / 1e6,
        "listing_mb": os.path.getsize(listing) / 1e6,
        "median_s": median_s,
        "peak_mb": peak_mb,
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("brxc", help="the brxc program, e.g. build/bin/brxc")
    parser.add_argument("--library", default=os.path.join(
        HERE, "..", "..", "tests", "compiler", "back", "library"),
        help="template library directory (default: the small test library)")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--scales", type=float, nargs="+", default=[0.5, 1.0])
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as directory:
        # brxc rewrites bxl/plugin.bxl: work on a copy of the library.
        library = os.path.join(directory, "library")
        subprocess.run(["cp", "-r", os.path.abspath(args.library), library], check=True)
        print("scale  source MB  listing MB  median s  peak MB  s per source MB")
        for scale in args.scales:
            r = measure(os.path.abspath(args.brxc), library, directory, scale, args.runs)
            print(f"{r['scale']:5.2f}  {r['source_mb']:9.2f}  {r['listing_mb']:10.2f}  "
                  f"{r['median_s']:8.3f}  {r['peak_mb']:7.1f}  {r['median_s'] / r['source_mb']:15.4f}")


if __name__ == "__main__":
    main()
