#!/usr/bin/python3
"""The binding capture under Xvfb: the real player with its own "player.cfg"
captures keys and pad inputs on the controller view and writes them on quit
(read back raw); the demo host's frame log shows the capture running and the
captured cell drawn in the CD-i accent inside the "cfg_binds" child."""
import json
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import png_probe  # noqa: E402
from window_case import ScratchCase  # noqa: E402
import unittest  # noqa: E402

XRUN = sys.argv.pop(1)
HOST = sys.argv.pop(1)
PLAYER = sys.argv.pop(1)
ACCENT = (74, 218, 200)  # the CD-i palette's accent (launcher_theme.cpp)


def item(frame, name):
    found = [i for i in frame["items"] if i["name"] == name]
    return found[0] if found else None


class RealPlayer(ScratchCase):
    def test_captures_reach_player_cfg(self):
        exe = self.path("orvane-pellin")
        shutil.copy(PLAYER, exe)
        cfg = self.path("player.cfg")
        with open(cfg, "w") as f:
            f.write("[input]\nsource = 1\n")
        script = ("view:controller;wait:3;capbtn:0;wait:2;key:a;wait:3;cappad:5;wait:2;padbutton:3;wait:3;"
                  "cappad:2;wait:2;padaxis:1,-20000;wait:3;cappad:3;wait:2;padaxis:1,-19999;wait:2;key:escape;"
                  "wait:3;capbtn:4;wait:2;key:backspace;wait:3;capbtn:1;wait:2;key:escape;wait:3;quit")
        r = subprocess.run([XRUN, "--env", "REZ_SCRIPT=" + script, "--env", "CDI_PLAYER_CONFIG_PATH=" + cfg, "--",
                            exe], cwd=self.dir, capture_output=True, text=True, timeout=120)
        self.assertNotIn("unknown", r.stderr)
        with open(cfg) as f:
            text = f.read()
        # The file has two [input] sections; both are read.
        sections = re.findall(r"(?ms)^\[input\]\n(.*?)(?=^\[|\Z)", text)
        self.assertTrue(sections, text)
        values = dict(re.findall(r"(?m)^(\w+) = (.*)$", "".join(sections)))
        want = {"key0": "4", "pad5": "4", "pad2": "102", "pad3": "13", "key4": "0", "key1": "82"}
        self.assertEqual({k: values.get(k) for k in want}, want, text)
        # "Reset to Defaults" on the next start restores the player's keys and pads.
        r = subprocess.run([XRUN, "--env", "REZ_SCRIPT=view:controller;wait:3;click-item:binds.reset;wait:3;quit",
                            "--env", "CDI_PLAYER_CONFIG_PATH=" + cfg, "--", exe], cwd=self.dir,
                           capture_output=True, text=True, timeout=120)
        self.assertNotIn("unknown", r.stderr)
        with open(cfg) as f:
            text = f.read()
        values = dict(re.findall(r"(?m)^(\w+) = (.*)$", "".join(
            re.findall(r"(?ms)^\[input\]\n(.*?)(?=^\[|\Z)", text))))
        keys = [values.get("key%d" % n) for n in range(6)]
        pads = [values.get("pad%d" % n) for n in range(6)]
        self.assertEqual(keys, ["80", "82", "79", "81", "29", "27"], text)
        self.assertEqual(pads, ["14", "12", "15", "13", "1", "2"], text)


class DemoHost(ScratchCase):
    def test_capture_shows_in_the_frame_log_and_the_cell(self):
        log, idle, live = self.path("F"), self.path("idle.png"), self.path("live.png")
        script = "view:controller;wait:3;shot:%s;capbtn:0;wait:3;shot:%s;wait:1;quit" % (idle, live)
        r = subprocess.run([XRUN, "--env", "REZ_SCRIPT=" + script, "--", HOST, "--host", "cdi", "--config", self.dir,
                            "--frame-log", log], capture_output=True, text=True, timeout=120)
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(log) as f:
            frames = [json.loads(line) for line in f]
        fields = [f["fields"]["capture"] for f in frames]
        self.assertEqual(fields[0]["capture_active"], 0)
        self.assertEqual(fields[-1]["capture_active"], 1)
        self.assertEqual(fields[-1]["capture_button"], 0)
        last = frames[-1]
        child = [w for w in last["windows"] if "/cfg_binds_" in w["name"]]
        self.assertTrue(child, last["windows"])
        cell = item(last, "binds.0")
        self.assertIsNotNone(cell)
        c = child[0]
        self.assertTrue(c["x"] <= cell["x"] and cell["x"] + cell["w"] <= c["x"] + c["w"] + 1)
        box = (cell["x"], cell["y"], cell["w"], cell["h"])
        self.assertIsNone(png_probe.find_near(png_probe.open_rgb(idle), ACCENT, 6, box=box))
        self.assertIsNotNone(png_probe.find_near(png_probe.open_rgb(live), ACCENT, 6, box=box))


if __name__ == "__main__":
    unittest.main(verbosity=2)
