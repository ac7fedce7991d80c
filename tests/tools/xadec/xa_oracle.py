#!/usr/bin/env python3
"""xadec against ffmpeg's psxstr demuxer and adpcm_xa decoder.

usage: xa_oracle.py XADEC MKDISC WORKDIR CASE [DEMO_BIN]
CASE: chirp-mono-37800 | chirp-stereo-37800 | chirp-mono-18900 | chirp-stereo-18900
      | random (one file per four-bit coding) | demo
The audio sectors of channel 0 are cut into a raw sector file; ffmpeg's
output, brought to the player's layout (mono as left = right, each
18,900-Hz frame twice), must equal xadec's byte for byte, and xadec's hash
must be FNV-1a 64 of those bytes.
"""
import math
import os
import random
import struct
import subprocess
import sys
import wave

SECTOR = 2352
SYNC = b"\x00" + b"\xff" * 10 + b"\x00"


def chirp_wav(path, rate, channels, seconds=1.2):
    """A rising chirp with full-scale noise bursts."""
    rng = random.Random(rate * channels)
    n = int(rate * seconds)
    frames = bytearray()
    for i in range(n):
        t = i / rate
        f = 100.0 + 7000.0 * t / seconds
        burst = (i // (rate // 20)) % 6 == 5  # 50 ms of noise every 300 ms
        for c in range(channels):
            if burst:
                v = rng.choice((-32768, 32767)) if rng.random() < 0.5 else rng.randint(-32768, 32767)
            else:
                v = int(20000 * math.sin(2 * math.pi * f * t + c))
            frames += struct.pack("<h", v)
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


def bcd(v):
    return (v // 10) << 4 | v % 10


def random_sectors(path, coding, count=8):
    """Sound groups of random samples, filters 0-3 and shifts 0-12 per unit,
    both copies of the parameters equal."""
    rng = random.Random(1234 + coding)
    out = bytearray()
    for lba in range(count):
        x = lba + 150
        header = bytes((bcd(x // 4500), bcd(x // 75 % 60), bcd(x % 75), 2))
        sub = bytes((1, 0, 0x64, coding)) * 2
        data = bytearray()
        for _ in range(18):
            group = bytearray(rng.getrandbits(8) for _ in range(128))
            for u in range(8):
                p = (rng.randrange(4) << 4) | rng.randrange(13)
                i = (u & 3) + (8 if u & 4 else 0)
                group[i] = group[i + 4] = p
            data += group
        data += bytes(20 + 4)  # the rest of the Form-2 payload and its EDC
        out += SYNC + header + sub + data
    with open(path, "wb") as f:
        f.write(out)


def cut_channel0(image, path):
    d = open(image, "rb").read()
    out = bytearray()
    coding = None
    for i in range(len(d) // SECTOR):
        s = d[i * SECTOR:(i + 1) * SECTOR]
        if s[15] == 2 and s[18] & 0x04 and s[17] == 0:
            out += s
            coding = s[19]
    with open(path, "wb") as f:
        f.write(out)
    return len(out) // SECTOR


def fnv1a64(data):
    h = 0xCBF29CE484222325
    for b in data:
        h = ((h ^ b) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return h


def player_layout(ref, sectors_path):
    """ffmpeg's s16le output in xadec's layout, sector by sector."""
    d = open(sectors_path, "rb").read()
    out = bytearray()
    at = 0
    for i in range(len(d) // SECTOR):
        coding = d[i * SECTOR + 19]
        stereo = coding & 3 == 1
        half = (coding >> 2) & 3 == 1
        frames = 18 * 8 * 28 // (2 if stereo else 1)
        n = frames * (4 if stereo else 2)
        chunk = ref[at:at + n]
        at += n
        for k in range(frames):
            if stereo:
                frame = chunk[4 * k:4 * k + 4]
            else:
                frame = chunk[2 * k:2 * k + 2] * 2
            out += frame * (2 if half else 1)
    if at != len(ref):
        sys.exit("ffmpeg gave %d bytes, %d expected" % (len(ref), at))
    return bytes(out)


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    xadec, mkdisc, work, case = sys.argv[1:5]
    os.makedirs(work, exist_ok=True)
    if case == "random":
        for coding in (0x00, 0x01, 0x04, 0x05):
            sectors = os.path.join(work, "random-%02x.sectors.bin" % coding)
            random_sectors(sectors, coding)
            compare(xadec, work, "random-%02x" % coding, sectors, 8)
        return
    sectors = os.path.join(work, case + ".sectors.bin")
    if case.startswith("chirp-"):
        _, layout, rate = case.split("-")
        wav = os.path.join(work, case + ".wav")
        chirp_wav(wav, int(rate), 2 if layout == "stereo" else 1)
        cue = os.path.join(work, case + ".cue")
        subprocess.run([mkdisc, "-o", cue, "--audio", wav + "=SOUND.XA"], check=True)
        n = cut_channel0(cue[:-4] + ".bin", sectors)
    elif case == "demo":
        n = cut_channel0(sys.argv[5], sectors)
    else:
        sys.exit("unknown case " + case)
    if n == 0:
        sys.exit("no audio sectors")
    compare(xadec, work, case, sectors, n)


def compare(xadec, work, case, sectors, n):
    mine_path = os.path.join(work, case + ".xadec.raw")
    run = subprocess.run([xadec, sectors, mine_path], capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit("xadec failed: " + run.stderr)
    ref_path = os.path.join(work, case + ".ffmpeg.raw")
    # ffmpeg reports the end of the file as an input error; its exit code counts.
    ff = subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "psxstr", "-i", sectors, "-f", "s16le",
                         "-acodec", "pcm_s16le", ref_path], capture_output=True, text=True)
    if ff.returncode != 0:
        sys.exit("ffmpeg failed: " + ff.stderr)
    mine = open(mine_path, "rb").read()
    ref = player_layout(open(ref_path, "rb").read(), sectors)
    if mine != ref:
        first = next(i for i in range(min(len(mine), len(ref))) if mine[i] != ref[i]) \
            if len(mine) == len(ref) else min(len(mine), len(ref))
        sys.exit("%s: xadec differs from ffmpeg (%d vs %d bytes, first difference at byte %d)"
                 % (case, len(mine), len(ref), first))
    want = "xadec: %d sectors, %d frames, hash %016x" % (n, len(mine) // 4, fnv1a64(mine))
    last = run.stderr.strip().splitlines()[-1]
    if last != want:
        sys.exit("%s: last line %r, expected %r" % (case, last, want))
    print("%s: %d sectors, %d frames equal" % (case, n, len(mine) // 4))


if __name__ == "__main__":
    main()
