#!/usr/bin/env python3
"""The demo disc's streamed file and where the demo finds things on the disc.

  demo_disc.py pattern OUT SECTORS   writes the file the demo streams: 16-bit
                                     big-endian words w(k) = $1234 + k * $9E37
  demo_disc.py layout BIN OUT.inc    finds that file and the tone in the image
                                     and writes their places as assembler .equ
"""
import struct
import sys

SECTOR = 2352


def word(k):
    return (0x1234 + k * 0x9E37) & 0xFFFF


def pattern(out, sectors):
    words = sectors * 1024
    with open(out, "wb") as f:
        f.write(struct.pack(">%dH" % words, *(word(k) for k in range(words))))


def bcd(v):
    return (v // 10) << 4 | v % 10


def msf(lba):
    x = lba + 150
    return bcd(x // 4500), bcd(x // 75 % 60), bcd(x % 75)


def layout(bin_path, out):
    data = open(bin_path, "rb").read()
    head = struct.pack(">4H", *(word(k) for k in range(4)))
    stream = tone = tone_end = None
    stream_sectors = 0
    for lba in range(len(data) // SECTOR):
        s = data[lba * SECTOR:(lba + 1) * SECTOR]
        if s[15] != 2:
            continue
        submode = s[18]
        if submode & 0x04:  # audio
            if tone is None:
                tone = lba
            tone_end = lba
        elif submode & 0x08 and stream is None and s[24:32] == head:
            stream = lba
        if stream is not None and stream_sectors == 0 and submode & 0x80:
            stream_sectors = lba - stream + 1
    if stream is None or tone is None:
        sys.exit("demo_disc.py: the streamed file or the tone is missing from %s" % bin_path)
    lines = ["| Generated from the demo disc by demo_disc.py.",
             "    .equ STREAM_LBA,     %d" % stream,
             "    .equ STREAM_SECTORS, %d" % stream_sectors,
             "    .equ TONE_LBA,       %d" % tone,
             "    .equ TONE_END_LBA,   %d" % tone_end]
    for name, lba in (("STREAM", stream), ("TONE", tone)):
        m, s, f = msf(lba)
        lines += ["    .equ %s_MIN, 0x%02X" % (name, m), "    .equ %s_SEC, 0x%02X" % (name, s),
                  "    .equ %s_FRAME, 0x%02X" % (name, f)]
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "pattern":
        pattern(sys.argv[2], int(sys.argv[3]))
    elif len(sys.argv) == 4 and sys.argv[1] == "layout":
        layout(sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)
