"""Checks the syntax of an ISO 10303-21 exchange file on its own, without
the program's reader: the file's frame and sections, every entity instance
"#N = ..." of the data section defined once and closed by ";", every "#N"
it refers to defined, strings closed and their escapes well formed, lists
balanced. Prints "ok N" (N instances) or the first fault and its line."""
import re
import sys

HEX = set("0123456789ABCDEF")


def fail(text, at, why):
    line = text.count("\n", 0, at) + 1
    print("error line %d: %s" % (line, why))
    sys.exit(1)


def string_end(text, at):
    """The index after the string starting at text[at] == "'"."""
    i = at + 1
    while i < len(text):
        c = text[i]
        if c == "'":
            if i + 1 < len(text) and text[i + 1] == "'":
                i += 2
                continue
            return i + 1
        if c == "\\":
            rest = text[i:]
            if rest.startswith("\\\\"):
                i += 2
            elif rest.startswith("\\S\\") and len(rest) > 3:
                i += 4
            elif rest.startswith("\\P") and len(rest) > 3 and rest[3] == "\\":
                i += 4
            elif rest.startswith("\\X\\"):
                if len(rest) < 5 or not set(rest[3:5]) <= HEX:
                    fail(text, i, "a \\X\\ escape without two hex digits")
                i += 5
            elif rest.startswith("\\X2\\") or rest.startswith("\\X4\\"):
                width = 4 if rest[2] == "2" else 8
                end = rest.find("\\X0\\")
                if end < 0:
                    fail(text, i, "a \\X2\\ or \\X4\\ run without its \\X0\\")
                digits = rest[4:end]
                if not digits or len(digits) % width or not set(digits) <= HEX:
                    fail(text, i, "a \\X2\\ or \\X4\\ run of no whole characters")
                i += end + 4
            else:
                fail(text, i, "an unknown escape in a string")
            continue
        if c in "\r\n":
            fail(text, i, "a line break inside a string")
        if ord(c) < 0x20 or ord(c) > 0x7E:
            fail(text, i, "a character outside the basic alphabet inside a string")
        i += 1
    fail(text, at, "a string that is not closed")


def main(path):
    raw = open(path, "rb").read()
    try:
        text = raw.decode("ascii")
    except UnicodeDecodeError as e:
        print("error: a byte outside the basic alphabet at offset %d" % e.start)
        sys.exit(1)
    # Comments go (outside strings), strings are checked and blanked.
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if c == "'":
            end = string_end(text, i)
            out.append("'" + " " * (end - i - 2) + "'")
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            if end < 0:
                fail(text, i, "a comment that is not closed")
            out.append(" " * (end + 2 - i))
            i = end + 2
        else:
            out.append(c)
            i += 1
    body = "".join(out)
    stripped = body.strip()
    if not stripped.startswith("ISO-10303-21;"):
        fail(text, 0, "no ISO-10303-21; at the start")
    if not stripped.endswith("END-ISO-10303-21;"):
        fail(text, len(text) - 1, "no END-ISO-10303-21; at the end")
    header = body.find("HEADER;")
    data = body.find("DATA;")
    if header < 0 or data < 0 or data < header:
        fail(text, 0, "no HEADER; section before a DATA; section")
    header_end = body.find("ENDSEC;", header)
    if header_end < 0 or header_end > data:
        fail(text, header, "the header section is not closed before the data section")
    for name in ("FILE_DESCRIPTION", "FILE_NAME", "FILE_SCHEMA"):
        if name not in body[header:header_end]:
            fail(text, header, "the header has no %s" % name)
    data_end = body.find("ENDSEC;", data)
    if data_end < 0:
        fail(text, data, "the data section is not closed")
    defined = {}
    referred = []
    pos = data + len("DATA;")
    section = body[pos:data_end]
    instance = re.compile(r"\s*#(\d+)\s*=\s*")
    k = 0
    while k < len(section):
        if section[k:].strip() == "":
            break
        m = instance.match(section, k)
        if not m:
            fail(text, pos + k, "text where an entity instance should start")
        number = int(m.group(1))
        if number in defined:
            fail(text, pos + k, "#%d is defined twice" % number)
        defined[number] = pos + k
        j = m.end()
        depth = 0
        started = False
        while j < len(section):
            c = section[j]
            if c == "(":
                depth += 1
                started = True
            elif c == ")":
                depth -= 1
                if depth < 0:
                    fail(text, pos + j, "a list closed that was not opened")
            elif c == ";" and depth == 0:
                break
            elif c == "#":
                r = re.match(r"#(\d+)", section[j:])
                if not r:
                    fail(text, pos + j, "a # without an instance number")
                referred.append((int(r.group(1)), pos + j))
                j += len(r.group(0))
                continue
            j += 1
        if j >= len(section) or not started or depth != 0:
            fail(text, pos + k, "#%d is not a closed list of parameters ended by ;" % number)
        head = section[m.end():j].lstrip()
        if not re.match(r"([A-Za-z][A-Za-z0-9_]*\s*\(|\()", head):
            fail(text, pos + k, "#%d names no entity" % number)
        k = j + 1
    for number, at in referred:
        if number not in defined:
            fail(text, at, "#%d is referred to and not defined" % number)
    print("ok %d" % len(defined))


if __name__ == "__main__":
    main(sys.argv[1])
