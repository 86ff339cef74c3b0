#!/usr/bin/env python3
"""The reader's figures against its goals, from reader_bench's JSON output
(--benchmark_out=FILE --benchmark_out_format=json), one file per run:

    goals.py RUN.json [RUN.json ...]

For each shape at 16 MB: vs_null (the null reader's time over the
reader's: 1 would be the null reader's speed, higher is faster), the
reader's and the null reader's ns per byte, and the goal where the shape
has one; then each shape's cost_at_4x (its time per byte at 64 MB over that
at 16 MB). With several runs, each figure is the range over the runs.
"""
import json
import sys

# The least vs_null of each shape that has a goal; the most cost_at_4x.
VS_NULL_GOALS = {"prose": 0.40, "typical": 0.15, "dense": 0.05, "translated": 0.06,
                 "accents": 0.06}
COST_AT_4X_GOAL = 1.10


def load(paths):
    runs = []
    for path in paths:
        with open(path) as f:
            runs.append({b["name"]: b for b in json.load(f)["benchmarks"]})
    return runs


def span(values, digits):
    low, high = min(values), max(values)
    if round(low, digits) == round(high, digits):
        return f"{low:.{digits}f}"
    return f"{low:.{digits}f}-{high:.{digits}f}"


def find(run, prefix):
    for name, bench in run.items():
        if name.startswith(prefix):
            return bench
    return None


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    runs = load(sys.argv[1:])
    shapes = []
    for name in runs[0]:
        if name.startswith("shape/") and "/16MB" in name:
            shapes.append(name.split("/")[1])
    print("| shape | vs null at 16 MB | ns per byte | null ns per byte | goal |")
    print("|---|---|---|---|---|")
    for shape in shapes:
        rows = [find(r, f"shape/{shape}/16MB") for r in runs]
        rows = [r for r in rows if r is not None]
        ratios = [r["vs_null"] for r in rows]
        goal = VS_NULL_GOALS.get(shape)
        verdict = ""
        if goal is not None:
            met = min(ratios) >= goal
            verdict = f"at least {goal:.2f}: " + ("met" if met else "missed")
        print(f"| {shape} | {span(ratios, 3)} | {span([r['ns_per_byte'] for r in rows], 3)} | "
              f"{span([r['null_ns_per_byte'] for r in rows], 3)} | {verdict} |")
    print()
    print("| shape | cost at 4x (64 MB / 16 MB per byte) | null reader's | goal |")
    print("|---|---|---|---|")
    for shape in shapes:
        rows = [find(r, f"scale/{shape}") for r in runs]
        rows = [r for r in rows if r is not None]
        if not rows:
            continue
        costs = [r["cost_at_4x"] for r in rows]
        verdict = f"at most {COST_AT_4X_GOAL:.2f}: " + (
            "met" if max(costs) <= COST_AT_4X_GOAL else "missed")
        print(f"| {shape} | {span(costs, 2)} | {span([r['null_cost_at_4x'] for r in rows], 2)} | "
              f"{verdict} |")


if __name__ == "__main__":
    main()
