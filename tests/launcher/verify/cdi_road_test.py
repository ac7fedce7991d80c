#!/usr/bin/env python3
"""The CD-i road to Play through `lmtool cdi-road`, on the CD-i host with its
checks, digests from sha256sum; and the checks' refusals."""
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

LMTOOL = sys.argv.pop(1)
SECTORS = 300


def sha256sum(path):
    out = subprocess.run(["sha256sum", path], capture_output=True, text=True, check=True).stdout
    return out.split()[0]


def write_cue(folder, name, sectors, mode=2):
    with open(os.path.join(folder, name + ".cue"), "w") as f:
        f.write('FILE "%s.bin" BINARY\n  TRACK 01 MODE%d/2352\n    INDEX 01 00:00:00\n' % (name, mode))
    with open(os.path.join(folder, name + ".bin"), "wb") as f:
        f.truncate(sectors * 2352)
    return os.path.join(folder, name + ".cue")


class Road(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        # The tool runs from the folder, so "the executable's folder" is it too.
        self.tool = os.path.join(self.dir, "lmtool")
        shutil.copy(LMTOOL, self.tool)
        self.bios = os.path.join(self.dir, "cdi.rom")
        with open(self.bios, "wb") as f:
            f.write(bytes(range(256)) * 2048)
        self.disc = write_cue(self.dir, "game", SECTORS)
        self.bios_hash = sha256sum(self.bios)
        self.disc_hash = sha256sum(os.path.join(self.dir, "game.bin"))

    def road(self, *args, cwd=None):
        r = subprocess.run([self.tool, "cdi-road", "--bios-sha256", self.bios_hash, "--disc-sha256", self.disc_hash,
                            "--disc-sectors", str(SECTORS), *args], capture_output=True, text=True,
                           cwd=cwd or self.dir)
        self.assertEqual(r.returncode, 0, r.stderr)
        return [json.loads(line) for line in r.stdout.splitlines()]

    def test_the_road(self):
        persist = os.path.join(self.dir, "persist.txt")
        steps = self.road("--bios", "cdi.rom", "--disc", self.disc, "--persist", persist)
        table = [(s["step"], s["can_launch"], s["launch_state"], s.get("due")) for s in steps]
        self.assertEqual(table, [("init", 0, 0, None), ("bios", 0, 0, None), ("disc", 1, 0, None),
                                 ("request", 1, 1, None), ("frame", 1, 2, False), ("frame", 1, 3, True),
                                 ("finish", 1, 3, None)])
        self.assertEqual((steps[0]["bios_message"], steps[0]["builtin_bios"]), ("Select your CD-i player BIOS.", False))
        self.assertEqual((steps[1]["bios_ok"], steps[1]["bios_message"]), (True, "Matches this build's compiled BIOS."))
        disc = steps[2]
        self.assertEqual((disc["disc_status"], disc["identified"], disc["track_count"], disc["region"]),
                         (1, True, 1, "USA"))
        for name in ("bios.cfg",):
            with open(os.path.join(self.dir, name), "rb") as f:
                self.assertEqual(f.read(), self.bios.encode() + b"\n")
        with open(persist) as f:
            self.assertEqual(f.read(), "\n" + self.bios + "\n")

    def test_bios_refusals_keep_the_previous_choice(self):
        for size, seed in ((524287, 0), (524289, 0), (524288, 1)):
            with self.subTest(size=size, seed=seed):
                bad = os.path.join(self.dir, "bad.rom")
                with open(bad, "wb") as f:
                    f.write(bytes((i + seed) & 255 for i in range(256)) * (size // 256) +
                            bytes(size % 256))
                steps = self.road("--bios", bad)
                self.assertEqual(steps[1]["bios_message"],
                                 "Select the supported CD-i player BIOS that matches this build.")
                self.assertTrue(steps[1]["bios_refused"])
                self.assertFalse(steps[1]["bios_ok"])
                self.assertFalse(os.path.exists(os.path.join(self.dir, "bios.cfg")))

    def test_disc_refusals(self):
        cases = {
            "missing": os.path.join(self.dir, "none.cue"),
            "mode 1": write_cue(self.dir, "mode1", SECTORS, 1),
            "one sector short": write_cue(self.dir, "short", SECTORS - 1),
        }
        other = write_cue(self.dir, "other", SECTORS)
        with open(os.path.join(self.dir, "other.bin"), "r+b") as f:
            f.write(b"x")
        cases["another digest"] = other
        for name, disc in cases.items():
            with self.subTest(name):
                steps = self.road("--bios", "cdi.rom", "--disc", disc)
                self.assertEqual((steps[-1]["step"], steps[-1]["disc_status"], steps[-1]["can_launch"]),
                                 ("disc", 3, 0))


if __name__ == "__main__":
    unittest.main()
