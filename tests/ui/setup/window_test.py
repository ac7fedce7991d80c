#!/usr/bin/python3
"""First-run setup under Xvfb, each run on its own server: the build-tools
step through the fake toolchain job; a two-disc set located and finished,
read back from "disc.cfg"; the CD-i road from no BIOS to Play in the demo
host with the built-in browser; the same road through the real player with a
fake zenity, read back from "player.cfg" and the sidecars. No CD-i frame
opens the wizard."""
import json
import os
import shutil
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
from window_case import ScratchCase, fake_tool, ini_value  # noqa: E402

XRUN, HOST, PLAYER, ROM, CUE, ASSETS = sys.argv[1:7]
del sys.argv[1:7]
WIZARD = "First-run setup"
PROGRESS = "Setup progress"

# Answers the BIOS pick with FAKE_BIOS and the disc pick (the one whose
# patterns name .cue) with FAKE_DISC.
FAKE_ZENITY = """#!/bin/sh
for a in "$@"; do
  case "$a" in *cue*) printf '%s\\n' "$FAKE_DISC"; exit 0;; esac
done
printf '%s\\n' "$FAKE_BIOS"
"""


def setup(frame):
    return frame["fields"]["setup"]


class HostCase(ScratchCase):
    def host(self, script, *flags, path_only=None):
        """The demo host with the scratch folder as its own, so the sidecars
        it writes beside itself land there."""
        exe = self.path("launcher_demo_host")
        if not os.path.exists(exe):
            shutil.copy(HOST, exe)
        if "--config" not in flags:
            flags += ("--config", self.dir)
        log = self.path("F")
        args = [XRUN, "--env", "REZ_SCRIPT=" + script]
        if path_only:
            args += ["--path-only", path_only]
        r = subprocess.run(args + ["--", exe, "--frame-log", log, *flags], capture_output=True, text=True,
                           timeout=180)
        self.assertEqual(r.returncode, 0, r.stderr[-2000:])
        self.assertNotIn("unknown item", r.stderr)
        with open(log) as f:
            frames = [json.loads(line) for line in f]
        self.assertTrue(frames, r.stderr)
        return r, frames


class WizardRuns(HostCase):
    def test_build_tools_step_through_the_toolchain_job(self):
        _, frames = self.host("wait:3;click-item:setup.next;wait:3;click-item:setup.auto_download;wait:2;"
                              "click-item:setup.next;wait:150;quit",
                              "--host", "snes", "--setup", "--toolchain", "none")
        self.assertEqual(frames[2]["popups"], [WIZARD])  # the wizard alone, nothing opened inside it
        self.assertEqual(setup(frames[2])["toolchain_ready"], 0)
        # Next stays disabled until automatic download is on: the first
        # press starts nothing.
        started = next(i for i, f in enumerate(frames) if PROGRESS in f["popups"])
        self.assertTrue(setup(frames[started - 1])["toolchain_ready"] == 0)
        self.assertTrue(all(WIZARD in f["popups"] for f in frames[2:started]))
        self.assertGreater(started, 12)  # after the checkbox, not at the first Next
        job = [f for f in frames if PROGRESS in f["popups"]]
        self.assertGreater(len(job), 5)
        self.assertTrue(all(setup(f)["toolchain_ready"] == 0 for f in job))
        last = frames[-1]
        self.assertIn(WIZARD, last["popups"])
        self.assertEqual(setup(last)["toolchain_ready"], 1)
        self.assertEqual(setup(last)["job_status"], "Build tools ready \u2014 continue with BIOS and disc.")
        self.assertTrue(any(i["name"] == "setup.continue" for i in last["items"]))

    def test_disc_set_found_and_finished(self):
        one, two = self.path("Game (Disc 1).cue"), self.path("Game (Disc 2).cue")
        for p in (one, two):
            with open(p, "w") as f:
                f.write("x")
        _, frames = self.host("wait:3;click-item:setup.find_discs;wait:3;click-item:setup.continue;wait:3;quit",
                              "--host", "snes", "--bios", "ok", "--setup", "--discs", "2", "--disc", one)
        self.assertEqual(setup(frames[2])["located"], "1 of 2 located")
        found = [f for f in frames if setup(f)["job_status"] == "Located 1 more disc image(s)."]
        self.assertTrue(found)
        self.assertTrue(any(setup(f)["located"] == "2 of 2 located" for f in found))
        last = frames[-1]
        self.assertEqual(setup(last)["setup_active"], 0)
        self.assertNotIn(WIZARD, last["popups"])
        with open(self.path("disc.cfg"), "rb") as f:
            self.assertEqual(f.read(), (one + "\n" + two + "\n").encode())



