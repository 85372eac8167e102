"""Compares a drawing saved after a copy with the drawing before it, with the
independent reader of the shared tools alone (no code of the program's).

    moved_copies.py TOOLS_DIR SOURCE.mpx BEFORE.mpx AFTER.mpx DX DY [FIELD=VALUE ...]

SOURCE holds the figures copied, BEFORE the drawing before the copy, AFTER
the drawing saved after it. The figures of BEFORE must be in AFTER
unchanged, and the rest of AFTER must be SOURCE's figures once more, moved
by (DX, DY) and otherwise the same in every value the reader decodes
(attributes, radii, angles, strings, sizes), except the head fields named
FIELD=VALUE (layer=7), which the copies must hold instead. Prints one line
per difference, in the reader's diff form; exit 0 when there is none, 1 when
there is any, 2 when a file does not read.
"""
import copy
import sys

# The decoded fields that hold a place in the drawing, by kind; a move
# shifts these and nothing else. A text's frame is a place only for a text
# set in a box or fitted between two points.
PLACES = {
    "OBJ_POINT": (("x", "y"),),
    "OBJ_LINE": (("x1", "y1"), ("x2", "y2")),
    "OBJ_CIRCLE": (("x", "y"),),
    "OBJ_ARC": (("x", "y"),),
    "OBJ_ELLIPSE": (("x", "y"),),
    "OBJ_EARC": (("x", "y"),),
    "OBJ_TEXT": (("x", "y"),),
}
TEXT_FRAME = (("x1", "y1"), ("x2", "y2"))

# The undo levels a record was made and deleted at are the drawing's
# bookkeeping, which each save may number anew: no value of the figure.
BOOKKEEPING = ("creundo", "delundo")


def moved(figure, dx, dy, heads):
    out = copy.deepcopy(figure)
    places = PLACES.get(figure["name"])
    if places is None:
        raise ValueError("no rule to move a %s" % figure["name"])
    if figure["name"] == "OBJ_TEXT" and (figure["rectflag"] or figure["fitflag"]):
        places = places + TEXT_FRAME
    for fx, fy in places:
        out[fx] += dx
        out[fy] += dy
    out.update(heads)
    return out


def main(argv):
    sys.path.insert(0, argv[1])
    import mpx_reader

    try:
        source, before, after = (mpx_reader.read_mpx(path, strict=True) for path in argv[2:5])
    except Exception as error:  # the reader's refusal, with its word
        print("does not read: %s" % error)
        return 2
    dx, dy = float(argv[5]), float(argv[6])
    heads = {}
    for pair in argv[7:]:
        key, value = pair.split("=", 1)
        heads[key] = int(value)

    # The figures of AFTER that are a figure of BEFORE unchanged (each used
    # once, in any order: a copy may move its sources within the file) are
    # the originals; the rest are the copies.
    def key(figure):
        return mpx_reader._key(mpx_reader.flatten(figure, BOOKKEEPING), 1e-9)

    unmatched = {}
    for figure in before["primitives"]:
        unmatched.setdefault(key(figure), []).append(figure)
    copies = []
    for figure in after["primitives"]:
        found = unmatched.get(key(figure))
        if found:
            found.pop(0)
        else:
            copies.append(figure)
    lines = ["original changed or gone: A#%d %s %s" % (f["index"], f["name"], mpx_reader._summary(f))
             for figures in unmatched.values() for f in figures]
    # The copies in the order of their kinds, as their sources.
    expected = sorted((moved(figure, dx, dy, heads) for figure in source["primitives"]), key=lambda f: f["type"])
    copies.sort(key=lambda f: f["type"])
    lines += ["copy " + line for line in mpx_reader.diff_figures(expected, copies, ignore=BOOKKEEPING)]
    for line in lines:
        print(line)
    return 1 if lines else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
