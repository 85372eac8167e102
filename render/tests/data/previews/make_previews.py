#!/usr/bin/python3
"""Reference pictures of the light floor and the material ball, computed
straight from the shading rules with Python's own doubles, independently of
the program's code. Run from this folder; writes the .ppm files beside it.

The widget tests paint the same windows offscreen and compare every pixel
within 1 per channel, leaving out pixels on an edge (where a neighbour
differs by more than 60), where the last bit of a double may fall either way.
"""
import math


def write_ppm(name, width, height, pixels):
    with open(name, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (width, height))
        f.write(bytes(c for rgb in pixels for c in rgb))


def trunc(x):
    return int(x) if x == x and abs(x) < 1e18 else 0


def channel(v):
    if v != v or v <= 0:
        return 0
    if v >= 255:
        return 255
    return int(v)


# --- The lit floor -----------------------------------------------------------
def floor(width, height, light, area=500, h=100):
    pixels = [(255, 255, 255)] * (width * height)
    left, top, right, bottom = 10, 10, width - 10, height - 10
    d = trunc(((right - left) - (bottom - top)) * 0.5)
    if d > 0:
        left += d
        right -= d
    elif d < 0:
        top -= d
        bottom += d
    scale = area / (right - left + 1)
    origin = trunc(area * 0.5)
    kind, rgb, a, b, kc, kl, kq, intensity = light
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            u = (x - left) * scale - origin
            v = (y - top) * scale - origin
            dist = math.sqrt(h * h + u * u + v * v)
            if dist == 0:
                continue
            c = h / dist
            lam = c if c >= 0 else 0.0
            att = 1.0 / (kq * dist * dist + kl * dist + kc)
            if att < 0:
                att = 0.0
            s = lam
            if kind == 4:
                ca = math.cos(a * math.pi / 180)
                cb = math.cos(b * math.pi / 180)
                if c < cb:
                    s = 0.0
                elif cb < c < ca and ca != cb:
                    s = (c - cb) / (ca - cb) * lam
            f = s * intensity * att
            pixels[y * width + x] = tuple(channel(f * k) for k in rgb)
    write_ppm("floor_%s.ppm" % ("spot" if kind == 4 else "point"), width, height, pixels)


# --- The material ball -------------------------------------------------------
L = (-1 / math.sqrt(3), 1 / math.sqrt(3), -1 / math.sqrt(3))


def checker(u, v, amount, ch):
    if not (math.isfinite(u) and math.isfinite(v)):
        return ch
    iu = int(math.fmod(math.trunc(4 * u), 2)) != 0
    iv = int(math.fmod(math.trunc(4 * v), 2)) != 0
    light = iu != iv
    if u < 0:
        light = not light
    if v < 0:
        light = not light
    if not light:
        return ch
    return [c - math.trunc(-95 * amount) for c in ch]


def ball(name, width, height, m):
    pixels = [(255, 255, 255)] * (width * height)
    # The square 10 pixels in (the label reserve only shortens its height on
    # these tall windows): the ball is as wide as the client less 20.
    scale = 1.0 / ((width - 20) * 0.5)
    w2, h2 = width // 2, height // 2
    for y in range(h2, -h2 - 1, -1):
        for x in range(-w2, w2 + 1):
            px, py = x + w2, h2 - y
            if px >= width or py >= height:
                continue
            X, Y = x * scale, y * scale
            D = 1.0 - (X * X + Y * Y)
            if D < 0:
                ch = checker(X, Y, 1.0, [0, 0, 0])
            else:
                Z = -math.sqrt(D)
                ln = math.sqrt(D + X * X + Y * Y)
                if ln == 0:
                    continue
                nx, ny, nz = X / ln, Y / ln, Z / ln
                C, S, E = m["diffuse"], m["specular"], m["emission"]
                t = m["transparency"]
                if m["flags"] & 1:
                    ch = [trunc(c) for c in C]
                else:
                    d = -(nx * L[0] + nz * L[1] + ny * L[2])
                    p = 0.0
                    if d < 0:
                        d = 0.0
                    else:
                        bb = -(2 * d * nz + L[1])
                        p = bb ** m["exponent"] if bb > 0 else 0.0
                    ch = [trunc(S[i] * p + C[i] * (d + m["ambient"]) + E[i]) for i in range(3)]
                    if m["reflectance"] != 0.0:
                        k = -2 * nz
                        r = (k * nx, k * ny, k * nz + 1)
                        if r[1] < 0:
                            tr = (1.0 - Y) / r[1]
                            ch = checker(X + tr * r[0], Z + tr * r[2], m["reflectance"], ch)
                if t != 0.0:
                    eta = m["index"]
                    k = eta * eta - (1 - nz * nz)
                    if k < 0:
                        k = 0.0
                    mm = math.sqrt(k) + nz
                    T = (-mm * nx / eta, -mm * ny / eta, (1 - mm * nz) / eta)
                    tt = (1.0 - Z) / T[2]
                    ch = checker(X + tt * T[0], Y + tt * T[1], t, ch)
            pixels[py * width + px] = tuple(max(0, min(255, c)) for c in ch)
    write_ppm(name, width, height, pixels)


ZERO = dict(diffuse=(0, 0, 0), specular=(0, 0, 0), emission=(0, 0, 0), exponent=0.0,
            ambient=0.0, reflectance=0.0, transparency=0.0, index=0.0, flags=0)

if __name__ == "__main__":
    floor(120, 80, (4, (255, 255, 255), 45.0, 60.0, 1.0, 0.0, 0.0, 1.0))
    floor(120, 120, (2, (255, 128, 64), 0.0, 0.0, 1.0, 0.002, 0.00001, 1.5))
    ball("ball_fresh.ppm", 100, 160, ZERO)
    ball("ball_glass.ppm", 100, 160,
         dict(ZERO, diffuse=(200, 120, 60), specular=(255, 255, 255), emission=(10, 0, 0),
              exponent=20.0, ambient=0.2, reflectance=0.3, transparency=0.5, index=1.5))
    ball("ball_unlit.ppm", 100, 160,
         dict(ZERO, diffuse=(40, 160, 90), transparency=0.8, index=1.3, flags=1))
