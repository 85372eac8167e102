#!/usr/bin/env python3
"""Plants one fault at a time into the sources and tells which tests catch it.

Each fault of the table (scripts/planted_faults.json) names a source file,
an exact text that occurs once in it, the text put in its place, and the
ctest -R pattern of the tests that reach the changed code. For each fault
in turn the script changes the file, rebuilds the programs those tests run
(found from ctest's own list of their commands, or for a program never
built from the test's name), runs them and puts the
file back as it was, byte for byte, also when the build or a test fails,
on Ctrl+C and on a kill: a copy of the file waits in the build folder
until it is back, and the next run puts back whatever a killed run left.

A fault counts as caught by a test that fails with it and passes without
it; before the first fault the tests of every chosen fault run once on the
untouched sources for that reason (--no-baseline leaves that out, then any
failing test counts).

    scripts/plant_faults.py --build build/test            # every fault
    scripts/plant_faults.py --list                        # the table
    scripts/plant_faults.py --build build/test --only copy-keeps-no-layer

Ends with a table: each fault, caught (by which tests) or missed, or why it
could not be tried (its text is not in the file, it does not build). Exit
status 0 when every fault tried was caught, 1 when one was missed or could
not be tried, 2 on a wrong call. A tool for people: no test runs it.
"""

import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TABLE = Path(__file__).resolve().parent / "planted_faults.json"
FIELDS = ("name", "file", "find", "replace", "tests")


class Interrupted(Exception):
    pass


def load_table(path):
    try:
        faults = json.loads(Path(path).read_text(encoding="utf-8"))
    except (OSError, ValueError) as e:
        sys.exit(f"plant_faults: cannot read the table {path}: {e}")
    names = set()
    for i, fault in enumerate(faults):
        missing = [f for f in FIELDS if not isinstance(fault.get(f), str) or not fault.get(f)]
        if missing:
            sys.exit(f"plant_faults: fault {i + 1} of {path} lacks {', '.join(missing)}")
        if fault["name"] in names:
            sys.exit(f"plant_faults: two faults are named {fault['name']}")
        names.add(fault["name"])
    return faults


# --- Putting a file back.
# The copy of a changed file waits in the build folder, with the path it
# belongs to beside it, until the file is back: a run killed with the file
# changed leaves it for the next run to put back.
def backup_dir(build):
    return build / "plant-faults" / "originals"


def put_back_left_over(build):
    folder = backup_dir(build)
    if not folder.is_dir():
        return
    for where in sorted(folder.glob("*.path")):
        target = Path(where.read_text(encoding="utf-8"))
        copy = where.with_suffix(".orig")
        if copy.exists():
            print(f"plant_faults: putting back {target} as an earlier run left it changed", file=sys.stderr)
            write_bytes(target, copy.read_bytes())
            copy.unlink()
        where.unlink()


def write_bytes(target, data):
    # A new file moved over the old one: a kill in the middle leaves the
    # old or the new bytes, never half of them. The new modification time
    # makes ninja build the file again.
    fd, tmp = tempfile.mkstemp(dir=str(target.parent), prefix=".plant-")
    try:
        with os.fdopen(fd, "wb") as out:
            out.write(data)
        shutil.copymode(str(target), tmp)
        os.replace(tmp, str(target))
    except BaseException:
        if os.path.exists(tmp):
            os.unlink(tmp)
        raise


class Planted:
    """The fault in the file for the time of a `with`; the file put back after."""

    def __init__(self, build, fault):
        self.target = (ROOT / fault["file"]).resolve()
        self.fault = fault
        self.folder = backup_dir(build)
        self.original = None

    def __enter__(self):
        self.original = self.target.read_bytes()
        text = self.original.decode("utf-8")
        found = text.count(self.fault["find"])
        if found != 1:
            raise ValueError(f"its text occurs {found} times in {self.fault['file']}, not once")
        self.folder.mkdir(parents=True, exist_ok=True)
        stem = self.folder / self.fault["name"]
        stem.with_suffix(".orig").write_bytes(self.original)
        stem.with_suffix(".path").write_text(str(self.target), encoding="utf-8")
        write_bytes(self.target, text.replace(self.fault["find"], self.fault["replace"]).encode("utf-8"))
        return self

    def __exit__(self, *exc):
        if self.original is not None:
            write_bytes(self.target, self.original)
            stem = self.folder / self.fault["name"]
            stem.with_suffix(".orig").unlink(missing_ok=True)
            stem.with_suffix(".path").unlink(missing_ok=True)
        return False


# --- Tests and what they run.
def tests_matching(build, pattern):
    """The tests of the pattern, each with the program it runs."""
    out = subprocess.run(["ctest", "--test-dir", str(build), "--show-only=json-v1", "-R", pattern],
                         check=True, capture_output=True, text=True).stdout
    tests = {}
    for test in json.loads(out).get("tests", []):
        command = test.get("command") or []
        tests[test["name"]] = command[0] if command else None
    return tests


