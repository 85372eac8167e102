#!/usr/bin/python3
"""Lists every command id of the command table (app/command_id_table.cpp)
with the journeys that reach it, and ends with how many are reached.

    journey_coverage.py [--record FILE] [--root DIR] [--unreached] [--require-all]

A command is reached when a journey's run dispatched its id through the main
window (a menu item, a tool-bar button, a key or a typed name): the record
the journeys' harness appends to the file named by ORV_JOURNEY_COMMAND_LOG,
one line "test<TAB>source file<TAB>id" per test and id (scripts/test.sh
leaves it as build/test/journey-commands.log). Without a record, or for the
ids the record lacks, the journeys' sources are read as a fallback: a typed
name in Type/TypeLine/Typed, or a menu path in Menu/MenuItem, names the
command; such a journey is marked "(source)", and it counts apart, since a
name in a source does not show the step ran.

Commands that the README says the program does not do on Linux are named as
such, each with the README's words that say so.

Each line: id, typed name, group, then the journeys ("Suite.Case" from the
record, "file.cpp (source)" from the sources) or "-" when none. The last
line: "journey coverage: N of T command ids reached by journeys' runs ...".
Exit status 0; with --require-all 1 when a command the README does not say
Linux lacks was reached by no journey's run (the last line names them); 2 on
a missing table.
"""

import argparse
import collections
import os
import re
import sys
import unicodedata

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Commands of the table that need what the README says Linux lacks, with
# the README's words that say so. A phrase the README no longer holds makes
# its commands ordinary ones again.
LACKING = (
    (("OCREATE", "OSELECT", "OLINK"), "is no OLE server, container or automation object"),
)


def read_table(root):
    """[(id, group, typed name)] in the table's order."""
    path = os.path.join(root, "app", "command_id_table.cpp")
    rows = []
    with open(path, encoding="utf-8") as f:
        for m in re.finditer(r'\{(-?\d+), (\d+), "([^"]*)", (\d+), "([^"]*)"\}', f.read()):
            ident, group, typed = int(m.group(1)), int(m.group(2)), m.group(3)
            if ident > 0:
                rows.append((ident, group, typed))
    return rows


def read_record(path):
    """{id: {test: file}} from the harness's record."""
    reached = collections.defaultdict(dict)
    if not path or not os.path.exists(path):
        return reached, False
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) != 3 or not parts[2].lstrip("-").isdigit():
                continue
            reached[int(parts[2])][parts[0]] = parts[1]
    return reached, True


def plain(text):
    """A menu text as a user reads it, as the journeys compare it: no
    mnemonic, no shortcut after a tab, no trailing dots, full-width forms
    as plain ones."""
    text = unicodedata.normalize("NFKC", text)
    text = text.split("\t", 1)[0]
    text = re.sub(r"\(&?[A-Za-z0-9]\)", "", text).replace("&", "").strip()
    while text and text[-1] in ".\u2026\uff65\u30fb":
        text = text[:-1]
    return text.strip()


def read_menus(root):
    """{menu path as a tuple of plain texts: command id} of the built-in
    menus."""
    symbols = {}
    with open(os.path.join(root, "app", "button_symbols.cpp"), encoding="utf-8") as f:
        for m in re.finditer(r'\{"(ID_[A-Z0-9_]+)", (\d+)\}', f.read()):
            symbols[m.group(1)] = int(m.group(2))
    paths = {}
    with open(os.path.join(root, "app", "builtin_menus.cpp"), encoding="utf-8") as f:
        stack = []
        pending = None
        for line in f:
            m = re.match(r'\s*"(.*)",?\s*$', line)
            if not m:
                continue
            entry = m.group(1).replace('\\"', '"').replace("\\t", "\t").strip()
            popup = re.match(r'POPUP "(.*)"', entry)
            item = re.match(r'MENUITEM "(.*)",\s*(\w+)', entry)
            if popup:
                pending = plain(popup.group(1))
            elif entry == "BEGIN":
                if pending is not None:
                    stack.append(pending)
                pending = None
            elif entry == "END":
                if stack:
                    stack.pop()
            elif item:
                name = item.group(2)
                ident = int(name) if name.isdigit() else symbols.get(name)
                if ident:
                    paths.setdefault(tuple(stack + [plain(item.group(1))]), ident)
    return paths


