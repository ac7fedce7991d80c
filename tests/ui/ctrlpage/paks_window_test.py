#!/usr/bin/python3
"""The Transfer Pak body on the controller view, in the window: the demo host
as an N64 host with one Transfer Pak port, its cartridge Browse answered by a
fake zenity; the chosen cartridge read back from the settings record, the
sections from the frame log."""
import json
import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
from window_case import ScratchCase, fake_tool, result_line, window  # noqa: E402

XRUN = sys.argv.pop(1)
HOST = sys.argv.pop(1)


class TransferPak(ScratchCase):
    def test_cartridge_browse_sets_the_port(self):
        cart = self.path("cart.gb")
        with open(cart, "wb") as f:
            f.write(b"\x00" * 0x150)
        log = self.path("F")
        script = "view:controller;wait:3;click-item:pak.cartridge_browse;wait:3;quit"
        tools = fake_tool(self.path("bin"), "zenity", "#!/bin/sh\nprintf '%s\\n' \"$FAKE_ANSWER\"\n")
        r = subprocess.run([XRUN, "--path", tools, "--env", "FAKE_ANSWER=" + cart,
                            "--env", "REZ_SCRIPT=" + script, "--", HOST, "--system", "NINTENDO 64", "--tpak", "1",
                            "--config", self.dir, "--frame-log", log, "--print-settings"],
                           cwd=self.dir, capture_output=True, text=True, timeout=120)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertNotIn("unknown item", r.stderr)
        self.assertTrue(result_line(r.stdout).startswith("result="), r.stdout)
        self.assertIn("tpak_rom_path[0]=%s\n" % cart, r.stdout)
        with open(log) as f:
            frames = [json.loads(line) for line in f]
        last = frames[-1]
        self.assertEqual(last["view"], 2)
        # The pak section with its Browse inside it, beside the page's others.
        pak = window(last, "cfg_pak")
        self.assertIsNotNone(pak, [w["name"] for w in last["windows"]])
        browse = [i for i in last["items"] if i["name"] == "pak.cartridge_browse"]
        self.assertEqual(len(browse), 1)
        b = browse[0]
        self.assertTrue(pak["x"] <= b["x"] and b["x"] + b["w"] <= pak["x"] + pak["w"], (pak, b))
        self.assertTrue(pak["y"] <= b["y"] and b["y"] + b["h"] <= pak["y"] + pak["h"], (pak, b))
        for section in ("cfg_src", "cfg_pak", "cfg_motion", "cfg_binds", "cfg_zapper"):
            self.assertIsNotNone(window(last, section), section)


if __name__ == "__main__":
    unittest.main()
