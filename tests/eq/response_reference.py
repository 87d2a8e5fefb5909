#!/usr/bin/env python3
"""Reference levels for test_bandresponse, derived straight from the written
formulas of the display template (independent of the C++ code).

Run: python3 tests/eq/response_reference.py
Each line is: label  type  freq  gain  q  centre  index  value (dB)
"""
import math
import struct


def f32(x):
    if math.isinf(x) or math.isnan(x):
        return x
    return struct.unpack('<f', struct.pack('<f', x))[0]


COS_W0 = 6.123233995736766e-17
M2COS = f32(-2.0 * COS_W0)
ONE_MINUS_COS = 0.9999999999999999


def norm(a0, a1, a2, b0, b1, b2):
    n = f32(a0)
    return [f32(v / n) for v in (a0, a1, a2, b0, b1, b2)]


def coefficients(t, gain, q):
    if t == 0:
        qq = f32(q / 0.35714285714285715)
        A = 10 ** (gain / 40)
        al = 1 / (2 * qq)
        return norm(1 + al / A, M2COS, 1 - al / A, 1 + al * A, M2COS, 1 - al * A)
    if t in (1, 2):
        A = 10 ** (gain / 40)
        al = 0.5 * math.sqrt((A + 1 / A) * (1 / q - 1) + 2)
        c = COS_W0
        m = 10 ** (gain / 20)
        sa = 2 * math.sqrt(A) * al
        if t == 1:
            return norm((A + 1) + (A - 1) * c + sa, -2 * ((A - 1) + (A + 1) * c),
                        (A + 1) + (A - 1) * c - sa, m * A * ((A + 1) - (A - 1) * c + sa),
                        m * 2 * A * ((A - 1) - (A + 1) * c), m * A * ((A + 1) - (A - 1) * c - sa))
        return norm((A + 1) - (A - 1) * c + sa, 2 * ((A - 1) - (A + 1) * c),
                    (A + 1) - (A - 1) * c - sa, m * A * ((A + 1) + (A - 1) * c + sa),
                    -2 * m * A * ((A - 1) + (A + 1) * c), m * A * ((A + 1) + (A - 1) * c - sa))
    al = 1 / (2 * q)
    g = 10 ** (gain / 20)
    if t in LOW:
        return norm(1 + al, M2COS, 1 - al, g * ONE_MINUS_COS / 2, g * ONE_MINUS_COS,
                    g * ONE_MINUS_COS / 2)
    return norm(1 + al, M2COS, 1 - al, g / 2, -g, g / 2)


LOW = (3, 5, 8, 10, 12, 14, 16, 18)
HIGH = (4, 6, 7, 9, 11, 13, 15, 17)
FACTOR = {5: 2, 6: 2, 7: .5, 8: .5, 9: 1.5, 10: 1.5, 11: 2.5, 12: 2.5, 13: 3, 14: 3,
          15: 3.5, 16: 3.5, 17: 4, 18: 4}


def phi(x):
    return (2 * math.sin(x * 0.006135923151542565 * 0.5)) ** 2


def M(c, p):
    a0, a1, a2, b0, b1, b2 = c
    num = p * (p * b0 * b2 - (b1 * (b0 + b2) + 4 * b0 * b2)) + (b0 + b1 + b2) ** 2
    den = p * (p * a0 * a2 - (a1 * (a0 + a2) + 4 * a0 * a2)) + (a0 + a1 + a2) ** 2
    n = 10 * math.log10(num) if num > 0 else -math.inf
    return n - 10 * math.log10(den)


def template(t, freq, gain, q):
    if (t in LOW and f32(freq) >= 20600) or (t in HIGH and f32(freq) <= 19.7):
        return [0.0] * 513
    c = coefficients(t, gain, q)
    if t == 0:
        return [f32(M(c, phi(j))) for j in range(513)]
    lo, span = (120, 136) if t in (1, 2) else (140, 116)
    out = []
    for j in range(513):
        if j < lo:
            p = 3.764943479771468e-05
        elif j <= 256:
            p = phi((j - lo) / span * 256)
        elif j <= 256 + span:
            p = phi((j - 256) / span * 256 + 256)
        else:
            p = 3.9999623505652027
        out.append(f32(M(c, p) - gain))
    return out


def response(t, freq, gain, q, centre):
    T = template(t, freq, gain, q)
    out = [T[min(max(256 + i - centre, 0), 511)] for i in range(512)]
    if t > 4:
        out = [f32(v * FACTOR[t]) for v in out]
    return out


CASES = [
    ("peak+6q1", 0, 1000, 6, 1, 256, [256, 246, 266, 206, 0, 511]),
    ("peak+12q4.3", 0, 1000, 12, 4.3, 256, [256, 250, 262, 246, 200]),
    ("peak-7.5q0.4c100", 0, 1000, -7.5, 0.4, 100, [0, 100, 150, 300, 511]),
    ("lowshelf+6", 1, 100, 6, 1, 256, [0, 119, 200, 256, 300, 392, 511]),
    ("highshelf-4", 2, 100, -4, 0.8, 256, [0, 150, 256, 380, 511]),
    ("hpf12q.72", 4, 80, 0, 0.72, 256, [256, 200, 139, 372, 400]),
    ("hpf24q.72", 6, 80, 0, 0.72, 256, [256, 200, 139, 372]),
    ("lpf18c300", 10, 3000, 0, 0.707, 300, [300, 250, 350, 416, 0]),
    ("hpf6c10", 7, 500, 3, 0.5, 10, [0, 10, 60, 300]),
    # the crossovers as a channel starts: high pass 20 Hz, low pass 20 kHz,
    # centred on points 16 and 496 of the 923 x 167 plot
    ("default-hpf", 4, 20, 0, 0.707, 16, [0, 16, 30, 60, 511]),
    ("default-lpf", 3, 20000, 0, 0.707, 496, [496, 480, 450, 511, 0]),
]

for label, t, f, g, q, c, idx in CASES:
    out = response(t, f, g, q, c)
    for i in idx:
        print(f"{label:18s} {t:2d} {f:7g} {g:5g} {q:6g} {c:3d} {i:3d} {out[i]!r}")
