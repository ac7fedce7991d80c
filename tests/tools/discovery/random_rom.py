#!/usr/bin/env python3
"""Writes a 512 KiB image of seeded random bytes whose reset vector is valid
(SSP $7F000, PC $400100): random_rom.py SEED OUT"""
import random
import sys

seed, out = int(sys.argv[1]), sys.argv[2]
r = random.Random(seed)
image = bytearray(r.getrandbits(8) for _ in range(524288))
image[0:4] = (0x0007F000).to_bytes(4, "big")
image[4:8] = (0x00400100).to_bytes(4, "big")
with open(out, "wb") as f:
    f.write(image)
