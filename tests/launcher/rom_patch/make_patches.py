#!/usr/bin/env python3
"""Builds IPS, IPS32 and BPS patches from the published formats, with the
target each one must produce, for the patch engine's tests.

usage: make_patches.py OUTDIR
Writes OUTDIR/<name>.src (absent: no source), <name>.patch, <name>.want
(absent: the patch must be refused) and OUTDIR/cases.txt, one name a line.
"""
import os
import random
import struct
import sys
import zlib

out = sys.argv[1]
rng = random.Random(1234)
cases = []


def blob(n):
    return bytes(rng.randrange(256) for _ in range(n))


def case(name, source, patch, want):
    cases.append(name)
    if source is not None:
        open(os.path.join(out, name + ".src"), "wb").write(source)
    open(os.path.join(out, name + ".patch"), "wb").write(patch)
    if want is not None:
        open(os.path.join(out, name + ".want"), "wb").write(want)


# --- IPS and IPS32 -------------------------------------------------------

def ips(records, wide=False, end=True, tail=b""):
    """records: (offset, data) or (offset, count, fill) for a run."""
    body = bytearray(b"IPS32" if wide else b"PATCH")
    for r in records:
        body += r[0].to_bytes(4 if wide else 3, "big")
        if len(r) == 2:
            body += struct.pack(">H", len(r[1])) + r[1]
        else:
            body += struct.pack(">HHB", 0, r[1], r[2])
    if end:
        body += b"EEOF" if wide else b"EOF"
    return bytes(body) + tail


def ips_target(source, records):
    image = bytearray(source or b"")
    for r in records:
        data = r[1] if len(r) == 2 else bytes([r[2]]) * r[1]
        end = r[0] + len(data)
        if end > len(image):
            image += bytes(end - len(image))
        image[r[0]:end] = data
    return bytes(image)


src = blob(300)
recs = [(0, b"\x01\x02\x03"), (100, b"hello"), (200, 50, 0xAA)]
case("ips_records", src, ips(recs), ips_target(src, recs))
recs = [(290, b"0123456789ABCDEF"), (400, b"zz")]  # grows, with a zero gap
case("ips_grow", src, ips(recs), ips_target(src, recs))
case("ips_no_end_marker", src, ips(recs, end=False), ips_target(src, recs))
case("ips_bytes_after_marker", src, ips(recs, tail=b"garbage!"), ips_target(src, recs))
recs = [(5000, b"far"), (10, 7, 0x55), (9000, 1, 0x01)]  # room doubles past 4,096
case("ips_no_source", None, ips(recs), ips_target(None, recs))
case("ips_empty", None, ips([]), b"")
recs = [(0x123456, b"wide"), (3, 4, 0x77)]
case("ips32_records", src, ips(recs, wide=True), ips_target(src, recs))
case("ips32_no_end_marker", src, ips(recs, wide=True, end=False), ips_target(src, recs))
# A record cut in its size, its data or its run: refused.
good = ips([(10, b"abcdef")], end=False)
case("ips_cut_size", src, good[:5 + 3 + 1], None)
case("ips_cut_data", src, good[:-2], None)
case("ips_cut_run", src, ips([(10, 5, 1)], end=False)[:-1], None)
case("ips_too_short", src, b"PATCH", None)
case("ips_four_bytes", src, b"PATC", None)
case("not_a_patch", src, b"HELLO WORLD EOF", None)
case("empty_patch", src, b"", None)
case("ips32_past_limit", None, ips([(0x30000000, b"x")], wide=True), None)
case("ips32_wrapping", None, ips([(0xFFFFFFF0, b"x" * 32)], wide=True), None)


# --- BPS -------------------------------------------------------------------

def num(v):
    b = bytearray()
    while True:
        x = v & 0x7F
        v >>= 7
        if v == 0:
            b.append(0x80 | x)
            return bytes(b)
        b.append(x)
        v -= 1


def action(cmd, length):
    return num(((length - 1) << 2) | cmd)


def offset(delta):
    return num((abs(delta) << 1) | (1 if delta < 0 else 0))


def bps(source, target_size, actions, metadata=b"", target=None, source_size=None,
        fix_target_crc=True):
    body = b"BPS1" + num(len(source) if source_size is None else source_size) + \
        num(target_size) + num(len(metadata)) + metadata + actions
    body += struct.pack("<I", zlib.crc32(source))
    body += struct.pack("<I", zlib.crc32(target) if fix_target_crc else 0xDEADBEEF)
    return body + struct.pack("<I", zlib.crc32(body))


def bps_all_actions(source):
    """Every action once, and the overlapping target copy; returns (actions, target)."""
    t = bytearray()
    a = bytearray()
    a += action(0, 10)                       # source read at the output position
    t += source[0:10]
    a += action(1, 5) + b"12345"             # target read
    t += b"12345"
    a += action(2, 20) + offset(100)         # source copy forwards ...
    t += source[100:120]
    a += action(2, 8) + offset(-60)          # ... and backwards (120 - 60)
    t += source[60:68]
    a += action(3, 4) + offset(len(t) - 1)   # target copy from one byte back
    t += bytes([t[-1]]) * 4
    a += action(3, 6) + offset(-(len(t) - 1) + 2)  # target offset moves back to 2
    start = 2
    t += bytes(t[start:start + 6])
    return bytes(a), bytes(t)


src = blob(256)
acts, tgt = bps_all_actions(src)
case("bps_all_actions", src, bps(src, len(tgt), acts, b"<meta>", tgt), tgt)
case("bps_empty_target", src, bps(src, 0, b"", target=b""), b"")
t2 = b"only new bytes"
case("bps_no_source", b"", bps(b"", len(t2), action(1, len(t2)) + t2, target=t2), t2)
case("bps_wrong_source", blob(256), bps(src, len(tgt), acts, target=tgt), None)
case("bps_source_size_mismatch", src, bps(src, len(tgt), acts, target=tgt, source_size=255), None)
case("bps_wrong_target_crc", src, bps(src, len(tgt), acts, target=tgt, fix_target_crc=False), None)
bad = bytearray(bps(src, len(tgt), acts, target=tgt))
bad[-1] ^= 1
case("bps_wrong_patch_crc", src, bytes(bad), None)
case("bps_action_past_end", src, bps(src, len(tgt), acts + action(1, 1) + b"x", target=tgt), None)
case("bps_read_past_target", src, bps(src, 4, action(1, 5) + b"abcde", target=b"abcd"), None)
case("bps_target_copy_ahead", src, bps(src, 4, action(3, 4) + offset(0), target=b"\0\0\0\0"), None)
case("bps_source_copy_negative", src, bps(src, 4, action(2, 4) + offset(-1), target=src[:4]), None)
case("bps_source_copy_past_end", src, bps(src, 4, action(2, 4) + offset(254), target=src[254:]), None)
case("bps_source_read_past_end", src[:8], bps(src[:8], 10, action(0, 10), target=src[:10]), None)
ten = b"BPS1" + bytes([0x00] * 10)  # a number whose 10th byte still continues
case("bps_number_too_long", b"", ten + struct.pack("<I", 0) + struct.pack("<I", 0) +
     struct.pack("<I", zlib.crc32(ten + struct.pack("<II", 0, 0))), None)
case("bps_short", b"", b"BPS1" + bytes(14), None)
# 768 MiB from one byte: one source read, then a target copy of the rest.
one = b"\x42"
big = 768 << 20
case("bps_past_limit", one, bps(one, big, action(0, 1) + action(3, big - 1) + offset(0),
                                 target=b""), None)

open(os.path.join(out, "cases.txt"), "w").write("\n".join(cases) + "\n")
