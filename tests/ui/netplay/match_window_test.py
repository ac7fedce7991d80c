#!/usr/bin/python3
"""The lobby chat and the match launch under Xvfb: the demo host's room probe
over the fake netplay record, read back from its frame log."""
import json
import os
import shutil
import subprocess
import sys
import unittest

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from window_case import ScratchCase  # noqa: E402

XRUN = sys.argv.pop(1)
HOST = sys.argv.pop(1)
GRIN = "\U0001F600"
RECORD = "match.0.enabled = 1\nmatch.0.slot = 1\nmatch.0.input_delay = 7\n"


def pattern(i):
    return 0x5A ^ ((i * 13) & 0xFF)


class MatchWindow(ScratchCase):
    def run_host(self, script, state, *flags):
        with open(self.path("state"), "w") as f:
            f.write(state)
        log = self.path("F")
        r = subprocess.run([XRUN, "--env", "REZ_SCRIPT=" + script, "--", HOST, "--host", "fake-netplay",
                            "--netplay-state", self.path("state"), "--np-probe", "room", "--config", self.dir,
                            "--frame-log", log, *flags], capture_output=True, text=True, timeout=180)
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(log) as f:
            frames = [json.loads(line) for line in f]
        self.assertTrue(frames, r.stderr)
        return r, frames

    def calls(self, frames, prefix):
        return [(f["frame"], f["fields"]["np"]["clock"]) for f in frames
                for c in f["fields"]["np"]["calls"] if c.startswith(prefix)]

    def test_chat_line_then_launch_after_two_failed_commits(self):
        image = self.path("game.sfc")
        with open(image, "wb") as f:
            f.write(os.urandom(1 << 20))
        shot = self.path("c.png")
        r, frames = self.run_host("wait:3;text:hi %s;key:return;wait:5;shot:%s;wait:600;quit" % (GRIN, shot),
                                  RECORD + "commit_failures = 2\n@30 match_started = 1\n", "--disc", image)
        # The line goes out with the emoji's own four bytes; the field empties.
        sent = [f for f in frames if 'lobby_chat_send("hi %s")' % GRIN in f["fields"]["np"]["calls"]]
        self.assertEqual(len(sent), 1)
        self.assertIn(b"\xf0\x9f\x98\x80", json.dumps(sent[0]["fields"]["np"]["calls"],
                                                      ensure_ascii=False).encode())
        typed = [f for f in frames if f["frame"] < sent[0]["frame"] and f["fields"]["np"]["lobby_chat_input"]]
        self.assertTrue(typed)
        self.assertNotIn(GRIN, typed[-1]["fields"]["np"]["lobby_chat_input"])  # its sprite, not the emoji
        self.assertEqual(sent[0]["fields"]["np"]["lobby_chat_input"], "")
        self.assertGreater(frames[-1]["fields"]["np"]["lobby_chat_last_id"], 0)

        # Three commits at least a second apart; launch_done once, with the last.
        commits = self.calls(frames, "commit_for_netplay(")
        self.assertEqual(len(commits), 3, commits)
        self.assertGreaterEqual(commits[1][1] - commits[0][1], 1.0)
        self.assertGreaterEqual(commits[2][1] - commits[1][1], 1.0)
        done = self.calls(frames, "launch_done(")
        self.assertEqual([d[0] for d in done], [commits[2][0]])
        self.assertIn("result=0", r.stdout)
        self.assertIn("[dbg] netplay-launch delay=7 slot=1 enabled=1", r.stderr)
        last = frames[-1]["fields"]["np"]
        self.assertEqual(last["exit_request"], 1)
        record = bytes.fromhex(last["match"])
        self.assertEqual(len(record), 248)
        self.assertEqual(record[0:4], (1).to_bytes(4, "little"))
        self.assertEqual(record[4:8], (1).to_bytes(4, "little"))
        self.assertEqual(record[144:148], (7).to_bytes(4, "little"))
        for i in list(range(8, 144)) + list(range(148, 248)):
            self.assertEqual(record[i], pattern(i), i)

        # The emoji sprite's colour inside the chat log's box.
        if shutil.which("pngcheck"):
            subprocess.run(["pngcheck", "-q", shot], check=True)
        box = [w for w in frames[10]["windows"] if "##chat_log" in w["name"]]
        self.assertEqual(len(box), 1, frames[10]["windows"])
        b = box[0]
        with Image.open(shot) as im:
            rgb = im.convert("RGB")
            coloured = 0
            for y in range(int(b["y"]), int(b["y"] + b["h"])):
                for x in range(int(b["x"]), int(b["x"] + b["w"])):
                    p = rgb.getpixel((x, y))
                    coloured += p[0] > 180 and p[1] > 120 and p[2] < 110  # the emoji's yellow
        self.assertGreater(coloured, 20)

    def test_no_image_refuses_once(self):
        r, frames = self.run_host("wait:40;quit", RECORD + "@5 match_started = 1\n")
        self.assertEqual(len(self.calls(frames, "launch_done(")), 1)
        self.assertEqual(self.calls(frames, "commit_for_netplay("), [])
        self.assertEqual(frames[-1]["fields"]["np"]["status"], "Cannot start: select your ROM first.")
        self.assertIn("netplay: launch refused: no verified ROM selected", r.stderr)
        self.assertIsNone(frames[-1]["fields"]["np"]["match"])
        self.assertIn("result=1", r.stdout)


if __name__ == "__main__":
    unittest.main()
