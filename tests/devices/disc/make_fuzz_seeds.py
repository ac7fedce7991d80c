#!/usr/bin/env python3
"""Writes the seeds of fuzz_disc: images made by mkdisc (the demo disc, the
reader tests' fixture) cut to their first sectors, behind the sheet text and
the byte that gives the sparse tail. Usage: make_fuzz_seeds.py OUT BIN..."""
import os
import sys

SECTOR = 2352
CUE = b'FILE "disc.bin" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n'


def seed(cue, tail, image):
    return cue + b"\0" + bytes([tail]) + image


def main():
    out, bins = sys.argv[1], sys.argv[2:]
    os.makedirs(out, exist_ok=True)
    for path in bins:
        data = open(path, "rb").read()
        name = os.path.splitext(os.path.basename(path))[0]
        cut = data[: 24 * SECTOR]
        tail = max(0, (len(data) - len(cut)) // (64 * SECTOR) + 1)
        open(os.path.join(out, name + ".seed"), "wb").write(seed(CUE, tail, cut))
    # Sheets alone: Mode 1, no quote, a BIN that is missing.
    open(os.path.join(out, "mode1.seed"), "wb").write(
        seed(CUE.replace(b"MODE2", b"MODE1"), 0, bytes(17 * SECTOR)))
    open(os.path.join(out, "unquoted.seed"), "wb").write(b"FILE disc.bin BINARY\n  TRACK 01 MODE2/2352\n")
    open(os.path.join(out, "missing.seed"), "wb").write(b'FILE "gone.bin" BINARY\n')


if __name__ == "__main__":
    main()
