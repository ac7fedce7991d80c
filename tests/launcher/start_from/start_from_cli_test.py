#!/usr/bin/env python3
"""`lmtool start-from` on state files, thumbnails and replays built here."""
import json
import os
import struct
import subprocess
import sys
import tempfile
import unittest

LMTOOL = sys.argv.pop(1)


def state(path, when, build):
    with open(path, "wb") as f:
        f.write(b"BXSP" + bytes(12) + struct.pack("<I", build) + bytes(16))
    os.utime(path, (when, when))


def chunk(tag, payload):
    c = struct.pack("<II", tag, len(payload)) + payload
    return c + bytes(-len(c) % 4)


def replay(path, when, chunks, frames=2):
    with open(path, "wb") as f:
        f.write(b"PSXRTI3\0" + struct.pack("<IIIII", 3, 12, frames, 0, len(chunks)) + chunks + bytes(frames * 12))
    os.utime(path, (when, when))


class StartFrom(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        d = self.tmp.name
        self.saves, self.root = os.path.join(d, "saves"), os.path.join(d, "root")
        for sub in ("scph1001", "openbios", "replays"):
            os.makedirs(os.path.join(self.saves, sub))
        os.makedirs(self.root)
        with open(os.path.join(self.root, "overlay_codegen_hash.h"), "w") as f:
            f.write("#define PSX_OVERLAY_CODEGEN_HASH 0xABCD\n")
        s = lambda *p: os.path.join(self.saves, *p)
        state(s("scph1001", "state_0000CAFE_disc2_slot5.pst"), 3000, 0xABCD)
        state(s("scph1001", "state_0000CAFE_slot01.pst"), 2000, 0x1)
        state(s("scph1001", "state_0000BEEF_slot1.pst"), 1000, 0xABCD)   # another game
        state(s("openbios", "state_0000CAFE_slot2.pst"), 2500, 0xABCD)   # another BIOS folder
        with open(s("scph1001", "state_0000CAFE_slot01.thumb"), "wb") as f:
            f.write(b"PSTH" + struct.pack("<II", 1, 1) + b"rgba")
        self.rpl = s("replays", "Game-boot-20260102-030405Z-2.psxrpl")
        replay(self.rpl, 1500, chunk(0x306, b"") + chunk(0x80000305, b"Speedrun") + chunk(0x80000308, b"codegen=abcd\n"))
        replay(s("replays", "Game-boot-20260102-030405Z.psxrpl"), 1400, chunk(0x306, b""), frames=2)
        with open(s("replays", "Game-boot-20260102-030405Z.psxrpl"), "ab") as f:
            f.write(b"x")  # one byte off

    def tearDown(self):
        self.tmp.cleanup()

    def run_steps(self, *steps, env=None):
        r = subprocess.run([LMTOOL, "start-from", self.saves, "--root", self.root, "--discs", "1,2", *steps],
                           capture_output=True, text=True, env=env)
        self.assertEqual(r.returncode, 0, r.stderr)
        lines = [json.loads(l) for l in r.stdout.splitlines()]
        return lines[0], lines[1:]

    def test_entries_and_summary(self):
        head, _ = self.run_steps()
        self.assertEqual(head["summary"], [1, 2, 0, 0])
        got = [(e["kind"], e["slot"], e["disc"], e["build_match"], e["label"], e["time"]) for e in head["entries"]]
        self.assertEqual(got, [(1, 5, 2, 1, "Slot 6", 3000), (1, 1, 0, 2, "Slot 2", 2000),
                               (2, -1, 0, 1, "Speedrun", 1500)])
        thumb = head["entries"][1]
        self.assertEqual((thumb["thumb_offset"], thumb["thumb_width"], thumb["thumb_height"]), (12, 1, 1))
        self.assertEqual(head["entries"][2]["path"], os.path.realpath(self.rpl))
        self.assertEqual((head["entries"][2]["from_power_on"], head["entries"][2]["frames"]), (1, 2))

    def test_steps(self):
        env = dict(os.environ)
        env.pop("PSX_LOAD_SLOT", None)
        env.pop("PSX_REPLAY_FILE", None)
        _, steps = self.run_steps("select:0", "apply", "apply-skip", "disc:1", "disc:0", "select:2", "apply",
                                  "record", "sync", "apply", env=env)
        pick = [(s["selected"], s["disc_selected"], s["PSX_LOAD_SLOT"], s["PSX_REPLAY_FILE"]) for s in steps]
        rpl = os.path.realpath(self.rpl)
        self.assertEqual(pick, [(0, 1, None, None), (0, 1, "5", None), (0, 1, None, None), (0, 1, None, None),
                                (-1, 0, None, None), (2, 0, None, None), (2, 0, None, rpl), (2, 0, None, rpl),
                                (-1, 0, None, rpl), (-1, 0, None, None)])
        self.assertEqual(steps[1]["handover"], {"kind": 1, "slot": 5, "path": None})
        env["PSX_LOAD_SLOT"] = "3"
        _, steps = self.run_steps("apply", "select:1", "apply", "apply-skip", env=env)
        self.assertEqual([s["PSX_LOAD_SLOT"] for s in steps], ["3", "3", "1", None])
        _, steps = self.run_steps("apply", env=env)
        self.assertEqual(steps[0]["PSX_LOAD_SLOT"], "3")

    def test_usage(self):
        for bad in ([], [self.saves, "select:x"], [self.saves, "--discs", "1,x"], [self.saves, "jump"]):
            r = subprocess.run([LMTOOL, "start-from", *bad], capture_output=True)
            self.assertEqual(r.returncode, 2, bad)


if __name__ == "__main__":
    unittest.main()
