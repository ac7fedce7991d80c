#!/usr/bin/env python3
"""Writes the seeds of fuzz_launcher_lists: the sidecars and the moderation
list lmtool writes, and the start-from files in the forms the list reads (a
save state, a thumbnail, a replay with a start, a label, a thumbnail and a
build note, and the codegen header). Usage: make_fuzz_seeds.py LMTOOL"""
import os
import struct
import subprocess
import sys
import tempfile

LMTOOL = sys.argv[1]
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fuzz_seeds")


def chunk(tag, payload):
    c = struct.pack("<II", tag, len(payload)) + payload
    return c + bytes(-len(c) % 4)


def main():
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as d:
        for name in ("game.sfc", "bios.bin", "d1.cue", "d2.cue"):
            open(os.path.join(d, name), "wb").close()
        p = lambda n: os.path.join(d, n)
        subprocess.run([LMTOOL, "sidecars", "--image", p("game.sfc"), "--bios", p("bios.bin"), "--disc", p("d1.cue"),
                        "--disc", p("d2.cue")], cwd=d, check=True, capture_output=True)
        subprocess.run([LMTOOL, "moderation", d, "--set", "acct-1", "Some Player", "1", "--set", "acct-2",
                        "Rude = name", "2"], check=True, capture_output=True)
        for name in ("rom.cfg", "disc.cfg", "moderation.ini"):
            with open(p(name), "rb") as f, open(os.path.join(OUT, name), "wb") as g:
                g.write(f.read())
    seeds = {
        "state.pst": b"BXSP" + bytes(12) + struct.pack("<I", 0xABCD) + bytes(16),
        "state.thumb": b"PSTH" + struct.pack("<II", 2, 2) + bytes(16),
        "codegen.h": b"#define PSX_OVERLAY_CODEGEN_HASH 0xABCD\n",
    }
    chunks = (chunk(0x301, b"") + chunk(0x80000305, b"Boss fight") + chunk(0x80000304, struct.pack("<HH", 1, 1) + bytes(4))
              + chunk(0x80000308, b"codegen=abcd\n"))
    frames = 2
    seeds["replay.psxrpl"] = (b"PSXRTI3\0" + struct.pack("<IIIII", 3, 12, frames, 0, len(chunks)) + chunks
                              + bytes(frames * 12))
    for name, data in seeds.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
