#!/usr/bin/python3
"""Prints the live figures at the top of a saved drawing (.MPX, or .MPZ by
its "Contents" stream) as the independent reader of the shared tools decodes
them, one JSON object, for the journeys to hold against the program's own
reading of the same file:

    independent_figures.py TOOLS_DIR FILE.mpx|FILE.mpz

    {"figures": [{"type": 5, "fields": {"layer": 6, "takasa": 3.5, "text": "...", "segments[0].x1": ...}}]}

Each figure's fields are the reader's `flatten` of it: head attributes and
every decoded value by its path (members as "segments[2].x1", list lengths as
"segments#"). Exit 0 with the JSON; exit 1 with the reader's word on standard
error when the file does not read.
"""

import json
import math
import os
import sys


def plain(value):
    # JSON has no NaN or infinity: the journeys see them as text.
    if isinstance(value, float) and not math.isfinite(value):
        return repr(value)
    return value


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    sys.path.insert(0, argv[1])
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import mpx_reader
    from independent_read import read_saved
    try:
        drawing, _ = read_saved(mpx_reader, argv[2])
    except (mpx_reader.MpxError, OSError) as error:
        sys.stderr.write("%s: %s\n" % (argv[2], error))
        return 1
    figures = [{"type": p["type"], "fields": {k: plain(v) for k, v in mpx_reader.flatten(p)}}
               for p in drawing["primitives"]]
    json.dump({"figures": figures}, sys.stdout, ensure_ascii=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