LITERAL = r'(?:QStringLiteral\(\s*)?(?:u8)?"((?:[^"\\]|\\.)*)"'


def read_sources(root, typed_ids, menus):
    """{id: set of journey source files that name it}."""
    named = collections.defaultdict(set)
    folder = os.path.join(root, "journeys")
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".cpp"):
            continue
        with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for m in re.finditer(r"\b(?:TypeLine|Typed|Type)\(\s*" + LITERAL, text):
            for word in re.split(r"[_ ]", m.group(1)):
                ident = typed_ids.get(word.upper())
                if ident:
                    named[ident].add(name)
        for m in re.finditer(r"\bMenu\(\s*\{([^}]*)\}", text):
            path = tuple(plain(s) for s in re.findall(LITERAL, m.group(1)))
            if path in menus:
                named[menus[path]].add(name)
        for m in re.finditer(r"\bMenuItem\(\s*" + LITERAL, text):
            path = tuple(plain(s) for s in m.group(1).split("/"))
            if path in menus:
                named[menus[path]].add(name)
    return named


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--record", default=os.path.join(ROOT, "build", "test", "journey-commands.log"))
    parser.add_argument("--root", default=ROOT)
    parser.add_argument("--unreached", action="store_true", help="list only the commands no run reached")
    parser.add_argument("--require-all", action="store_true",
                        help="exit 1 when a command that Linux does not lack was reached by no run")
    args = parser.parse_args(argv[1:])
    try:
        rows = read_table(args.root)
    except OSError as error:
        sys.stderr.write("journey_coverage: %s\n" % error)
        return 2
    if not rows:
        sys.stderr.write("journey_coverage: no command rows in app/command_id_table.cpp\n")
        return 2
    reached, have_record = read_record(args.record)
    typed_ids = {typed.upper(): ident for ident, _, typed in rows}
    named = read_sources(args.root, typed_ids, read_menus(args.root))
    try:
        with open(os.path.join(args.root, "README.md"), encoding="utf-8") as f:
            readme = " ".join(f.read().split())
    except OSError:
        readme = ""
    lacking = {}
    for names, phrase in LACKING:
        if phrase in readme:
            for typed in names:
                lacking[typed] = phrase

    run_count = source_count = 0
    lacking_rows = []
    missed = []
    for ident, group, typed in rows:
        tests = sorted(reached.get(ident, {}))
        sources = sorted(named.get(ident, set()) - set(reached.get(ident, {}).values()))
        if tests:
            run_count += 1
        elif sources:
            source_count += 1
        if typed in lacking and not tests:
            lacking_rows.append(typed)
        elif not tests:
            missed.append(typed)
        if args.unreached and tests:
            continue
        shown = tests + ["%s (source)" % s for s in sources]
        if typed in lacking:
            shown.append("[Linux lacks it: README: \"%s\"]" % lacking[typed])
        print("%5d %-13s %2d  %s" % (ident, typed, group, ", ".join(shown) if shown else "-"))
    if not have_record:
        print("no record of a journeys' run at %s: only the sources were read" % args.record)
    print("journey coverage: %d of %d command ids reached by journeys' runs; %d more named only in "
          "journeys' sources; %d unreached that the README says Linux lacks (%s)"
          % (run_count, len(rows), source_count, len(lacking_rows), " ".join(lacking_rows) or "none"))
    if args.require_all and missed:
        print("journey coverage: no journey's run reached %s" % " ".join(missed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
