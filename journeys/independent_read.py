#!/usr/bin/python3
"""Reads a saved plain drawing (.MPX) with the independent reader of the
shared tools and prints what a user sees of it as one JSON object: the page
(scale, paper), the main view's projection and camera and the work-plane
kind, the layer names, the hidden and the locked layers, the
names of the stored layer states, and the figures with their values (end
points, centres and radii, axes, link numbers, the strings of texts, the corners of
polylines, faces and 3D lines, the places of block references), members of
packages included. The journeys compare
these values with what they drew; nothing here shares code with the
program.

    independent_read.py TOOLS_DIR FILE.mpx|FILE.mpz

A compound drawing file (.MPZ) is opened with olefile and its "Contents"
stream, the same layout, is read as a plain drawing.

Exit 0 with the JSON on standard output; exit 1 with the reader's word on
standard error when the file does not parse (strictly: the exact layout the
program writes).
"""

import json
import struct
import sys

REC = 64


def u8(rec, off):
    return rec[off]


def u16(rec, off):
    return struct.unpack_from("<H", rec, off)[0]


def f64(rec, off, k=1):
    values = struct.unpack_from("<%dd" % k, rec, off)
    return values if k > 1 else values[0]


def cp932(raw):
    cut = raw.find(b"\0")
    return (raw if cut < 0 else raw[:cut]).decode("cp932", errors="replace")


def record(data, i):
    return data[i * REC:(i + 1) * REC]


def attributes(head):
    attr = u16(head, 2)
    # The link number ties a dimension part to the text showing its measure.
    return {"layer": attr & 0x0FFF, "color": u8(head, 4), "ltype": u8(head, 5), "width": u8(head, 6),
            "link": u16(head, 14)}


def text_of(data, i):
    head, settings, style = record(data, i), record(data, i + 1), record(data, i + 2)
    length = u16(settings, 16)
    raw = b""
    k = i + 3
    while len(raw) < length and (k + 1) * REC <= len(data):
        raw += record(data, k)[16:64]
        k += 1
    x, y, h, width, height, spacing = f64(head, 16, 6)
    return {"type": head[0], "string": cp932(raw[:length]), "x": x, "y": y, "h": h, "char_width": width,
            "char_height": height, "spacing": spacing, "box": settings[9], "vertical": settings[13],
            "fit": settings[15], "origin": u16(settings, 18), "line_pitch": f64(settings, 24),
            "frame": list(f64(settings, 32, 4)), "angle": f64(style, 16), "slant": f64(style, 24),
            "face": cp932(style[32:64]), "value": f64(record(data, i + 3), 8)}


def segment_of(data, i):
    rec = record(data, i)
    if rec[0] == 2:
        x1, y1, x2, y2 = f64(rec, 16, 4)
        return {"kind": "line", "x1": x1, "y1": y1, "x2": x2, "y2": y2}
    if rec[0] == 4:
        cont = record(data, i + 1)
        x, y = f64(rec, 16, 2)
        r, s, e = f64(cont, 16, 3)
        return {"kind": "arc", "x": x, "y": y, "r": r, "start": s, "end": e, "clockwise": bool(rec[1] & 0x10)}
    return {"kind": "type %d" % rec[0]}


def step(rec):
    nrec = u16(rec, 8)
    return 1 if rec[0] >= 64 or nrec == 0 else nrec


