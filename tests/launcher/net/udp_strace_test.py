#!/usr/bin/env python3
"""`lmtool udp` under strace in a private network namespace: the exact binds
the probes make, and that nothing is sent or connected. Skipped where
strace or `unshare -n` is not available."""
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import unittest

LMTOOL = sys.argv.pop(1)
INNER = len(sys.argv) > 1 and sys.argv[1] == "--inner"
if INNER:
    sys.argv.pop(1)


def hold(ports):
    socks = []
    for p in ports:
        s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        s.bind(("0.0.0.0", p))
        socks.append(s)
    return socks


def traced(*args):
    with tempfile.TemporaryDirectory() as d:
        log = os.path.join(d, "trace")
        env = dict(os.environ)
        env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"  # no leak checker under ptrace
        r = subprocess.run(["strace", "-f", "-qq", "-e", "trace=network", "-o", log, LMTOOL, *args],
                           capture_output=True, text=True, env=env, check=True)
        with open(log) as f:
            calls = f.read()
    binds = [int(p) for p in re.findall(r'bind\(\d+, \{sa_family=AF_INET, sin_port=htons\((\d+)\), '
                                        r'sin_addr=inet_addr\("0\.0\.0\.0"\)\}', calls)]
    return r.stdout, binds, calls


class Probes(unittest.TestCase):
    def assert_quiet(self, calls):
        self.assertIsNone(re.search(r'\b(send|sendto|sendmsg|sendmmsg|connect)\(', calls), calls)
        self.assertNotIn("SO_REUSEADDR", calls)

    def test_host_ports(self):
        held = hold([7777])
        out, binds, calls = traced("udp", "free", "0", "0")
        self.assertEqual((out, binds), ("7778\n", [7777, 7778]))
        self.assert_quiet(calls)
        held += hold(range(65530, 65536))
        out, binds, calls = traced("udp", "free", "65530", "32")
        self.assertEqual((out, binds), ("-1\n", list(range(65530, 65536))))
        self.assert_quiet(calls)
        for s in held:
            s.close()

    def test_guest_ports(self):
        held = hold(p for p in range(7778, 7810) if p != 7790)
        out, binds, calls = traced("udp", "guest")
        self.assertEqual(json.loads(out), {"result": 0, "text": "0.0.0.0:7790"})
        self.assertEqual(binds, list(range(7778, 7791)))
        held += hold([7790])
        out, binds, calls = traced("udp", "guest")
        self.assertEqual(json.loads(out)["result"], -1)
        self.assertEqual(binds, list(range(7778, 7810)))
        self.assert_quiet(calls)
        for s in held:
            s.close()


if __name__ == "__main__":
    if INNER:
        unittest.main()
    else:
        ok = shutil.which("strace") and shutil.which("unshare") and shutil.which("ip")
        if not ok or subprocess.run(["unshare", "-n", "true"], capture_output=True).returncode != 0:
            print("skipped: needs strace, ip and unshare -n")
            sys.exit(0)
        cmd = "ip link set lo up && exec %s %s %s --inner" % (sys.executable, os.path.abspath(__file__), LMTOOL)
        sys.exit(subprocess.run(["unshare", "-n", "sh", "-c", cmd]).returncode)
