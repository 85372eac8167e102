#!/usr/bin/python3
"""Reads one ctest run back: ctest's JUnit file (--output-junit) and the
GoogleTest XML file each test wrote (GTEST_OUTPUT, set for every test by
cmake/Orvane.cmake to <build>/test-results/<test>.xml).

  test_summary.py summary JUNIT RESULTS   the skipped tests and why, then
                                          "tests: P passed, F failed, S skipped"
  test_summary.py failures JUNIT RESULTS  the failed tests, one a line

A test program counts by its cases; a test without a case list of its own (a
script, a gallery, or a program that crashed before it wrote one) counts as
one. A program whose cases all passed but that still failed (a sanitizer
report at exit, a time-out) counts as one failure of its own.
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

LOCATION = re.compile(r"^\S+:\d+$")


def reason_of(message):
    """The words of a skip message without GoogleTest's file:line and the
    word Skipped."""
    lines = [line.strip() for line in (message or "").splitlines()]
    lines = [line for line in lines if line and not LOCATION.match(line) and line != "Skipped"]
    return " ".join(lines) or "no reason given"


def ctest_skip_reason(case):
    out = case.findtext("system-out") or ""
    for line in out.splitlines():
        if line.startswith(("SKIPPED:", "SKIP:")):
            return line.split(":", 1)[1].strip()
    skipped = case.find("skipped")
    return skipped.get("message", "") if skipped is not None else "no reason given"


def gtest_cases(path):
    """(name, outcome, reason) for each case of a GoogleTest XML file, or None
    when there is no readable file."""
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError):
        return None
    cases = []
    for case in root.iter("testcase"):
        name = "%s.%s" % (case.get("classname", ""), case.get("name", ""))
        if case.get("status") == "notrun":
            continue  # DISABLED_ cases
        failure = case.find("failure")
        skipped = case.find("skipped")
        if failure is not None:
            cases.append((name, "failed", failure.get("message", "")))
        elif skipped is not None or case.get("result") == "skipped":
            message = skipped.get("message", "") if skipped is not None else ""
            cases.append((name, "skipped", reason_of(message)))
        else:
            cases.append((name, "passed", ""))
    return cases


def label(test, case):
    # A journey's test is named after its one case already.
    return test if test.endswith(case) else "%s: %s" % (test, case)


def outcomes(junit, results):
    """(label, outcome, reason) for every test and case of the run."""
    root = ET.parse(junit).getroot()
    rows = []
    for case in root.iter("testcase"):
        test = case.get("name", "")
        status = case.get("status", "")
        if case.find("failure") is not None or status == "fail":
            ctest = "failed"
        elif status == "disabled":
            continue
        elif case.find("skipped") is not None:
            message = case.find("skipped").get("message", "")
            # ctest names a program it could not start "not run" too.
            ctest = "skipped" if "SKIP" in message else "failed"
        else:
            ctest = "passed"
        cases = gtest_cases(os.path.join(results, test + ".xml")) if ctest != "skipped" else None
        if ctest == "skipped":
            rows.append((test, "skipped", ctest_skip_reason(case)))
        elif not cases:
            rows.append((test, ctest, ""))
        else:
            rows.extend((label(test, name), outcome, reason) for name, outcome, reason in cases)
            if ctest == "failed" and not any(outcome == "failed" for _, outcome, _ in cases):
                rows.append((test, "failed", "the program failed after its cases"))
    return rows


def main(argv):
    if len(argv) != 4 or argv[1] not in ("summary", "failures"):
        sys.stderr.write(__doc__)
        return 2
    try:
        rows = outcomes(argv[2], argv[3])
    except (OSError, ET.ParseError) as error:
        sys.stderr.write("test_summary: cannot read %s: %s\n" % (argv[2], error))
        return 2
    if argv[1] == "failures":
        for name, outcome, _ in rows:
            if outcome == "failed":
                print(name)
        return 0
    skipped = [(name, reason) for name, outcome, reason in rows if outcome == "skipped"]
    if skipped:
        print("skipped tests and why:")
        for name, reason in skipped:
            print("  %s: %s" % (name, reason))
    else:
        print("skipped tests: none")
    count = {outcome: sum(1 for _, o, _ in rows if o == outcome) for outcome in ("passed", "failed", "skipped")}
    print("tests: %d passed, %d failed, %d skipped" % (count["passed"], count["failed"], count["skipped"]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