def ninja_targets(build, tests):
    # ninja knows each program by its path inside the build folder. ctest
    # names no program that was never built: such a test is named after its
    # target (less the suffix of the tests that run on an X server), which
    # ninja is asked about.
    targets = set()
    for name, program in tests.items():
        if not program:
            for suffix in ("_on_display", "_under_wm", ""):
                if suffix and not name.endswith(suffix):
                    continue
                target = name[:len(name) - len(suffix)] if suffix else name
                known = subprocess.run(["ninja", "-C", str(build), "-t", "query", target],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                if known.returncode == 0:
                    targets.add(target)
                    break
            continue
        p = Path(program)
        try:
            targets.add(str(p.resolve().relative_to(build.resolve())))
        except ValueError:
            pass  # a program from outside the build (python3, a shell): nothing to build
    return sorted(targets)


def build_targets(build, targets, jobs, log):
    if not targets:
        return True
    with open(log, "w") as out:
        result = subprocess.run(["ninja", "-C", str(build), f"-j{jobs}"] + targets, stdout=out,
                                stderr=subprocess.STDOUT)
    return result.returncode == 0


def run_tests(build, pattern, jobs, timeout, junit):
    """The names of the tests of the pattern that failed (or did not run)."""
    junit.unlink(missing_ok=True)
    env = dict(os.environ)
    env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
    subprocess.run(["ctest", "--test-dir", str(build), "-R", pattern, "-j", str(jobs), "--timeout",
                    str(timeout), "--output-junit", str(junit)], env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    failed = set()
    try:
        root = ET.parse(str(junit)).getroot()
    except (OSError, ET.ParseError):
        return None
    for case in root.iter("testcase"):
        status = case.get("status", "")
        if status not in ("run", "passed") or case.find("failure") is not None or case.find("error") is not None:
            failed.add(case.get("name"))
    return failed


def try_fault(build, fault, targets, tests, args, work, log, failing_anyway):
    """(result, by): the fault planted, built, its tests run, the file put back."""
    try:
        with Planted(build, fault):
            if not build_targets(build, targets, args.jobs, log):
                return "not tried", f"does not build ({log})"
            failed = run_tests(build, fault["tests"], args.jobs, args.timeout, work / "fault.xml")
    except ValueError as e:
        return "not tried", str(e)
    if failed is None:
        return "not tried", "ctest gave no results"
    catching = sorted(failed - failing_anyway)
    if catching:
        return "caught", ", ".join(catching)
    return "MISSED", f"{len(tests)} tests of {fault['tests']} pass"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build/test", help="the build folder (default build/test)")
    parser.add_argument("--table", default=str(TABLE), help="the table of faults")
    parser.add_argument("--list", action="store_true", help="list the faults and end")
    parser.add_argument("--only", action="append", metavar="NAME", help="this fault only (may repeat)")
    parser.add_argument("--jobs", type=int, default=3, help="ninja's and ctest's parallel jobs (default 3)")
    parser.add_argument("--timeout", type=int, default=300, help="seconds one test may take (default 300)")
    parser.add_argument("--no-baseline", action="store_true",
                        help="do not run the tests on the untouched sources first")
    args = parser.parse_args()

    faults = load_table(args.table)
    if args.list:
        width = max(len(f["name"]) for f in faults)
        for f in faults:
            print(f"{f['name']:<{width}}  {f['file']}  [{f['tests']}]  {f.get('about', '')}")
        return 0
    if args.only:
        unknown = [n for n in args.only if n not in {f["name"] for f in faults}]
        if unknown:
            print(f"plant_faults: no fault named {', '.join(unknown)} (--list names them)", file=sys.stderr)
            return 2
        faults = [f for f in faults if f["name"] in args.only]

    build = (ROOT / args.build).resolve() if not os.path.isabs(args.build) else Path(args.build)
    if not (build / "build.ninja").exists():
        print(f"plant_faults: {build} is no configured build folder", file=sys.stderr)
        return 2
    work = build / "plant-faults"
    work.mkdir(parents=True, exist_ok=True)
    put_back_left_over(build)

    # Ctrl+C and a kill end the fault in hand through its `with`, which puts
    # the file back.
    def stop(signum, frame):
        raise Interrupted()
    signal.signal(signal.SIGINT, stop)
    signal.signal(signal.SIGTERM, stop)

    results = []
    baseline_failed = {}
    built = set()
    try:
        for fault in faults:
            pattern = fault["tests"]
            tests = tests_matching(build, pattern)
            if not tests:
                results.append((fault["name"], "not tried", f"no test matches {pattern}"))
                continue
            targets = ninja_targets(build, tests)
            built.update(targets)
            log = work / f"{fault['name']}.build.log"
            if not args.no_baseline and pattern not in baseline_failed:
                print(f"--- baseline of {pattern}: building {' '.join(targets)}", flush=True)
                if not build_targets(build, targets, args.jobs, log):
                    results.append((fault["name"], "not tried", f"the untouched sources do not build ({log})"))
                    continue
                baseline_failed[pattern] = run_tests(build, pattern, args.jobs, args.timeout,
                                                     work / "baseline.xml") or set()
                if baseline_failed[pattern]:
                    print(f"    failing already: {', '.join(sorted(baseline_failed[pattern]))}", flush=True)
            print(f"--- {fault['name']}: {fault['file']}", flush=True)
            results.append((fault["name"],) + try_fault(build, fault, targets, tests, args, work, log,
                                                        baseline_failed.get(pattern, set())))
            print(f"    {results[-1][1]}: {results[-1][2]}", flush=True)
    except Interrupted:
        print("plant_faults: interrupted; the sources are as they were", file=sys.stderr)
        print(f"plant_faults: programs built with a fault may be left: ninja -C {build} {' '.join(sorted(built))}",
              file=sys.stderr)
        return 1
    # The programs built last with a fault in them, built again from the
    # sources as they are.
    if built and not build_targets(build, sorted(built), args.jobs, work / "rebuild.log"):
        print(f"plant_faults: rebuilding {' '.join(sorted(built))} failed ({work / 'rebuild.log'})", file=sys.stderr)

    width = max([len(r[0]) for r in results] + [5])
    print()
    print(f"{'fault':<{width}}  result     by")
    for name, result, by in results:
        print(f"{name:<{width}}  {result:<9}  {by}")
    return 0 if all(r[1] == "caught" for r in results) else 1


if __name__ == "__main__":
    sys.exit(main())
