#!/usr/bin/python3
"""The lobby list under Xvfb over the fake netplay record: the online page
through a connection that comes, goes and comes back, a lobby error and a
match offer; then the LAN card clicked into the LAN list. Read back from the
frame log."""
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
F, G, H, K, L, M = 30, 50, 70, 90, 110, 140

ONLINE = """sign_in_state = 2
account_name = Ann
connect_connecting = 1
address.0.ip_address = 192.0.2.5
address.1.ip_address = 192.0.2.6
lobby.0.id = abc
lobby.0.name = Alpha
lobby.0.max_players = 2
online.0.name = Ann
online.0.is_self = 1
online.1.name = Bob
online.1.account_id = acc-bob
opponent.0.name = Rival
opponent.0.seconds_left = 9
@{F} is_connecting = 0
@{F} is_connected = 1
@{G} is_connected = 0
@{H} is_connected = 1
@{K} lobby_error = need_players
@{L} automatch_state = 2
@{M} automatch_state = 0
""".format(F=F, G=G, H=H, K=K, L=L, M=M)


class LobbyWindow(ScratchCase):
    def run_host(self, script, state):
        with open(self.path("state"), "w") as f:
            f.write(state)
        log = self.path("F")
        r = subprocess.run([XRUN, "--env", "REZ_SCRIPT=" + script, "--", HOST, "--host", "fake-netplay",
                            "--netplay-state", self.path("state"), "--config", self.dir, "--frame-log", log],
                           capture_output=True, text=True, timeout=240)
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(log) as f:
            frames = [json.loads(line) for line in f]
        self.assertTrue(frames, r.stderr)
        return r, frames

    @staticmethod
    def calls(frames, prefix):
        return [f["frame"] for f in frames for c in f["fields"]["np"]["calls"] if c.startswith(prefix)]

    @staticmethod
    def window(frame, word):
        for w in frame["windows"]:
            leaf = w["name"].split("/")[-1]
            if leaf.startswith(word + "_"):
                return w
        return None

    def test_online_list_through_connection_error_and_offer(self):
        os.makedirs(self.path("saves/netplay"))
        with open(self.path("saves/netplay/network settings"), "w") as f:
            f.write("lobby_url=wss://lobby.example\npreferred_ip=192.0.2.6\npreferred_port=7790\n")
        end = M + 30
        _, frames = self.run_host("view:netplay_signin;wait:%d;size:860x880;wait:10;quit" % end, ONLINE)
        by = {f["frame"]: f for f in frames}
        lst = [f for f in frames if f["fields"]["np"]["view"] == 3]
        self.assertTrue(lst)
        first = [c for c in lst[0]["fields"]["np"]["calls"]]
        if not any(c.startswith("network_switch_a") for c in first):  # the switch frame drew the sign-in page
            first = lst[1]["fields"]["np"]["calls"]
        order = [first.index(c) for c in ('set_lobby_url("wss://lobby.example")', "network_switch_b(1)",
                                           "network_switch_a(1)")]
        self.assertEqual(order, sorted(order), first)
        self.assertEqual(lst[-1]["fields"]["np"]["host_ip"], "192.0.2.6")
        self.assertEqual(len(self.calls(frames, "connect(")), 1)
        self.assertEqual(len(self.calls(frames, "set_blocked_list(")), 2)
        self.assertEqual(len(self.calls(frames, "network_switch_a(")), 1)

        # "Connecting…" until the connection comes, then gone.
        statuses = [(f["frame"], f["fields"]["np"]["status"]) for f in lst]
        connecting = [fr for fr, s in statuses if s.startswith("Connecting")]
        self.assertTrue(connecting)
        cleared = [fr for fr, s in statuses if fr > connecting[0] and not s.startswith("Connecting")][0]
        self.assertLessEqual(abs(cleared - F), 3, statuses[:40])
        self.assertFalse(any(s == "Could not reach lobby server." for _, s in statuses))
        self.assertTrue(any(s == "Need two players before starting." for _, s in statuses))
        self.assertEqual(len(self.calls(frames, "clear_lobby_error(")), 1)

        # "Match found" from the offer to its withdrawal, nowhere else.
        shown = [f["frame"] for f in frames if any("Match found" in p for p in f["popups"])]
        self.assertTrue(shown)
        self.assertEqual(shown, list(range(shown[0], shown[-1] + 1)))
        self.assertLessEqual(abs(len(shown) - (M - L)), 3)
        self.assertTrue(all(by[fr]["fields"]["np"]["match_found_shown"] for fr in shown))

        # One poll and one list-source call a frame on the page.
        steady = [f for f in lst if by.get(f["frame"] - 1, {}).get("fields", {}).get("np", {}).get("view") == 3]
        for f in steady:
            calls = f["fields"]["np"]["calls"]
            self.assertEqual(calls.count("poll()"), 1, f["frame"])
            self.assertEqual(calls.count("set_list_source(2)"), 1, f["frame"])

        # The players panel beside the lobbies until the window is narrowed.
        wide = [f for f in lst if f["fields"]["window"]["logical_width"] >= 1000]
        narrow = [f for f in lst if f["fields"]["window"]["logical_width"] == 860]
        self.assertTrue(wide and narrow)
        lob, side = self.window(wide[-1], "netplay_lobbies"), self.window(wide[-1], "netplay_online")
        self.assertIsNotNone(side, wide[-1]["windows"])
        self.assertAlmostEqual(side["w"], 300, delta=0.5)
        self.assertAlmostEqual(side["x"] - (lob["x"] + lob["w"]), 20, delta=0.5)
        self.assertIsNone(self.window(narrow[-1], "netplay_online"))
        self.assertIsNotNone(self.window(narrow[-1], "netplay_lobbies"))

    def test_lan_card_leads_to_the_lan_list(self):
        state = "lobby.0.id = lan:192.0.2.5:7791\nlobby.0.name = Den\nlobby.0.max_players = 2\n"
        _, frames = self.run_host("view:netplay_mode;wait:5;quit", state)
        card = frames[-1]["fields"]["np"]["card"]["lan"]
        self.assertGreater(card["w"], 0)
        x, y = card["x"] + card["w"] / 2, card["y"] + card["h"] / 2
        shot = self.path("lan.png")
        _, frames = self.run_host("view:netplay_mode;wait:5;click:%d,%d;wait:20;shot:%s;wait:2;quit" % (x, y, shot),
                                  state)
        lst = [f for f in frames if f["fields"]["np"]["view"] == 3]
        self.assertTrue(lst)
        self.assertEqual(lst[-1]["fields"]["np"]["mode"], 1)
        self.assertEqual(len(self.calls(frames, "refresh_lobbies(")), 1)
        sources = self.calls(frames, "set_list_source(")
        self.assertEqual(len(sources), len(set(sources)))  # at most one a frame
        self.assertEqual(self.calls(frames, "set_list_source(2"), [])
        self.assertGreaterEqual(len(sources), len(lst) - 1)
        for f in lst:
            self.assertIsNone(self.window(f, "netplay_online"))
            self.assertIsNone(self.window(f, "netplay_server_chat"))
        self.assertIsNotNone(self.window(lst[-1], "netplay_lobbies"))
        if shutil.which("pngcheck"):
            subprocess.run(["pngcheck", "-q", shot], check=True)
        with Image.open(shot) as im:
            self.assertEqual(im.size, (1100, 880))


if __name__ == "__main__":
    unittest.main()
