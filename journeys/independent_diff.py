#!/usr/bin/python3
"""Compares two saved plain drawings (.MPX) with the diff of the independent
reader of the shared tools (`mpx_reader.py diff BEFORE AFTER`) and prints its
differences as one JSON object, for a journey to assert on:

    independent_diff.py TOOLS_DIR BEFORE.mpx AFTER.mpx [--ignore=f1,f2] [--tol=1e-6]

    {"differences": [
       {"sign": "~", "block": null, "figure": "OBJ_TEXT", "before_record": 12, "after_record": 12,
        "field": "kaiten", "before": 0.0, "after": 90.0, "line": "~ A#12 B#12 OBJ_TEXT kaiten: ..."},
       {"sign": "-", "block": null, "figure": "OBJ_ARC", "before_record": 14, "values": {...}, "line": ...},
       {"sign": "+", ...},
       {"sign": "?", "line": "~ layer 5 name: ..."}]}

The lines are the diff's own; only their record numbers, figure kind and
field are taken from them, and the values are those the reader decoded
(`flatten` of the figure at that record), so a string holding " -> " or a
value's printed form cannot mislead. Exit 0 with the JSON; exit 2 with the
reader's word on standard error when a file does not read.
"""

import ast
import json
import math
import re
import sys

BLOCK = r"(?:block ('(?:[^'\\]|\\.)*'|\"(?:[^\"\\]|\\.)*\") )?"
CHANGED = re.compile(r"^~ " + BLOCK + r"A#(\d+) B#(\d+) (\S+) (.+?): ")
ONE_SIDE = re.compile(r"^([-+]) " + BLOCK + r"([AB])#(\d+) (\S+) ")


def plain(value):
    # JSON has no NaN or infinity; a journey sees them as text.
    if isinstance(value, float) and not math.isfinite(value):
        return repr(value)
    return value


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    opts = [a for a in argv[1:] if a.startswith("--")]
    if len(args) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    tools, before_path, after_path = args
    sys.path.insert(0, tools)
    import mpx_reader

    tol, ignore = 1e-6, ()
    for o in opts:
        if o.startswith("--tol="):
            tol = float(o[6:])
        elif o.startswith("--ignore="):
            ignore = tuple(x for x in o[9:].split(",") if x)
    try:
        before, after = mpx_reader.read_mpx(before_path), mpx_reader.read_mpx(after_path)
    except (mpx_reader.MpxError, OSError) as exc:
        print("error: %s" % exc, file=sys.stderr)
        return 2

    def figures(drawing, block):
        if block is None:
            return drawing["primitives"]
        for d in drawing.get("block_defs", []):
            if d["name"] == block:
                return d["primitives"]
        return []

    def values_at(drawing, block, record):
        for p in figures(drawing, block):
            if p["index"] == record:
                return dict(mpx_reader.flatten(p, ignore))
        return {}

    out = []
    for line in mpx_reader.diff_drawings(before, after, tol, ignore):
        m = CHANGED.match(line)
        if m:
            block = ast.literal_eval(m.group(1)) if m.group(1) else None
            a, b, figure, field = int(m.group(2)), int(m.group(3)), m.group(4), m.group(5)
            out.append({"sign": "~", "block": block, "figure": figure, "before_record": a, "after_record": b,
                        "field": field, "before": plain(values_at(before, block, a).get(field, "(none)")),
                        "after": plain(values_at(after, block, b).get(field, "(none)")), "line": line})
            continue
        m = ONE_SIDE.match(line)
        if m:
            block = ast.literal_eval(m.group(2)) if m.group(2) else None
            side, record = m.group(3), int(m.group(4))
            drawing = before if side == "A" else after
            values = {k: plain(v) for k, v in values_at(drawing, block, record).items()}
            key = "before_record" if side == "A" else "after_record"
            out.append({"sign": m.group(1), "block": block, "figure": m.group(5), key: record, "values": values,
                        "line": line})
            continue
        out.append({"sign": "?", "line": line})
    json.dump({"differences": out}, sys.stdout, ensure_ascii=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
