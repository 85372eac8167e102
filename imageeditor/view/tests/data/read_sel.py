# Reads a selection file with the struct module and prints its fields, the
# way another program would: text, version, rectangle, n and the expanded
# mask header's width, height and depth.
import struct
import sys

data = open(sys.argv[1], "rb").read()
text = data[0:26]
(version,) = struct.unpack_from("<H", data, 26)
left, top, right, bottom = struct.unpack_from("<4i", data, 28)
(n,) = struct.unpack_from("<I", data, 44)
out = bytearray()
at = 48
while len(out) < n:
    c = data[at]
    at += 1
    if c > 0x80:
        out += bytes([data[at]]) * (c - 128)
        at += 1
    else:
        out += data[at:at + c]
        at += c
size, width, height, planes, bits = struct.unpack_from("<IiiHH", out, 0)
print(text == b"TARQ Selection Mask File\n\0", version, left, top, right, bottom, n,
      len(out) == n, at == len(data), size, width, height, bits, out[1064 + 3 * 16 + 1])