def write_blob(path, size, seed):
    """`size` bytes of a simple sequence from `seed`."""
    data = bytearray(size)
    x = seed * 2654435761 % 2**32 or 1
    for i in range(size):
        x ^= (x << 13) % 2**32
        x ^= x >> 17
        x ^= (x << 5) % 2**32
        data[i] = x >> 24
    with open(path, "wb") as f:
        f.write(data)


class CdiRoad(HostCase):
    def test_cdi_road_in_the_demo_host(self):
        bios, wrong = self.path("bios.bin"), self.path("wrong.bin")
        write_blob(bios, 524288, 1)
        write_blob(wrong, 524288, 2)
        disc = self.write_disc()
        os.mkdir(self.path("bin"))

        def pick(path):
            return "wait:3;click-item:browser.name;text:%s;wait:2;click-item:browser.accept;wait:3;" % path

        script = ("view:settings;wait:3;click-item:system.bios_browse;" + pick(wrong) +
                  "click-item:system.bios_browse;" + pick(bios) +
                  "view:dashboard;wait:3;click-item:game.browse;" + pick(disc) + "play;wait:5")
        r, frames = self.host(script, "--host", "cdi", "--cdi-images", bios + "," + disc, "--config", self.dir,
                              path_only=self.path("bin"))
        oks = [setup(f)["bios_ok"] for f in frames]
        self.assertEqual(oks[0], 0)
        # Refused first (the old choice kept), then matched.
        self.assertIn(1, oks)
        first_ok = oks.index(1)
        self.assertTrue(all(v == 0 for v in oks[:first_ok]))
        self.assertTrue(all(v == 1 for v in oks[first_ok:]))
        self.assertTrue(any(f["fields"]["picker"]["open"] for f in frames[:first_ok]))
        self.assertEqual(setup(frames[-1])["disc_check.status"], 1)
        result = [line for line in r.stdout.splitlines() if line.startswith("result=")]
        self.assertEqual(result, ["result=0 path=" + disc])
        self.assertFalse(any(WIZARD in f["popups"] or setup(f)["setup_active"] for f in frames))
        self.assertEqual(ini_value(self.path("player.cfg"), "assets", "bios"), bios)

    def test_cdi_road_through_the_player(self):
        d = self.dir
        exe = self.path("orvane-pellin")
        shutil.copy(PLAYER, exe)
        shutil.copytree(ASSETS, self.path("assets"))
        picked = self.path("picked.rom")
        shutil.copy(ROM, picked)
        with open(CUE) as f:
            cue = f.read()
        shutil.copy(os.path.join(os.path.dirname(CUE), cue.split('"')[1]), d)
        disc = self.path("demo.cue")
        with open(disc, "w") as f:
            f.write(cue)
        fake_tool(self.path("bin"), "zenity", FAKE_ZENITY)
        cfg = self.path("player.cfg")
        with open(cfg, "w") as f:
            f.write("[assets]\n")
        # The disc first: choosing an image alone writes no sidecar, the
        # accepted BIOS then writes the whole setup (disc and BIOS).
        script = ("wait:3;click-item:game.browse;wait:10;"
                  "view:settings;wait:3;click-item:system.bios_browse;wait:10;quit")
        r = subprocess.run([XRUN, "--path", self.path("bin"), "--env", "FAKE_BIOS=" + picked,
                            "--env", "FAKE_DISC=" + disc, "--env", "REZ_SCRIPT=" + script,
                            "--env", "CDI_PLAYER_CONFIG_PATH=" + cfg, "--", exe],
                           capture_output=True, text=True, timeout=240)
        self.assertEqual(r.returncode, 0, r.stderr[-2000:])
        self.assertNotIn("unknown item", r.stderr)
        self.assertEqual(ini_value(cfg, "assets", "bios"), picked)
        self.assertEqual(ini_value(cfg, "assets", "disc"), disc)
        for name, value in (("bios.cfg", picked), ("disc.cfg", disc)):
            with open(self.path(name), "rb") as f:
                self.assertEqual(f.read(), value.encode() + b"\n", name)


if __name__ == "__main__":
    unittest.main(verbosity=2)