def decode(data, i, out, package):
    """The figure whose head is record i of `data` into the lists of `out`."""
    head = record(data, i)
    kind, nrec = head[0], u16(head, 8)
    common = attributes(head)
    if package is not None:
        common["package"] = package
    if kind == 1:
        x, y = f64(head, 16, 2)
        out["points"].append(dict(common, x=x, y=y, h=f64(head, 48)))
    elif kind == 2:
        x1, y1, x2, y2, h, t = f64(head, 16, 6)
        out["lines"].append(dict(common, x1=x1, y1=y1, x2=x2, y2=y2, h=h, t=t))
    elif kind in (3, 4):
        cont = record(data, i + 1)
        x, y = f64(head, 16, 2)
        r, s, e = f64(cont, 16, 3)
        entry = dict(common, x=x, y=y, r=r, start=s, end=e, h=f64(head, 48), t=f64(head, 56),
                     fill=cont[48])
        out["circles" if kind == 3 else "arcs"].append(entry)
    elif kind in (7, 8):
        cont = record(data, i + 1)
        x, y, xr, yr, h, t = f64(head, 16, 6)
        rotate, s, e = f64(cont, 16, 3)
        out["ellipses"].append(dict(common, type=kind, x=x, y=y, xr=xr, yr=yr, h=h, t=t, rotate=rotate,
                                    start=s, end=e))
    elif kind in (5, 20):
        out["texts"].append(dict(common, **text_of(data, i)))
    elif kind == 10:
        segments, k = [], i + 1
        while k < i + nrec:
            segments.append(segment_of(data, k))
            k += step(record(data, k))
        # The corners of a chain of straight segments, each starting where
        # the one before ends (a Bezier curve's handles do not chain).
        corners = []
        for s in segments:
            if s["kind"] != "line" or (corners and corners[-1] != [s["x1"], s["y1"]]):
                corners = []
                break
            if not corners:
                corners.append([s["x1"], s["y1"]])
            corners.append([s["x2"], s["y2"]])
        out["polylines"].append(dict(common, kind=head[16], closed=bool(head[17] & 1), fill=head[18], h=f64(head, 48),
                                     t=f64(head, 56), segments=segments, corners=corners))
    elif kind == 18:
        points = []
        for k in range(i + 1, i + nrec):
            seg = record(data, k)
            x1, y1, z1, x2, y2, z2 = f64(seg, 16, 6)
            if not points:
                points.append([x1, y1, z1])
            points.append([x2, y2, z2])
        out["faces"].append(dict(common, closed=bool(head[17] & 1), points=points))
    elif kind == 19:
        x1, y1, z1, x2, y2, z2 = f64(head, 16, 6)
        out["lines3d"].append(dict(common, p1=[x1, y1, z1], p2=[x2, y2, z2]))
    elif kind == 49:
        # A camera: its number at byte 20 and its name at 32 of the head;
        # the eye and the target point in the record after it.
        place = record(data, i + 1)
        ex, ey, ez, tx, ty, tz = f64(place, 16, 6)
        out["cameras"].append(dict(common, number=u16(head, 20), name=cp932(head[32:64]), eye=[ex, ey, ez],
                                   target=[tx, ty, tz]))
    elif kind == 50:
        # A light: its number at byte 20 of the head; its position and its
        # direction point (zeros for a point light) in the record after it.
        place = record(data, i + 1)
        x0, y0, z0, x1, y1, z1 = f64(place, 16, 6)
        out["lights"].append(dict(common, number=u16(head, 20), position=[x0, y0, z0], toward=[x1, y1, z1]))
    elif kind == 6:
        place = record(data, i + 1)
        x, y, z, xscale, yscale, rotate = f64(place, 16, 6)
        out["references"].append(dict(common, name=cp932(head[32:64]), x=x, y=y, z=z, xscale=xscale,
                                      yscale=yscale, rotate=rotate))
    elif kind == 48:
        number = len(out["packages"])
        out["packages"].append(dict(common, members=0))
        k = i + 1
        while k < i + nrec:
            member = record(data, k)
            if 1 <= member[0] < 64:
                out["packages"][number]["members"] += 1
                decode(data, k, out, number)
            k += step(member)


