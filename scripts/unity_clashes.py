#!/usr/bin/env python3
"""Finds the sources that cannot share a unit of a unity build.

Usage: scripts/unity_clashes.py BUILD_DIR [--jobs N] [--write]

Every unit (Unity/unity_*.cxx) of the configured build BUILD_DIR is checked
with the compiler's -fsyntax-only, in parallel (--jobs, 4 by default); for
each error the source of the unit that holds it is printed, from the
repository root. --write adds those sources to cmake/unity_alone.cmake.
Taking a source out of a unit moves the sources after it into other units:
configure again and repeat until nothing is printed. Headers that a build
step writes (moc files) are not written here: a unit that only misses one of
those is not counted.
"""
import argparse
import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ALONE = os.path.join(ROOT, "cmake", "unity_alone.cmake")
# GCC: "fatal error: x.moc: No such file"; clang: "fatal error: 'x.moc' file not found".
GENERATED_HEADER = re.compile(r"fatal error: '?(\S+\.moc|moc_\S+|ui_\S+\.h)'?(: No such file| file not found)")


def syntax_command(entry):
    """The unit's compile command, without the launcher and outputs."""
    args = shlex.split(entry["command"])
    compiler = next(i for i, a in enumerate(args) if re.search(r"(c\+\+|g\+\+|clang\+\+)(-[0-9.]+)?$", a))
    command, skip = [], False
    for arg in args[compiler:]:
        if skip:
            skip = False
        elif arg in ("-MT", "-MF", "-o"):
            skip = True
        elif arg != "-MD":
            command.append(arg)
    return command + ["-fsyntax-only"]


def check(entry):
    result = subprocess.run(syntax_command(entry), cwd=entry["directory"], capture_output=True, text=True)
    return entry["file"], result.returncode, result.stderr


def members(unit):
    """Line number of each #include of the unit -> the source it includes."""
    found = {}
    with open(unit) as lines:
        for number, line in enumerate(lines, 1):
            match = re.match(r'#include "(.*)"', line)
            if match:
                found[number] = match.group(1)
    return found


def failing_sources(unit, stderr):
    """The sources of the unit that an error points into."""
    included = members(unit)
    mention = re.compile(re.escape(os.path.basename(unit)) + r":(\d+)")
    last, failing = None, set()
    for line in stderr.splitlines():
        for match in mention.finditer(line):
            last = int(match.group(1))
        if ": error:" not in line and "fatal error:" not in line:
            continue
        if GENERATED_HEADER.search(line):
            continue
        where = re.match(r"([^:]+):\d+:\d+: (?:fatal )?error", line)
        if where and where.group(1) in included.values():
            failing.add(where.group(1))
        elif last in included:
            failing.add(included[last])
    return failing


def write_alone(sources):
    with open(ALONE) as f:
        text = f.read()
    start = text.index("set(ORV_UNITY_ALONE\n") + len("set(ORV_UNITY_ALONE\n")
    end = text.index(")\n", start)
    listed = set(text[start:end].split()) | set(sources)
    body = "".join(f"  {source}\n" for source in sorted(listed))
    with open(ALONE, "w") as f:
        f.write(text[:start] + body + text[end:])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--write", action="store_true")
    options = parser.parse_args()
    with open(os.path.join(options.build, "compile_commands.json")) as f:
        units = [e for e in json.load(f) if "/Unity/unity_" in e["file"]]
    failing = set()
    with ThreadPoolExecutor(options.jobs) as pool:
        for unit, status, stderr in pool.map(check, units):
            if status == 0:
                continue
            sources = failing_sources(unit, stderr)
            if not sources and not GENERATED_HEADER.search(stderr):
                print(f"cannot tell which source breaks {unit}:\n{stderr[:2000]}", file=sys.stderr)
            failing |= sources
    relative = sorted(os.path.relpath(source, ROOT) for source in failing)
    for source in relative:
        print(source)
    print(f"{len(units)} units checked, {len(relative)} sources cannot share theirs", file=sys.stderr)
    if options.write and relative:
        write_alone(relative)
    return 1 if relative else 0


if __name__ == "__main__":
    sys.exit(main())
