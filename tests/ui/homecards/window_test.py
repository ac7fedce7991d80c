#!/usr/bin/python3
"""The optional Home cards under Xvfb through the demo host, a few runs each
checking several things: the cover button with a stand-in download tool
(the status line, the new box art and its colour in the gallery box); a
serial holding shell text (refused, nothing run); the real curl against a
local HTTPS server in a private network namespace (skipped where that cannot
be made); the system-files block, fixed controller and peripherals in one
window; four Transfer Pak cards in a wide window."""
import http.server
import json
import os
import shlex
import shutil
import ssl
import subprocess
import sys
import tempfile
import threading
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import png_probe  # noqa: E402
from PIL import Image  # noqa: E402
from window_case import ScratchCase  # noqa: E402

XRUN = sys.argv.pop(1)
HOST = sys.argv.pop(1)
ASSETS = sys.argv.pop(1)
INNER = len(sys.argv) > 1 and sys.argv[1] == "--inner"
if INNER:
    sys.argv.pop(1)

COVER = (200, 40, 160)
MENU_PANEL = (207, 221, 228)
SERIAL = "SLUS-01234"


def item(frame, name):
    found = [i for i in frame["items"] if i["name"] == name]
    return found[0] if found else None


def box(rect, grow=0):
    return (rect["x"] - grow, rect["y"] - grow, rect["w"] + 2 * grow, rect["h"] + 2 * grow)


def write_cover(path, colour=COVER):
    """A 300 x 400 JPEG of one colour with a little noise (so it is over 1 KiB)."""
    im = Image.new("RGB", (300, 400), colour)
    px = im.load()
    for y in range(400):
        for x in range(300):
            d = (x * 7 + y * 13) % 5 - 2
            px[x, y] = tuple(c + d for c in colour)
    im.save(path, quality=90)


