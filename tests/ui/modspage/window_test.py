#!/usr/bin/python3
"""The Mods page in the window, read back from the frame log and the files
written: one demo-host run over the catalog provider (install through a fake
zenity, a row click, Play's commit), one over the CD-i host's built-in
feature, and, when its files are given, the real player's two runs."""
import json
import os
import subprocess
import sys
import tempfile
import tomllib
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from window_case import fake_tool  # noqa: E402

XRUN, HOST, PACK = (os.path.abspath(sys.argv.pop(1)) for _ in range(3))
# Optional: the player, its ROM and the demo CUE.
PLAYER = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 3 else None
ROM = os.path.abspath(sys.argv.pop(1)) if PLAYER else None
CUE = os.path.abspath(sys.argv.pop(1)) if PLAYER else None
GAME = "cdi.orvane-pellin"
FAKE_ZENITY = """#!/bin/sh
printf '%s\\n' "$FAKE_ANSWER"
"""


def frames_of(path):
    with open(path) as f:
        return [json.loads(line) for line in f]


def window_names(frame):
    return [w["name"] for w in frame["windows"]]


class ModsPageWindow(unittest.TestCase):
    def test_catalog_install_enable_and_play(self):
        with tempfile.TemporaryDirectory() as tmp:
            t = os.path.realpath(tmp)
            bin_dir = os.path.join(t, "bin")
            fake_tool(bin_dir, "zenity", FAKE_ZENITY)
            cue, data = os.path.join(t, "d.cue"), os.path.join(t, "d.bin")
            with open(cue, "w") as f:
                f.write('FILE "d.bin" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n')
            with open(data, "wb") as f:
                f.write(b"\x5a" * 2352 * 4)
            sha = subprocess.run(["sha256sum", data], capture_output=True, text=True, check=True).stdout[:64]
            pack = os.path.join(t, "pack.rmod")
            subprocess.run([sys.executable, PACK, "pack", pack, "hud.pack", "1.0.0", sha], check=True)
            log = os.path.join(t, "F")
            script = ("view:mods;wait:3;click-item:mods.install;wait:4;click-item:mods.enabled.0;wait:3;play")
            r = subprocess.run([XRUN, "--path", bin_dir, "--env", "FAKE_ANSWER=" + pack, "--env",
                                "REZ_SCRIPT=" + script, "--", HOST, "--host", "fake-all", "--config", t,
                                "--mods", "catalog", "--disc", cue, "--disc-status", "1", "--frame-log", log],
                               capture_output=True, text=True, timeout=180)
            self.assertEqual(r.returncode, 0, r.stderr[-3000:])
            frames = frames_of(log)
            on_page = [f for f in frames if f["view"] == 4]
            self.assertTrue(on_page)
            names = " ".join(window_names(on_page[-1]))
            self.assertIn("##mod_feature_list", names)
            self.assertIn("##mod_feature_detail", names)
            self.assertEqual(on_page[0]["fields"]["mods"]["selected"], 0)

            messages = [f["fields"]["play"]["mod_message"] for f in frames]
            self.assertIn("Package installed. Changes apply when you press PLAY.", messages)
            self.assertTrue(os.path.isdir(os.path.join(t, "mods", "packages", "hud.pack", "1.0.0")))
            states = [[x["enabled"] for x in f["fields"]["mods"]["features"]] for f in on_page]
            self.assertIn([False], states)
            first_on = states.index([True])
            self.assertTrue(all(s == [False] for s in states[:first_on] if s))
            feat = on_page[first_on]["fields"]["mods"]["features"][0]
            self.assertEqual((feat["package"], feat["id"], feat["group"]), ("hud.pack", "hud", "Video"))

            with open(os.path.join(t, "mods", "state.toml"), "rb") as f:
                state = tomllib.load(f)
            self.assertEqual(state["feature"], [{"package_id": "hud.pack", "id": "hud", "enabled": True}])

    def test_cdi_lists_its_one_feature(self):
        with tempfile.TemporaryDirectory() as tmp:
            log = os.path.join(tmp, "F")
            r = subprocess.run([XRUN, "--env", "REZ_SCRIPT=view:mods;wait:2;quit", "--", HOST, "--host", "cdi",
                                "--config", tmp, "--frame-log", log], capture_output=True, text=True, timeout=120)
            self.assertEqual(r.returncode, 0, r.stderr[-3000:])
            last = [f for f in frames_of(log) if f["view"] == 4][-1]
            feats = last["fields"]["mods"]["features"]
            self.assertEqual([(x["name"], x["group"]) for x in feats], [("Gameplay Diagnostics", "Diagnostics")])
            self.assertNotIn("mods.install", [i["name"] for i in last["items"]])
            self.assertIn("mods.enabled.0", [i["name"] for i in last["items"]])

    @unittest.skipUnless(PLAYER, "the player and its files are not given")
    def test_real_player_switches_recording(self):
        import shutil
        with tempfile.TemporaryDirectory() as tmp:
            t = os.path.realpath(tmp)
            rom = os.path.join(t, "cdi.rom")
            shutil.copy(ROM, rom)
            with open(CUE) as f:
                cue_text = f.read()
            bin_name = cue_text.split('"')[1]
            shutil.copy(os.path.join(os.path.dirname(CUE), bin_name), os.path.join(t, bin_name))
            cue = os.path.join(t, "demo.cue")
            with open(cue, "w") as f:
                f.write(cue_text)
            cfg = os.path.join(t, "player.cfg")
            shot = os.path.join(t, "m.png")

            def run(script):
                return subprocess.run([XRUN, "--env", "CDI_PLAYER_CONFIG_PATH=" + cfg, "--env", "REZ_SCRIPT=" + script,
                                       "--env", "LIBGL_ALWAYS_SOFTWARE=1", "--", PLAYER, rom, "--disc", cue,
                                       "--launcher", "--exit-on-stop"],
                                      cwd=t, capture_output=True, text=True, timeout=240)

            def recording():
                section = None
                with open(cfg) as f:
                    for line in f:
                        line = line.strip()
                        if line.startswith("["):
                            section = line
                        elif section == "[diagnostics]" and line.replace(" ", "").startswith("recording="):
                            return line.split("=", 1)[1].strip()
                return None

            r = run("view:mods;wait:2;shot:%s;mod-enable:cdi.diagnostics/input-recording=0;play" % shot)
            self.assertEqual(r.returncode, 0, r.stderr[-3000:])
            self.assertIn("CPU halted (STOP)", r.stdout + r.stderr)
            self.assertNotIn("[dbg] mod refused", r.stderr)
            self.assertEqual(subprocess.run(["pngcheck", "-q", shot]).returncode, 0)
            self.assertEqual(recording(), "false")
            log = os.path.join(t, "diagnostics-input.log")
            if os.path.exists(log):
                os.remove(log)

            r = run("view:mods;wait:2;mod-enable:cdi.diagnostics/input-recording=1;play")
            self.assertEqual(r.returncode, 0, r.stderr[-3000:])
            self.assertNotIn("[dbg] mod refused", r.stderr)
            self.assertEqual(recording(), "true")
            self.assertTrue(os.path.exists(log))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
