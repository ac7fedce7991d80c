#!/usr/bin/python3
"""The netplay script steps under Xvfb: a LAN lobby hosted over the fake
netplay record and its scripted guest, chat, the match start and the launch;
a refused wait, a held port and a host without netplay. The fake's calls are
read from its call log, the model's fields from the frame log."""
import json
import os
import socket
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from window_case import ScratchCase, result_line  # noqa: E402

XRUN = sys.argv.pop(1)
HOST = sys.argv.pop(1)
ENDPOINT = "127.0.0.1:7790"
STEPS = ["view:netplay_mode", "netplay:host=" + ENDPOINT, "netplay:wait-players=2", "netplay:chat=hi",
         "netplay:wait-chat=1", "netplay:play", "quit"]


class LobbyScript(ScratchCase):
    def run_host(self, steps, *flags):
        log = self.path("frames")
        r = subprocess.run([XRUN, "--env", "REZ_SCRIPT=" + ";".join(steps), "--", HOST, *flags, "--config", self.dir,
                            "--frame-log", log], capture_output=True, text=True, timeout=180)
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(log) as f:
            frames = [json.loads(line) for line in f]
        return r, frames

    def run_fake(self, steps):
        with open(self.path("state"), "w") as f:
            f.write("guest_after = 5\n")
        image = self.path("game.sfc")
        with open(image, "wb") as f:
            f.write(b"x" * (1 << 16))
        r, frames = self.run_host(steps, "--host", "fake-netplay", "--netplay-state", self.path("state"),
                                  "--disc", image, "--call-log", self.path("calls"))
        with open(self.path("calls")) as f:
            calls = f.read().splitlines()
        return r, frames, calls

    def test_host_chat_and_start(self):
        r, frames, calls = self.run_fake(STEPS)
        self.assertEqual(result_line(r.stdout).split()[0], "result=0", r.stdout)
        self.assertIn("[dbg] netplay-host seated=1 auto=1\n", r.stderr)
        self.assertIn("[dbg] netplay-start rtt_ms=40 auto=1 delay=4 backend_delay=4 rollback=1\n", r.stderr)
        self.assertIn("[dbg] netplay-launch delay=4 slot=0 enabled=1\n", r.stderr)
        self.assertNotIn("refused", r.stderr)
        self.assertIn('create_lobby("Native LAN check","%s","",1,2)' % ENDPOINT, calls)
        self.assertIn('lobby_chat_send("hi")', calls)
        self.assertEqual(calls.count("start_match()"), 1)
        self.assertEqual([c for c in calls if "download" in c], [])
        last = frames[-1]["fields"]["np"]
        self.assertTrue(last["lan_lobby"])
        self.assertEqual(last["lan_address"], ENDPOINT)
        for key, value in (("lobby_mods_open", False), ("mod_message", ""), ("files_open", False),
                           ("files_seen", ""), ("download_confirm_open", False)):
            self.assertEqual(last[key], value, key)

    def test_refusals(self):
        # A player count out of range.
        steps = [s if s != "netplay:wait-players=2" else "netplay:wait-players=5" for s in STEPS]
        r, _, calls = self.run_fake(steps)
        self.assertIn("[dbg] netplay command refused: wait-players=5\n", r.stderr)
        self.assertEqual(result_line(r.stdout).split()[0], "result=1", r.stdout)
        self.assertNotIn("start_match()", calls)

        # The lobby's port held by somebody else.
        held = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        try:
            held.bind(("0.0.0.0", 7790))
            r, _, calls = self.run_fake(STEPS)
        finally:
            held.close()
        self.assertIn("[dbg] netplay command refused: host=%s\n" % ENDPOINT, r.stderr)
        self.assertEqual(result_line(r.stdout).split()[0], "result=1", r.stdout)
        self.assertEqual([c for c in calls if c.startswith("create_lobby(")], [])

    def test_cdi_host_has_no_netplay(self):
        r, _ = self.run_host(["netplay:host=" + ENDPOINT, "quit"], "--host", "cdi")
        self.assertIn("[dbg] netplay command refused: host=%s\n" % ENDPOINT, r.stderr)
        self.assertEqual(result_line(r.stdout).split()[0], "result=1", r.stdout)


if __name__ == "__main__":
    unittest.main()
