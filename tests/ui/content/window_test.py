#!/usr/bin/python3
"""The Custom Content page and the audio panel in the window, each run on its
own server: two demo-host runs over the fake content provider (an import that
completes, and one that waits for review and is submitted), read back from
the frame log, the call log and two shots; and the volume "+" of the real
player, read back from its "player.cfg"."""
import json
import os
import shutil
import struct
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
from window_case import ScratchCase, ini_value  # noqa: E402

XRUN, HOST, PLAYER, ROM, ASSETS = sys.argv[1:6]
del sys.argv[1:6]


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


class DemoImport(ScratchCase):
    def run_host(self, script, *flags):
        log, calls = self.path("F"), self.path("calls")
        r = subprocess.run([XRUN, "--env", "REZ_SCRIPT=" + script, "--", HOST, "--host", "fake-all",
                            "--config", self.dir, "--frame-log", log, "--call-log", calls] + list(flags),
                           capture_output=True, text=True, timeout=180)
        self.assertEqual(r.returncode, 0, r.stderr[-2000:])
        with open(log) as f:
            frames = [json.loads(line) for line in f]
        with open(calls) as f:
            lines = [line for line in f.read().splitlines() if line.split(" ")[0] in ("import", "submit", "cancel")]
        return frames, lines

    def check_shots(self, *shots):
        for shot in shots:
            self.assertEqual(subprocess.run(["pngcheck", "-q", shot]).returncode, 0, shot)
            self.assertEqual(png_size(shot), (1100, 880), shot)

    def test_import_completes(self):
        t = self.dir
        script = ("view:custom_content;content-import:pack|%s/a.zip|A;wait-ready;shot:%s/1.png;content-submit;"
                  "wait-ready;shot:%s/2.png;quit") % (t, t, t)
        frames, lines = self.run_host(script)
        self.check_shots(self.path("1.png"), self.path("2.png"))
        self.assertTrue(any(f["view"] == 10 for f in frames))
        self.assertEqual(len(lines), 1, lines)
        words = lines[0].split(" ")
        self.assertEqual((words[0], words[1], words[2], words[-1]), ("import", "pack", t + "/a.zip", "A"))
        # The import ran to completion, so the submit had no review to end.
        self.assertEqual(frames[-1]["fields"]["content"]["state"], 2)
        names = {i["name"] for i in frames[-1]["items"]}
        for want in ("content.import_file", "content.import_folder", "content.open_root", "content.remove.0"):
            self.assertIn(want, names)

    def test_review_then_submit(self):
        t = self.dir
        script = ("view:custom_content;content-import:pack|%s/a.zip|A;wait:3;shot:%s/3.png;content-submit;"
                  "wait-ready;shot:%s/4.png;quit") % (t, t, t)
        frames, lines = self.run_host(script, "--content", "review")
        self.check_shots(self.path("3.png"), self.path("4.png"))
        # The import's own frame polls the host, which already waits for review.
        first = next(f for f in frames if f["fields"]["content"]["state"] != 0)
        self.assertEqual(first["fields"]["content"]["state"], 4)
        self.assertEqual([line.split(" ")[0] for line in lines], ["import", "submit"])
        self.assertIn(t + "/a.zip", lines[0].split(" "))
        self.assertEqual(lines[1], "submit 3 quality=hq| cover=| title=A|")
        self.assertEqual(frames[-1]["fields"]["content"]["state"], 2)
        review = [f for f in frames if f["fields"]["content"]["state"] == 4]
        self.assertTrue(review and "content.review_submit" in {i["name"] for i in review[-1]["items"]})


class PlayerVolume(ScratchCase):
    def test_plus_raises_the_stored_volume(self):
        exe = self.path("orvane-pellin")
        shutil.copy(PLAYER, exe)
        shutil.copytree(ASSETS, self.path("assets"))
        shutil.copy(ROM, self.path("cdi.rom"))
        cfg = self.path("player.cfg")
        with open(cfg, "w") as f:
            f.write("[audio]\nvolume = 90\n")
        script = "view:settings;wait:3;click-item:audio.volume_up;wait:2;quit"
        r = subprocess.run([XRUN, "--env", "REZ_SCRIPT=" + script, "--env", "CDI_PLAYER_CONFIG_PATH=" + cfg,
                            "--", exe, self.path("cdi.rom"), "--launcher"],
                           capture_output=True, text=True, timeout=240)
        self.assertEqual(r.returncode, 0, r.stderr[-2000:])
        self.assertNotIn("unknown item", r.stderr)
        self.assertEqual(ini_value(cfg, "audio", "volume"), "95")


if __name__ == "__main__":
    unittest.main(verbosity=2)
