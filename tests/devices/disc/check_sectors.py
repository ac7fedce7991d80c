#!/usr/bin/env python3
"""Checks every raw sector of a Mode-2 BIN independently of the disc builder:
sync, MSF header (LBA + 150, BCD), mode byte, equal subheader copies, EDC
(computed bit by bit), and for Form 1 the P and Q parity by their RS
syndromes over GF(2^8) (x^8+x^4+x^3+x^2+1), with the header taken as zero.
Prints "ok <sectors> <form1> <form2>" or the first fault and exits 1."""
import sys

EXP = [0] * 512
LOG = [0] * 256
x = 1
for i in range(255):
    EXP[i] = x
    LOG[x] = i
    x <<= 1
    if x & 0x100:
        x ^= 0x11D
for i in range(255, 512):
    EXP[i] = EXP[i - 255]


def mul(a, b):
    return 0 if a == 0 or b == 0 else EXP[LOG[a] + LOG[b]]


def edc(data):
    crc = 0
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ (0xD8018001 if crc & 1 else 0)
    return crc


def syndromes_zero(symbols):
    n = len(symbols)
    s0 = s1 = 0
    for i, c in enumerate(symbols):
        s0 ^= c
        s1 ^= mul(c, EXP[(n - 1 - i) % 255])
    return s0 == 0 and s1 == 0


def bcd(v):
    return (v // 10) << 4 | v % 10


def check(sector, lba):
    if sector[0:12] != b"\x00" + b"\xff" * 10 + b"\x00":
        return "bad sync"
    a = lba + 150
    if tuple(sector[12:15]) != (bcd(a // 4500), bcd(a // 75 % 60), bcd(a % 75)):
        return "bad MSF header"
    if sector[15] != 2:
        return "mode byte is not 2"
    if sector[16:20] != sector[20:24]:
        return "subheader copies differ"
    if sector[18] & 0x20:
        if int.from_bytes(sector[2348:2352], "little") != edc(sector[16:2348]):
            return "bad Form-2 EDC"
        return 2
    if int.from_bytes(sector[2072:2076], "little") != edc(sector[16:2072]):
        return "bad Form-1 EDC"
    buf = bytearray(sector[12:2352])
    buf[0:4] = b"\0\0\0\0"
    words = 1032
    for plane in (0, 1):
        for col in range(43):  # P: 24 data words down a column, then 2 parity
            cw = [buf[2 * (col + 43 * r) + plane] for r in range(26)]
            if not syndromes_zero(cw):
                return "bad P parity (column %d)" % col
        for row in range(26):  # Q: 43 words along a diagonal, then 2 parity
            cw = [buf[2 * ((44 * m + 43 * row) % (words + 86)) + plane] for m in range(43)]
            cw += [buf[2236 + 2 * row + plane], buf[2236 + 52 + 2 * row + plane]]
            if not syndromes_zero(cw):
                return "bad Q parity (diagonal %d)" % row
    return 1


def main():
    data = open(sys.argv[1], "rb").read()
    if len(data) % 2352:
        print("size is not whole sectors")
        return 1
    counts = {1: 0, 2: 0}
    for lba in range(len(data) // 2352):
        r = check(data[lba * 2352:(lba + 1) * 2352], lba)
        if isinstance(r, str):
            print("LBA %d: %s" % (lba, r))
            return 1
        counts[r] += 1
    print("ok %d %d %d" % (len(data) // 2352, counts[1], counts[2]))
    return 0


sys.exit(main())
