#!/usr/bin/env python3
"""`lmtool udp`, `endpoint` and `moderation`; the moderation file is read
back by a parser written here from the file's rules."""
import json
import os
import socket
import subprocess
import sys
import tempfile
import unittest

LMTOOL = sys.argv.pop(1)


def lm(*args):
    r = subprocess.run([LMTOOL, *args], capture_output=True, text=True)
    return r.returncode, r.stdout


def parse_moderation(data):
    """Entries (id, label, level) as the launcher's rules read them."""
    out, section = [], 0
    for raw in data.split(b"\n"):
        line = raw[:511].lstrip(b" \t").rstrip(b" \t\r\n")
        if not line or line[:1] in (b"#", b";"):
            continue
        if line.startswith(b"["):
            section = {b"[ignored]": 1, b"[blocked]": 2}.get(line, 0)
            continue
        if not section:
            continue
        key, _, label = line.partition(b"=")
        key, label = key.strip(b" \t\r\n"), label.strip(b" \t\r\n")
        if key and len(key) <= 39 and len(out) < 512:
            out.append((key.decode(), label[:63].decode(), section))
    return out


class Ports(unittest.TestCase):
    def test_free_and_guest(self):
        held = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        try:
            held.bind(("0.0.0.0", 7777))
        except OSError:
            self.skipTest("7777 is in use")
        try:
            code, out = lm("udp", "free", "0", "0")
            self.assertEqual(code, 0)
            self.assertTrue(7778 <= int(out) <= 7808)
        finally:
            held.close()
        code, out = lm("udp", "guest")
        self.assertEqual(json.loads(out)["result"], 0)
        self.assertTrue(json.loads(out)["text"].startswith("0.0.0.0:"))

    def test_endpoints_and_usage(self):
        for text, port in [("", 7777), ("h:", 7777), ("h:70000", 7777), ("h:99999999999999999999", 7777),
                           ("h:8080", 8080)]:
            self.assertEqual(lm("endpoint", "port", text), (0, "%d\n" % port))
        self.assertEqual(json.loads(lm("endpoint", "set", ":1", "64", "7790")[1]),
                         {"result": 0, "text": "0.0.0.0:7790"})
        self.assertEqual(json.loads(lm("endpoint", "set", "h:1", "6", "7777")[1]), {"result": -1, "text": "h:1"})
        for bad in (["udp"], ["udp", "free", "x", "1"], ["endpoint", "set", "h", "x", "1"], ["endpoint"]):
            self.assertEqual(lm(*bad)[0], 2, bad)


class ModerationFile(unittest.TestCase):
    def test_bytes_reload_and_refusals(self):
        with tempfile.TemporaryDirectory() as d:
            code, out = lm("moderation", d, "--set", "alice", "Alice", "1", "--set", "bob", "Eve\n[x]\nmallory = 1", "2",
                           "--set", "carol", "", "2", "--set", "dave", "D", "1",
                           "--set", "x=y", "l", "1", "--set", "[blocked]", "l", "2", "--set", " pad", "l", "1")
            self.assertEqual(code, 0)
            first = json.loads(out)
            self.assertEqual(first["count"], 4)
            self.assertEqual((first["blocked"], first["blocked_length"]), ("bob;carol", 9))
            with open(os.path.join(d, "moderation.ini"), "rb") as f:
                data = f.read()
            self.assertEqual(len(data.split(b"\n[ignored]\n")[0]), 561)  # the comment, then the section
            self.assertTrue(data.endswith(b"\n[ignored]\nalice = Alice\ndave = D\n"
                                          b"\n[blocked]\nbob = Eve[x]mallory = 1\ncarol = \n"))
            want = [(e["id"], e["label"], e["level"]) for e in first["entries"]]
            self.assertEqual(sorted(parse_moderation(data)), sorted(want))
            again = json.loads(lm("moderation", d)[1])
            self.assertEqual(sorted((e["id"], e["label"], e["level"]) for e in again["entries"]), sorted(want))
            # A removal moves the last entry into the gap.
            after = json.loads(lm("moderation", d, "--set", "alice", "", "0")[1])
            self.assertEqual([e["id"] for e in after["entries"]], ["carol", "dave", "bob"])
            self.assertEqual(lm("moderation", d, "--set", "a", "b")[0], 2)
            self.assertEqual(lm("moderation", d, "--set", "a", "b", "3")[0], 2)


if __name__ == "__main__":
    unittest.main()