class HomeCardsWindow(ScratchCase):
    def run_host(self, script, *flags, config=None, env=()):
        log = self.path("F")
        cmd = [XRUN, "--env", "REZ_SCRIPT=" + script]
        for e in env:
            cmd += ["--env", e]
        cmd += ["--", HOST, "--config", config or self.dir, "--assets", ASSETS, "--frame-log", log] + list(flags)
        r = subprocess.run(cmd, capture_output=True, text=True, timeout=150)
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(log) as f:
            frames = [json.loads(line) for line in f]
        self.assertTrue(frames, r.stderr)
        return r, frames

    def fake_tool(self):
        """A stand-in for curl: logs its arguments, serves files from serve/."""
        serve = self.path("serve")
        os.makedirs(serve, exist_ok=True)
        tool = self.path("fake")
        with open(tool, "w") as f:
            f.write('#!/bin/sh\nprintf "%%s\\n" "$@" >> "%s/ran"\nfor u; do :; done\nf="%s/${u##*/}"\n'
                    'if [ -f "$f" ]; then cat "$f" >&3; printf 200; else printf 404; fi\n' % (self.dir, serve))
        os.chmod(tool, 0o755)
        return tool, serve

    def cover_flags(self, serial, tool=None, template="https://127.0.0.1/c/{serial}.jpg"):
        flags = ["--host", "psx", "--disc", self.write_disc(), "--disc-status", "1", "--disc-serial", serial,
                 "--cover", template]
        return flags + (["--cover-tool", tool] if tool else [])

    def test_cover_fetch_with_a_stand_in_tool(self):
        tool, serve = self.fake_tool()
        write_cover(os.path.join(serve, SERIAL + ".jpg"))
        shot = self.path("c.png")
        r, frames = self.run_host("wait:3;click-item:game.cover_fetch;wait:40;shot:%s;quit" % shot,
                                  *self.cover_flags(SERIAL, tool))
        first = frames[2]
        self.assertIsNotNone(item(first, "game.cover_fetch"))
        self.assertEqual(first["fields"]["homecards"]["boxart"][0], 0)
        self.assertEqual(first["fields"]["homecards"]["cover_path"], os.path.join(self.dir, "launcher-cover.jpg"))
        lines = [f["fields"]["homecards"]["cover_line"] for f in frames]
        self.assertIn("Fetching the cover...", lines)
        saved = [f for f in frames if f["fields"]["homecards"]["cover_line"] == "Cover saved."]
        self.assertTrue(saved, lines)
        # The box art is the cover from the frame the line says so; the button goes.
        self.assertEqual(saved[0]["fields"]["homecards"]["boxart"][1:], [300, 400])
        last = frames[-1]
        self.assertIsNone(item(last, "game.cover_fetch"))
        picture = item(last, "game.picture")
        self.assertIsNotNone(picture)
        image = png_probe.open_rgb(shot)
        self.assertGreater(png_probe.fraction_near(image, COVER, 12, box=box(picture)), 0.5)
        with open(self.path("ran")) as f:
            args = f.read().split("\n")
        self.assertEqual(args[-2], "https://127.0.0.1/c/%s.jpg" % SERIAL)  # one argument, the URL last
        self.assertEqual(Image.open(self.path("launcher-cover.jpg")).format, "JPEG")

    def test_shell_text_serial_runs_nothing(self):
        tool, _ = self.fake_tool()
        name = "Xh%d" % os.getpid()
        serial = "$(touch ../%s)" % name[:3]
        self.assertLess(len(serial), 16)
        r, frames = self.run_host("wait:3;click-item:game.cover_fetch;wait:20;quit", *self.cover_flags(serial, tool))
        lines = [f["fields"]["homecards"]["cover_line"] for f in frames]
        self.assertIn("This disc has no serial to look up.", lines)
        self.assertFalse(os.path.exists(self.path("ran")))
        for folder in (self.dir, os.path.dirname(self.dir), tempfile.gettempdir()):
            self.assertFalse(os.path.exists(os.path.join(folder, name[:3])), folder)
        self.assertEqual(frames[-1]["fields"]["homecards"]["boxart"][0], 0)

    @unittest.skipUnless(INNER, "needs curl, openssl, ip and unshare -n")
    def test_real_curl_through_a_local_https_server(self):
        key, cert = self.path("key.pem"), self.path("cert.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                        "-nodes", "-keyout", key, "-out", cert, "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                        "subjectAltName=IP:127.0.0.1"], check=True, capture_output=True)
        picture = self.path("served.jpg")
        write_cover(picture)
        with open(picture, "rb") as f:
            body = f.read()

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                ok = self.path == "/c/%s.jpg" % SERIAL
                self.send_response(200 if ok else 404)
                self.send_header("Content-Length", str(len(body) if ok else 0))
                self.end_headers()
                if ok:
                    self.wfile.write(body)

            def log_message(self, *args):
                pass

        server = http.server.ThreadingHTTPServer(("127.0.0.1", 443), Handler)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        try:
            r, frames = self.run_host("wait:3;click-item:game.cover_fetch;wait:120;quit", *self.cover_flags(SERIAL),
                                      env=["CURL_CA_BUNDLE=" + cert])
        finally:
            server.shutdown()
            server.server_close()
        lines = [f["fields"]["homecards"]["cover_line"] for f in frames]
        self.assertIn("Cover saved.", lines)
        target = self.path("launcher-cover.jpg")
        self.assertEqual(Image.open(target).format, "JPEG")
        with open(target, "rb") as f:
            self.assertEqual(f.read(), body)

    def test_system_files_fixed_controller_and_peripherals(self):
        shot1, shot2 = self.path("s1.png"), self.path("s2.png")
        r, frames = self.run_host("wait:4;shot:%s;click-item:system.keys;wait:2;click-item:fixed.test;wait:3;shot:%s;quit"
                                  % (shot1, shot2), "--host", "snes", "--system-files", "--fixed-controller",
                                  "--peripherals")
        before = [f for f in frames if item(f, "fixed.test")][0]
        game = [w for w in before["windows"] if "/game_" in w["name"]][0]
        image = png_probe.open_rgb(shot1)
        found = png_probe.find_near(image, MENU_PANEL, 3, box=(game["x"], game["y"], game["w"], 200))
        self.assertIsNotNone(found)
        self.assertIsNotNone(item(before, "system.import_backup"))
        self.assertIsNotNone(item(before, "system.import_folder"))
        self.assertIsNone(item(before, "system.keys_select"))
        self.assertIsNotNone(item(before, "fixed.device"))
        self.assertIsNotNone(item(before, "fixed.gain"))
        self.assertIsNone(item(before, "fixed.level"))
        self.assertEqual(before["fields"]["homecards"]["gain_db"], 10)
        self.assertEqual(before["fields"]["homecards"]["device_choice"], 0)
        # The peripherals box lists the row with options only.
        self.assertIsNotNone(item(before, "peripherals.kind.0"))
        self.assertIsNone(item(before, "peripherals.kind.1"))
        self.assertTrue([w for w in before["windows"] if "/peripherals_" in w["name"]])
        self.assertTrue([w for w in before["windows"] if "/fixed_controller_" in w["name"]])
        last = frames[-1]
        self.assertIsNotNone(item(last, "system.keys_select"))
        level = item(last, "fixed.level")
        self.assertIsNotNone(level)
        self.assertEqual(level["h"], 10)
        # The bar is filled to 0.6: its left end differs from its right end.
        image = png_probe.open_rgb(shot2)
        y = int(level["y"] + 5)
        left = image.getpixel((int(level["x"] + level["w"] * 0.1), y))
        right = image.getpixel((int(level["x"] + level["w"] * 0.9), y))
        self.assertGreater(sum(abs(a - b) for a, b in zip(left, right)), 90, (left, right))

    def test_four_transfer_paks_in_a_wide_window(self):
        with open(self.path("launcher-window.ini"), "w") as f:
            f.write("logical_width=1700\nlogical_height=900\n")
        shot = self.path("t.png")
        r, frames = self.run_host("wait:4;shot:%s;quit" % shot, "--system", "NINTENDO 64", "--tpak", "4")
        last = frames[-1]
        cards = {}
        for w in last["windows"]:
            leaf = w["name"].split("/")[-1]
            if leaf.startswith("pk"):
                cards[leaf.split("_")[0]] = w
        self.assertEqual(sorted(cards), ["pk0", "pk1", "pk2", "pk3"])
        row = [cards["pk%d" % i] for i in range(3)]
        self.assertEqual(len({c["y"] for c in row}), 1)
        self.assertTrue(row[0]["x"] < row[1]["x"] < row[2]["x"])
        for a, b in zip(row, row[1:]):
            self.assertAlmostEqual(b["x"] - (a["x"] + a["w"]), 16, delta=1)
        self.assertEqual(cards["pk3"]["x"], row[0]["x"])
        self.assertGreaterEqual(cards["pk3"]["y"], row[0]["y"] + row[0]["h"] + 16)
        # Each card has its bordered inner window of the same width.
        inner = [w for w in last["windows"] if w["name"].split("/")[-1].startswith("pak")]
        self.assertEqual(len(inner), 4)
        self.assertEqual({w["w"] for w in inner}, {row[0]["w"]})


if __name__ == "__main__":
    if INNER:
        unittest.main()
    else:
        ok = shutil.which("curl") and shutil.which("openssl") and shutil.which("unshare") and shutil.which("ip")
        probe = ok and subprocess.run(["unshare", "-n", "true"], capture_output=True).returncode == 0
        if not probe:
            unittest.main()
        cmd = "ip link set lo up && exec " + " ".join(
            shlex.quote(a) for a in [sys.executable, os.path.abspath(__file__), XRUN, HOST, ASSETS, "--inner"] + sys.argv[1:])
        sys.exit(subprocess.run(["unshare", "-n", "sh", "-c", cmd]).returncode)
