#!/usr/bin/env python3
"""Times brxasm on the listings of the compiler benchmark's maximal sources.

Each source (bench/compiler/make_source.py, scales 0.5 and 1 by default) is compiled by brxc
with the assembler tests' stand-in templates; brxasm then assembles the listing several times.
Reports per size: listing size and lines, story file size, median wall time and peak memory
(maximum resident set size of the brxasm process). Assembly must grow linearly with the
listing, so the time per megabyte should stay about the same between the two sizes."""
import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
sys.path.insert(0, os.path.join(ROOT, "bench"))
from timing import median_and_peak, run_once  # noqa: E402


def make_listing(brxc, library, directory, scale):
    source = os.path.join(directory, f"maximal_{scale}.sce")
    subprocess.run([sys.executable, os.path.join(ROOT, "bench", "compiler", "make_source.py"), source,
                    "--scale", str(scale)], check=True)
    run_once(brxc, [source], dict(os.environ, BRXCLIBPATH=library))
    return os.path.splitext(source)[0] + ".ula"


def measure(brxasm, listing, runs):
    story = os.path.splitext(listing)[0] + ".ulx"
    median_s, peak_mb = median_and_peak(brxasm, ["-i", listing, "-o", story], runs)
    with open(listing, "rb") as f:
        lines = sum(1 for _ in f)
    return {
        "listing_mb": os.path.getsize(listing) / 1e6,
        "lines": lines,
        "story_mb": os.path.getsize(story) / 1e6,
        "median_s": median_s,
        "peak_mb": peak_mb,
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("brxasm", help="the brxasm program, e.g. build/bin/brxasm")
    parser.add_argument("brxc", help="the brxc program that writes the listings")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--scales", type=float, nargs="+", default=[0.5, 1.0])
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as directory:
        # brxc rewrites bxl/plugin.bxl: work on a copy of the templates.
        library = os.path.join(directory, "library")
        subprocess.run(["cp", "-r", os.path.join(ROOT, "tests", "assembler", "templates"), library], check=True)
        print("scale  listing MB    lines  story MB  median s  peak MB  s per listing MB")
        for scale in args.scales:
            listing = make_listing(os.path.abspath(args.brxc), library, directory, scale)
            r = measure(os.path.abspath(args.brxasm), listing, args.runs)
            print(f"{scale:5.2f}  {r['listing_mb']:10.2f}  {r['lines']:7d}  {r['story_mb']:8.2f}  "
                  f"{r['median_s']:8.3f}  {r['peak_mb']:7.1f}  {r['median_s'] / r['listing_mb']:16.4f}")


if __name__ == "__main__":
    main()
