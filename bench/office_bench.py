#!/usr/bin/env python3
"""xyw odt and epub beside xyw text and html, in one run: a 2 MB document
(paper.py's paper, repeated) converted by each, and 2,000 small documents
converted by each with -j 15 into an output folder.

    office_bench.py [--xyw PATH] [--runs N] [--jobs J] [--size BYTES]
                    [--count N] [--keep DIR]

The commands run in turn (text, html, odt, epub, text, html, ...), RUNS
times each after one round that is not counted, so that a machine whose
speed drifts moves them all alike. For each it prints the median and the
lowest wall time and the peak resident memory (the largest of the runs, as
GNU time reports it), then the
ratios the goals are set in: odt and epub over html, per round and their
median, and peak memory against three times the document's size plus
16 MB. Nothing is judged: the figures are printed.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
FORMATS = ("text", "html", "odt", "epub")
MB = 1 << 20


def run_with_rusage(argv, log):
    """Wall seconds and peak resident bytes of one run of argv. GNU time
    starts it, so that the peak is that of the command alone: a process
    forked from this one would count this one's memory too."""
    start = time.perf_counter()
    done = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", str(log), *argv],
                          stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f"office_bench: {' '.join(argv)} failed ({done.returncode}): "
                 f"{done.stderr.decode(errors='replace').strip()}")
    return elapsed, int(log.read_text().split()[-1]) * 1024


def measure(commands, runs, log, prepare=None):
    """Each command RUNS times in turn after one uncounted round: its wall
    times and its largest peak memory."""
    times = {name: [] for name in commands}
    peaks = {name: 0 for name in commands}
    for round_ in range(runs + 1):
        for name, argv in commands.items():
            if prepare:
                prepare()
            seconds, peak = run_with_rusage(argv, log)
            if round_ > 0:
                times[name].append(seconds)
                peaks[name] = max(peaks[name], peak)
    return times, peaks


def report(title, times, peaks, size=None):
    print(f"\n{title}")
    print(f"  {'format':<6} {'median s':>9} {'lowest s':>9} {'peak MB':>8}")
    for name in times:
        print(f"  {name:<6} {statistics.median(times[name]):9.3f} {min(times[name]):9.3f} "
              f"{peaks[name] / MB:8.1f}")
    for name in ("odt", "epub"):
        ratios = [a / b for a, b in zip(times[name], times["html"])]
        print(f"  {name} / html: median of the rounds {statistics.median(ratios):.2f} "
              f"(lowest {min(ratios):.2f}, highest {max(ratios):.2f})")
    if size is not None:
        bound = 3 * size + 16 * MB
        for name in ("odt", "epub"):
            print(f"  {name} peak {peaks[name] / MB:.1f} MB against 3 x {size / MB:.1f} MB + 16 MB"
                  f" = {bound / MB:.1f} MB: {peaks[name] / bound:.2f} of it")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--xyw", default=str(HERE.parent / "build/bench/cli/xyw"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--jobs", type=int, default=15)
    parser.add_argument("--size", type=int, default=2 * MB)
    parser.add_argument("--count", type=int, default=2000)
    parser.add_argument("--keep", help="write the documents and outputs here (kept)")
    args = parser.parse_args()
    xyw = os.path.abspath(args.xyw)
    if not os.access("/usr/bin/time", os.X_OK):
        sys.exit("office_bench: needs GNU time (/usr/bin/time, Debian's package time)")
    if not os.access(xyw, os.X_OK):
        sys.exit(f"office_bench: no xyw at {xyw}; build the tool first (see bench/README.md)")
    probe = subprocess.run([xyw, "odt", "--help"], capture_output=True)
    if probe.returncode != 0:
        sys.exit(f"office_bench: {xyw} has no odt subcommand (built without librevenge?)")

    work = Path(args.keep) if args.keep else Path(tempfile.mkdtemp(prefix="office_bench."))
    work.mkdir(parents=True, exist_ok=True)
    try:
        paper = work / "paper.xyw"
        many = work / "many"
        subprocess.run([sys.executable, str(HERE / "paper.py"), "repeated", str(paper),
                        str(args.size)], check=True)
        if many.exists():
            shutil.rmtree(many)
        subprocess.run([sys.executable, str(HERE / "paper.py"), "many", str(many),
                        str(args.count)], check=True)
        size = paper.stat().st_size

        one = {f: [xyw, f, "-q", "--date", "2000-01-01", "-o", str(work / f"paper.{f}"),
                   str(paper)] for f in FORMATS}
        times, peaks = measure(one, args.runs, work / "time.log")
        report(f"one document of {size / MB:.2f} MB ({args.runs} runs each)", times, peaks, size)

        out = work / "out"

        def empty_output():
            if out.exists():
                shutil.rmtree(out)

        batch = {f: [xyw, f, "-q", "-j", str(args.jobs), "--date", "2000-01-01", "-o", str(out),
                     str(many)] for f in FORMATS}
        total = sum(p.stat().st_size for p in many.iterdir())
        times, peaks = measure(batch, args.runs, work / "time.log", empty_output)
        report(f"{args.count} documents of {total / args.count / 1024:.1f} KB on average, "
               f"-j {args.jobs} ({args.runs} runs each)", times, peaks)
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
