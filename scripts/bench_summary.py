#!/usr/bin/python3
"""Prints one table of every ratio counter in Google Benchmark JSON files.

Usage: bench_summary.py AIMS_FILE RESULT.json...

A counter is listed when an aim in AIMS_FILE names it, or when its name says
it is a ratio (ratio, per_..., ..._over_..., x_...). Each row shows the
benchmark, the counter, its value, the aim and whether the aim holds. Runs
with repetitions are shown by their median. The exit status is 0 whatever
the values are: the table is for reading.
"""
import fnmatch
import json
import re
import sys

RATIO_NAME = re.compile(r"ratio|(^|_)per_|_over_|^x_")
RUN_OPTIONS = re.compile(r"/(iterations|repeats|min_time|threads):[^/]*|/(manual|real)_time")

# Keys of a benchmark entry that are not user counters.
STANDARD_KEYS = {
    "name", "family_index", "per_family_instance_index", "run_name", "run_type",
    "repetitions", "repetition_index", "threads", "iterations", "real_time",
    "cpu_time", "time_unit", "aggregate_name", "aggregate_unit", "error_occurred",
    "error_message", "label", "bytes_per_second", "items_per_second", "skipped",
}


def read_aims(path):
    """Returns (glob, counter, comparison, value) rows of the aims file."""
    aims = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            fields = line.split()
            if len(fields) != 4 or fields[2] not in ("<=", ">="):
                raise ValueError(f"{path}:{number}: expected 'benchmark counter <=|>= value'")
            aims.append((fields[0], fields[1], fields[2], float(fields[3])))
    return aims


def shown_entries(benchmarks):
    """Iteration entries, or the medians where a run has repetitions."""
    with_median = {b.get("run_name") for b in benchmarks
                   if b.get("run_type") == "aggregate" and b.get("aggregate_name") == "median"}
    for b in benchmarks:
        if b.get("run_name") in with_median:
            if b.get("run_type") == "aggregate" and b.get("aggregate_name") == "median":
                yield b
        elif b.get("run_type", "iteration") == "iteration":
            yield b


def short_name(name):
    """The name without the run options every entry of a family shares."""
    return RUN_OPTIONS.sub("", name)


def rows(aims, benchmarks):
    aimed_counters = {a[1] for a in aims}
    for b in shown_entries(benchmarks):
        name = b.get("run_name", b["name"])
        if b.get("error_occurred"):
            # A benchmark that stopped with an error holds none of its aims.
            yield short_name(name), "error", b.get("error_message", ""), "-", "NO"
            continue
        for counter, value in b.items():
            if counter in STANDARD_KEYS or not isinstance(value, (int, float)):
                continue
            if counter not in aimed_counters and not RATIO_NAME.search(counter):
                continue
            aim = next((a for a in aims if a[1] == counter and fnmatch.fnmatchcase(name, a[0])),
                       None)
            if aim is None:
                yield short_name(name), counter, f"{value:.3g}", "-", "-"
                continue
            holds = value <= aim[3] if aim[2] == "<=" else value >= aim[3]
            yield (short_name(name), counter, f"{value:.3g}", f"{aim[2]} {aim[3]:g}",
                   "yes" if holds else "NO")


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    aims = read_aims(argv[1])
    table = []
    for path in argv[2:]:
        try:
            with open(path, encoding="utf-8") as f:
                table.extend(rows(aims, json.load(f).get("benchmarks", [])))
        except (OSError, ValueError) as error:
            print(f"{path}: no results ({error})", file=sys.stderr)
    header = ("benchmark", "counter", "value", "aim", "holds")
    text = [header] + table
    widths = [max(len(r[i]) for r in text) for i in range(len(header))]
    for r in text:
        print("  ".join(cell.ljust(w) for cell, w in zip(r, widths)).rstrip())
    if not table:
        print("(no ratio counters in the results)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
