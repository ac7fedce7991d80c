#!/usr/bin/env python3
"""lmtool rom-patch, msu1 and password against files read raw, with hashlib
and zlib as the oracles.

usage: extras_tool_test.py LMTOOL
"""
import hashlib
import json
import os
import subprocess
import sys
import tempfile
import zlib

LMTOOL = sys.argv[1]
failures = []


def check(cond, what):
    if not cond:
        failures.append(what)
        print("FAIL:", what)


def run(*args):
    r = subprocess.run([LMTOOL] + list(args), capture_output=True)
    return r.returncode, r.stdout.decode()


def ips(records):
    body = bytearray(b"PATCH")
    for offset, data in records:
        body += offset.to_bytes(3, "big") + len(data).to_bytes(2, "big") + data
    return bytes(body + b"EOF")


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


with tempfile.TemporaryDirectory() as d:
    image = bytes(range(256)) * 32
    patch = ips([(10, b"PATCHED"), (9000, b"grown")])
    target = bytearray(image)
    target[10:17] = b"PATCHED"
    target += bytes(9000 - len(target)) + b"grown"
    target = bytes(target)
    img, pat = os.path.join(d, "Game.sfc"), os.path.join(d, "fix.ips")
    write(img, image)
    write(pat, patch)

    # rom-patch: the cache file named by both digests, holding the target.
    cache = os.path.join(d, "cache")
    os.mkdir(cache)
    code, out = run("rom-patch", img, pat, cache)
    j = json.loads(out)
    name = hashlib.sha1(image).hexdigest() + "-" + hashlib.sha1(patch).hexdigest() + ".sfc"
    check(code == 0 and j["result"] == 1, "rom-patch applies")
    check(os.listdir(cache) == [name], "one cache file named by both digests")
    check(read(os.path.join(cache, name)) == target, "the cache holds the patched image")
    check(j["effective_rom_path"] == os.path.join(cache, name), "the patched image launches")
    check(j["rom_patch_crc"] == "%08x" % zlib.crc32(target), "rom_patch_crc")
    check(j["rom_patch_sha1"] == hashlib.sha1(target).hexdigest(), "rom_patch_sha1")
    check(j["rom_patch_message"] == "Patch prepared and checksum-verified.", "message")

    # Unverified: nothing cached.
    other = os.path.join(d, "cache2")
    os.mkdir(other)
    j = json.loads(run("rom-patch", img, pat, other, "--unverified")[1])
    check(j["result"] == 0 and os.listdir(other) == [], "unverified leaves the cache empty")
    check(j["rom_patch_message"] == "The source ROM must verify before applying a patch.", "unverified text")

    # The expected release, in upper case, passes; another digest is refused.
    j = json.loads(run("rom-patch", img, pat, other, "--expected-sha1", hashlib.sha1(target).hexdigest().upper())[1])
    check(j["result"] == 1, "upper-case expected SHA-1 passes")
    j = json.loads(run("rom-patch", img, pat, other, "--expected-sha1", "ab" * 20)[1])
    check(j["result"] == 0 and j["rom_patch_message"] ==
          "This executable was built for a different patch release.", "wrong expected SHA-1")

    # A file in place of the cache folder: refused, nothing left behind.
    blocked = os.path.join(d, "blocked")
    write(blocked, b"keep")
    before = sorted(os.listdir(d))
    j = json.loads(run("rom-patch", img, pat, blocked)[1])
    check(j["result"] == 0 and j["rom_patch_message"] == "Could not write the patched-ROM cache.", "blocked cache")
    check(sorted(os.listdir(d)) == before and read(blocked) == b"keep", "no temporary beside a blocked cache")

    # msu1: game.msu1.sfc beside the image, an older one replaced whole.
    msu = os.path.join(d, "Game.msu1.sfc")
    write(msu, b"old" * 10000)
    before = sorted(os.listdir(d))
    code, out = run("msu1", img, pat)
    j = json.loads(out)
    check(j == {"msu1_patch_done": True, "image_path": msu}, "msu1 result")
    check(read(msu) == target, "msu1 output bytes")
    check(sorted(os.listdir(d)) == before, "msu1 leaves nothing else")

    # password: the record at its offset in a 2,048-byte save.
    save = os.path.join(d, "game.sav")
    code, out = run("password", "--save", save, "--offset", "64", "--commit", "1234-5678-8765")
    check(json.loads(out) == "1234-5678-8765", "password shown after commit")
    raw = read(save)
    check(len(raw) == 2048, "save padded to 2,048 bytes")
    check(raw[64:72] == b"VQKPASS\0" and raw[72] == 1, "magic and version")
    check(raw[73:85] == bytes([1, 2, 3, 4, 5, 6, 7, 8, 8, 7, 6, 5]), "the twelve digits")
    check(raw[:64] == bytes(64) and raw[86:] == bytes(2048 - 86), "nothing else written")
    for bad in ["1234-5678-876", "1234-5678-87659", "1234-5678-8760", "9234-5678-8765", "abcd"]:
        run("password", "--save", save, "--offset", "64", "--commit", bad)
        check(read(save) == raw, "refused %r leaves the save" % bad)
    flipped = bytearray(raw)
    flipped[85] ^= 0x40
    write(save, bytes(flipped))
    check(json.loads(run("password", "--save", save, "--offset", "64")[1]) == "", "flipped check byte")
    check(run("password", "--text")[0] == 2 and run("password")[0] == 2, "usage errors")

print("extras tool: %s" % ("%d checks failed" % len(failures) if failures else "all checks passed"))
sys.exit(1 if failures else 0)