def layer_flagged(drawing, bit):
    """The numbers of the layers 1-255 whose flag byte (byte 1 of each
    64-byte entry of the layer table) has the bit: 0x01 hidden, 0x02
    locked."""
    table = drawing["tables"].get("layers", b"")
    return [n + 1 for n in range(len(table) // REC) if table[n * REC + 1] & bit]


def layer_states(drawing):
    """The stored layer states in use, in their order: each its title and
    the layers 1-255 it hides. A 296-byte entry: the use mark (i32), a
    reserved word, the flag bytes of layers 0-255, the title at 264."""
    table = drawing["tables"].get("layerstates", b"")
    states = []
    for k in range(len(table) // 296):
        e = table[k * 296:(k + 1) * 296]
        if struct.unpack_from("<i", e, 0)[0] != 1:
            continue
        states.append({"name": cp932(e[264:296]), "hidden": [n for n in range(1, 256) if e[8 + n] & 0x01]})
    return states


def drafter_of(head, drawing):
    """The drafter the header keeps (mode at 428, angle at 432, on at 628),
    read from the header's own bytes: the shared reader does not decode it."""
    if len(head) < 632 or drawing["header"].get("projection") is None:
        return {}
    return {"mode": struct.unpack_from("<i", head, 428)[0], "angle": struct.unpack_from("<d", head, 432)[0],
            "on": struct.unpack_from("<i", head, 628)[0]}


def camera_of(head, drawing):
    """The main view the header keeps: its projection kind (540), its seven
    viewing values (544: focal length, eye x, y, z, target x, y, z) and the
    drawing's work-plane kind, origin and axes,
    read from the header's own bytes; empty when the file keeps no view."""
    if len(head) < 600 or drawing["header"].get("projection") is None:
        return {}
    view = {"projection": struct.unpack_from("<i", head, 540)[0], "camera": list(struct.unpack_from("<7d", head, 544))}
    # The work-plane kind the view's switch steps (1152), in files of version 3 on.
    if len(head) >= 1156 and drawing["version"] >= 3:
        view["work_plane"] = struct.unpack_from("<i", head, 1152)[0]
    # The work plane itself, in the same files: its origin (the grid's, x, y,
    # z at 1104) and its axes u, v and normal, row by row (1160).
    if len(head) >= 1232 and drawing["version"] >= 3:
        view["work_plane_origin"] = list(struct.unpack_from("<3d", head, 1104))
        view["work_plane_axes"] = list(struct.unpack_from("<9d", head, 1160))
    return view


def read_saved(mpx_reader, path):
    """The drawing saved at `path` as mpx_reader.read_mpx reads it, with the
    first 1232 bytes of its header: a plain drawing strictly, a compound one
    (.MPZ) by its "Contents" stream, the same layout followed by the list of
    embedded items, of which the plain reader takes what its header covers.
    Raises mpx_reader.MpxError or OSError when it does not read."""
    with open(path, "rb") as f:
        compound = f.read(8) == b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1"
    if not compound:
        with open(path, "rb") as f:
            head_bytes = f.read(1232)
        return mpx_reader.read_mpx(path, strict=True), head_bytes
    import olefile
    import tempfile
    with olefile.OleFileIO(path) as ole:
        if not ole.exists("Contents"):
            raise mpx_reader.MpxError("no Contents stream")
        contents = ole.openstream("Contents").read()
    with tempfile.NamedTemporaryFile(suffix=".mpx") as plain:
        plain.write(contents)
        plain.flush()
        return mpx_reader.read_mpx(plain.name, strict=False), contents[:1232]


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    sys.path.insert(0, argv[1])
    import mpx_reader
    path = argv[2]
    try:
        drawing, head_bytes = read_saved(mpx_reader, path)
    except (mpx_reader.MpxError, OSError) as error:
        sys.stderr.write("%s: %s\n" % (path, error))
        return 1
    header = drawing["header"]
    out = {"scale": header.get("scale", 0.0), "paper": header.get("paper", 0),
           "orientation": header.get("orientation", 0), "paper_size": list(header.get("paper_size", (0, 0))),
           "origin": list(header.get("origin", (0, 0))),
           "paper_left_top": list(header.get("paper_left_top", (0, 0))),
           "print_range": list(header.get("print_range", ())),
           "view_window": list(header.get("view_window", ())),
           "grid_origin": list(header.get("grid_origin", ())), "grid_pitch": list(header.get("grid_pitch", ())),
           "drafter": drafter_of(head_bytes, drawing), "main_view": camera_of(head_bytes, drawing),
           "extents": list(header.get("extents", ())), "comment": header.get("comment", ""),
           "layers": {str(k): v for k, v in drawing["layer_names"].items() if v},
           "hidden_layers": layer_flagged(drawing, 0x01), "locked_layers": layer_flagged(drawing, 0x02),
           "layer_states": layer_states(drawing),
           "blocks": [{"name": name, "records": count} for name, count in drawing["blocks"]],
           "kinds": {}, "warnings": drawing["warnings"],
           "points": [], "lines": [], "circles": [], "arcs": [], "ellipses": [], "texts": [], "polylines": [],
           "faces": [], "lines3d": [], "packages": [], "references": [], "lights": [], "cameras": []}
    for p in drawing["primitives"]:
        out["kinds"][p["name"]] = out["kinds"].get(p["name"], 0) + 1
        data = p.get("raw")
        if data is None:
            # The plain kinds come decoded from the reader itself.
            if p["type"] == 2:
                out["lines"].append({"layer": p["layer"], "color": p["color"], "ltype": p["ltype"],
                                     "width": p["width"], "link": p["linkno"], "x1": p["x1"], "y1": p["y1"], "x2": p["x2"],
                                     "y2": p["y2"], "h": p["h"], "t": p["t"]})
            elif p["type"] == 1:
                out["points"].append({"layer": p["layer"], "color": p["color"], "ltype": p["ltype"],
                                      "width": p["width"], "link": p["linkno"], "x": p["x"], "y": p["y"], "h": p["h"]})
            elif p["type"] in (3, 4):
                out["circles" if p["type"] == 3 else "arcs"].append(
                    {"layer": p["layer"], "color": p["color"], "ltype": p["ltype"], "width": p["width"],
                     "link": p["linkno"], "x": p["x"], "y": p["y"], "r": p["r"], "start": p["sdeg"], "end": p["edeg"], "h": p["h"],
                     "t": p["t"], "fill": p["fillcolor"]})
            continue
        decode(data, 0, out, None)
    json.dump(out, sys.stdout, ensure_ascii=True)
    sys.stdout.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
