#!/usr/bin/env python3
"""Packs the sources that cannot share an ordinary unit into units of their own.

Usage: scripts/unity_packs.py BUILD_DIR [BUILD_DIR...] [--jobs N] [--size N] [--write]

The sources of cmake/unity_alone.cmake clash with some source of their
target's ordinary units, but most of them do not clash with each other. For
each target their sources are tried in packs of up to --size (8 by default)
with the compiler's -fsyntax-only, in every configured build given (a pack
must compile with every compiler that builds it: g++ for the programs,
scripts/test.sh's compiler for the tests); a source that breaks its pack is
tried in a later pack, and one that breaks three packs stays alone. --write
writes the packs to cmake/unity_packs.cmake, which cmake/Orvane.cmake reads.
The builds must have been built (precompiled headers, moc files) first.
"""
import argparse
import json
import os
import re
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from unity_clashes import ALONE, GENERATED_HEADER, ROOT, syntax_command  # noqa: E402
import subprocess  # noqa: E402

PACKS = os.path.join(ROOT, "cmake", "unity_packs.cmake")
TARGET = re.compile(r"-o \S*?CMakeFiles/([^/ ]+)\.dir/")


def alone_sources():
    with open(ALONE) as f:
        text = f.read()
    start = text.index("set(ORV_UNITY_ALONE\n") + len("set(ORV_UNITY_ALONE\n")
    return set(text[start:text.index(")\n", start)].split())


def entries_by_target(build, alone):
    """(target, source from the root) -> the source's compile entry."""
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    found = {}
    for index, entry in enumerate(entries):
        entry["index"] = index
        source = os.path.relpath(entry["file"], ROOT)
        match = TARGET.search(entry["command"])
        if source in alone and match:
            found[(match.group(1), source)] = entry
    return found


def check(builds, target, pack):
    """The sources of the pack that an error points into; empty when it compiles."""
    failing = set()
    for found in builds:
        entry = found[(target, pack[0])]
        with tempfile.NamedTemporaryFile("w", suffix=".cxx", delete=False) as unit:
            for source in pack:
                unit.write(f'#include "{os.path.join(ROOT, source)}"\n')
        try:
            command = syntax_command(entry)
            command[command.index("-c") + 1] = unit.name
            result = subprocess.run(command, cwd=entry["directory"], capture_output=True, text=True)
        finally:
            os.unlink(unit.name)
        if result.returncode == 0:
            continue
        errors = [line for line in result.stderr.splitlines()
                  if (": error:" in line or "fatal error:" in line) and not GENERATED_HEADER.search(line)]
        if not errors:
            continue
        # An error inside a member source names that source; otherwise the
        # member whose inclusion was last mentioned before it.
        last = None
        for line in result.stderr.splitlines():
            for source in pack:
                if os.path.join(ROOT, source) + ":" in line or f"from {os.path.join(ROOT, source)}:" in line:
                    last = source
            if line in errors:
                where = re.match(r"([^:]+):\d+:\d+: (?:fatal )?error", line)
                named = where and os.path.relpath(where.group(1), ROOT)
                failing.add(named if named in pack else (last or pack[-1]))
        if not failing:
            failing.add(pack[-1])
    return failing


def settle(builds, target, pack):
    """Drops the sources that break the pack until it compiles: (pack, dropped)."""
    dropped = []
    while len(pack) > 1:
        failing = check(builds, target, pack)
        if not failing:
            break
        # The first definer of a clashing name is not at fault: keep the
        # earliest source of the pack.
        failing.discard(pack[0])
        if not failing:
            failing = {pack[-1]}
        dropped += [s for s in pack if s in failing]
        pack = [s for s in pack if s not in failing]
    return target, pack, dropped


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("builds", nargs="+")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--size", type=int, default=8)
    parser.add_argument("--write", action="store_true")
    options = parser.parse_args()
    alone = alone_sources()
    builds = [entries_by_target(build, alone) for build in options.builds]
    keys = set(builds[0])
    for found in builds[1:]:
        keys &= set(found)
    # A unit includes its sources in the target's order (the order of
    # compile_commands.json), and an ambiguity depends on which comes first:
    # packs are tried in that order.
    order = {key: entry["index"] for key, entry in builds[0].items()}
    waiting = {}
    for target, source in sorted(keys, key=lambda key: order[key]):
        waiting.setdefault(target, []).append(source)
    packs = []
    with ThreadPoolExecutor(options.jobs) as pool:
        for round_ in range(3):
            work = []
            for target, sources in waiting.items():
                sources.sort(key=lambda source: order[(target, source)])
                for i in range(0, len(sources), options.size):
                    if len(sources[i:i + options.size]) > 1:
                        work.append((target, sources[i:i + options.size]))
            waiting = {}
            for target, pack, dropped in pool.map(lambda w: settle(builds, *w), work):
                if len(pack) > 1:
                    packs.append((target, pack))
                for source in dropped:
                    waiting.setdefault(target, []).append(source)
            print(f"round {round_ + 1}: {len(work)} packs tried, "
                  f"{sum(len(s) for s in waiting.values())} sources left over", file=sys.stderr)
    packs.sort(key=lambda pack: order[(pack[0], pack[1][0])])
    for target, pack in packs:
        print(target, " ".join(pack))
    print(f"{len(packs)} packs of {sum(len(p) for _, p in packs)} sources", file=sys.stderr)
    if options.write:
        write_packs(packs)
    return 0


def write_packs(packs):
    lines = ["# Written by scripts/unity_packs.py: the sources of cmake/unity_alone.cmake\n",
             "# that compile together, as \"target|source|pack\": the sources of one\n",
             "# target with the same pack number share a unit. A source of\n",
             "# cmake/unity_alone.cmake not listed here is compiled on its own.\n",
             "set(ORV_UNITY_PACKS\n"]
    numbers = {}
    for target, pack in packs:
        numbers[target] = numbers.get(target, 0) + 1
        for source in pack:
            lines.append(f"  {target}|{source}|{numbers[target]}\n")
    lines.append(")\n")
    with open(PACKS, "w") as f:
        f.writelines(lines)


if __name__ == "__main__":
    sys.exit(main())
