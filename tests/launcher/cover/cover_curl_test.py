#!/usr/bin/env python3
"""`lmtool cover fetch` with the system's real curl against a local HTTPS
server, inside a private network namespace (nothing leaves the machine).
Skipped where curl, openssl or `unshare -n` is not available."""
import http.server
import json
import os
import shutil
import ssl
import struct
import subprocess
import sys
import tempfile
import threading
import unittest
import zlib

LMTOOL = sys.argv.pop(1)
INNER = len(sys.argv) > 1 and sys.argv[1] == "--inner"
if INNER:
    sys.argv.pop(1)
TEMPLATE = "https://127.0.0.1/c/{serial}.png"


def png(w, h):
    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d))
    raw = b"".join(b"\0" + bytes(w * 3) for _ in range(h))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 0)) + chunk(b"IEND", b""))


def progressive_jpeg(w, h):
    seg = lambda m, p: b"\xff" + bytes([m]) + struct.pack(">H", len(p) + 2) + p
    frame = struct.pack(">BHHB", 8, h, w, 3) + b"\x01\x11\x00\x02\x11\x00\x03\x11\x00"
    data = b"\xff\xd8" + seg(0xE0, b"JFIF\0\1\1\0\0\1\0\1\0\0") + seg(0xC2, frame) + b"\xff\xd9"
    return data + bytes(2048 - len(data))


PICTURE = png(200, 300)
SERVED = {
    "/c/ABCD-12345.png": (200, PICTURE),
    "/c/PROG-00001.png": (200, progressive_jpeg(320, 240)),
    "/c/HTML-00001.png": (200, b"<html>" + b" " * 2000 + b"</html>"),
    # 20 MB answers, announced and not: the tool refuses the first, the
    # launcher stops reading the second past 8 MiB.
    "/c/HUGE-00001.png": (200, PICTURE + bytes(20 << 20)),
    "/c/HUGE-00002.png": (200, PICTURE + bytes(20 << 20)),
}


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if self.path == "/c/REDI-00002.png":
            self.send_response(302)
            self.send_header("Location", "http://127.0.0.1/c/ABCD-12345.png")
            self.end_headers()
            return
        code, body = SERVED.get(self.path, (404, b"not here"))
        self.send_response(code)
        if self.path != "/c/HUGE-00002.png":
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            pass

    def log_message(self, *args):
        pass


class RealCurl(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        d = cls.tmp.name
        cls.cert, key = os.path.join(d, "cert.pem"), os.path.join(d, "key.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key, "-out",
                        cls.cert, "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"],
                       check=True, capture_output=True)
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 443), Handler)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cls.cert, key)
        cls.server.socket = context.wrap_socket(cls.server.socket, server_side=True)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.tmp.cleanup()

    def setUp(self):
        self.dir = tempfile.mkdtemp(dir=self.tmp.name)
        self.target = os.path.join(self.dir, "launcher-cover.jpg")

    def fetch(self, *serials, tool=None):
        args = [LMTOOL, "cover", "fetch"] + (["--tool", tool] if tool else []) + [TEMPLATE, self.target, *serials]
        env = dict(os.environ, CURL_CA_BUNDLE=self.cert, HOME=self.dir)
        r = subprocess.run(args, capture_output=True, text=True, env=env, timeout=120)
        self.assertEqual(r.returncode, 0, r.stderr)
        return json.loads(r.stdout)

    def test_one_child_with_the_fixed_vector(self):
        if not shutil.which("strace"):
            self.skipTest("no strace")
        log = os.path.join(self.dir, "trace")
        env = dict(os.environ, CURL_CA_BUNDLE=self.cert, HOME=self.dir)
        # The leak checker of a sanitizer build cannot run under ptrace.
        env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
        subprocess.run(["strace", "-f", "-qq", "-s", "256", "-e", "trace=execve", "-o", log, LMTOOL, "cover", "fetch",
                        TEMPLATE, self.target, "ABCD-12345"], check=True, capture_output=True, env=env)
        with open(log) as f:
            calls = [l for l in f if "execve(" in l and "resumed" not in l]
        self.assertEqual(len(calls), 2, calls)  # lmtool itself, then curl
        self.assertIn('execve("/usr/bin/curl", ["curl", "-q", "-s", "-S", "-L", "--max-time", "20", "--max-filesize", '
                      '"8388608", "--proto", "=https", "--proto-redir", "=https", "-o", "/dev/fd/3", "-w", "%{http_code}", '
                      '"https://127.0.0.1/c/ABCD-12345.png"]', calls[1])

    def leftovers(self):
        return sorted(n for n in os.listdir(self.dir) if n.endswith(".part") or n.endswith(".code"))

    def test_fetches(self):
        out = self.fetch("abcd_123.45")
        self.assertEqual((out["state"], out["serial"]), (2, "ABCD-12345"))
        with open(self.target, "rb") as f:
            self.assertEqual(f.read(), PICTURE)
        r = subprocess.run([LMTOOL, "cover", "check", self.target], capture_output=True, text=True)
        self.assertEqual(r.stdout, "200 300\n")
        if shutil.which("identify"):
            r = subprocess.run(["identify", "-format", "%w %h", self.target], capture_output=True, text=True)
            self.assertEqual(r.stdout, "200 300")
        self.assertEqual(self.fetch("PROG-00001")["state"], 2)
        self.assertEqual(self.fetch("NONE-00001", "NONE-00002")["state"], 3)
        self.assertEqual(self.fetch("NONE-00001", "REDI-00002")["state"], 4)  # redirect to http: refused
        with open(self.target, "rb") as f:
            before = f.read()
        self.assertEqual(self.fetch("HTML-00001")["state"], 5)
        with open(self.target, "rb") as f:
            self.assertEqual(f.read(), before)
        self.assertEqual(self.leftovers(), [])

    def test_oversized_answer_keeps_the_old_cover(self):
        with open(self.target, "wb") as f:
            f.write(PICTURE)
        for serial in ("HUGE-00001", "HUGE-00002"):
            out = self.fetch(serial)
            self.assertNotEqual(out["state"], 2, serial)
            with open(self.target, "rb") as f:
                self.assertEqual(f.read(), PICTURE, serial)
            self.assertEqual(self.leftovers(), [], serial)

    def test_planted_link_and_missing_tool(self):
        victim = os.path.join(self.dir, "victim")
        with open(victim, "wb") as f:
            f.write(b"keep")
        os.symlink(victim, self.target + ".part")
        self.assertEqual(self.fetch("ABCD-12345")["state"], 2)
        with open(victim, "rb") as f:
            self.assertEqual(f.read(), b"keep")
        self.assertEqual(self.fetch("ABCD-12345", tool=os.path.join(self.dir, "no-curl"))["state"], 7)
        self.assertEqual(self.leftovers(), [])


if __name__ == "__main__":
    if INNER:
        unittest.main()
    else:
        ok = shutil.which("curl") and shutil.which("openssl") and shutil.which("unshare") and shutil.which("ip")
        probe = ok and subprocess.run(["unshare", "-n", "true"], capture_output=True).returncode == 0
        if not probe:
            print("skipped: needs curl, openssl, ip and unshare -n")
            sys.exit(0)
        cmd = "ip link set lo up && exec %s %s %s --inner" % (sys.executable, os.path.abspath(__file__), LMTOOL)
        sys.exit(subprocess.run(["unshare", "-n", "sh", "-c", cmd]).returncode)
