#!/usr/bin/env python3
"""The software menu through menutool, checked by python.

usage: menutool_render_test.py MENUTOOL GOLDEN_FILE [PLAYER ROM CUE]

layout: the geometry record against the table worked out by hand.
render: refusals of bad pictures; the golden render; with the player given,
the menu over field 100 of the demo, checked pixel by pixel.
"""
import json
import os
import subprocess
import sys
import tempfile
import zlib

MENUTOOL, GOLDEN = sys.argv[1], sys.argv[2]
PLAYER = sys.argv[3:6] if len(sys.argv) >= 6 else None
# Display (fullscreen, window scale, dimming, opacity), Audio, System
# (resume, reset, quit): the menu the demo host shows.
MASK = "0x1c8c03"
failures = []


def check(cond, msg):
    if not cond:
        failures.append(msg)
        print("FAIL:", msg)


def tool(*args):
    p = subprocess.run([MENUTOOL] + list(args), stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    return p.returncode, p.stdout.decode(), p.stderr.decode()


def layout(w, h, *extra):
    code, out, err = tool("layout", str(w), str(h), "--mask", MASK, *extra)
    check(code == 0, "layout %dx%d exit %d %s" % (w, h, code, err))
    return json.loads(out)


def write_ppm(path, w, h, pixel):
    data = bytearray()
    for y in range(h):
        for x in range(w):
            data += bytes(pixel(x, y))
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (w, h) + bytes(data))


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    parts = data.split(maxsplit=4)
    assert parts[0] == b"P6" and parts[3] == b"255"
    return int(parts[1]), int(parts[2]), parts[4]


# --- layout: (w, h, extra) -> expected fields
cases = [
    (320, 240, (), dict(scale=1, panel_x=38, panel_w=244, list_top=38, list_bottom=206, row_height=15,
                         visible_rows=11, subtitle_extra=0, row_count=3, first_row=0)),
    (640, 480, (), dict(scale=2, pad=16, panel_x=76, panel_w=488, panel_y=12, panel_h=456)),
    (200, 240, (), dict(panel_w=188, panel_x=6)),
    (320, 223, (), dict(scale=1)),
    (320, 448, (), dict(scale=2)),
    (320, 240, ("--touch",), dict(touch=1, list_bottom=202, row_height=26, visible_rows=6)),
]
for w, h, extra, want in cases:
    got = layout(w, h, *extra)
    for k, v in want.items():
        check(got[k] == v, "layout %dx%d %s: %s is %s, not %s" % (w, h, extra, k, got[k], v))
b = layout(320, 240, "--touch")["buttons"]
bw = (244 - 28) // 4
check(b == [dict(x=46 + k * (bw + 4), y=203, w=bw, h=22) for k in range(4)], "touch buttons %s" % b)
# Row 2 of the System section selected (actions: open, down, down, accept, down, down).
sys_layout = layout(320, 240, "--actions", "0,3,3,6,3,3")
check(sys_layout["row_count"] == 3 and sys_layout["first_row"] == 0, "System rows %s" % sys_layout)

# --- pointer: press and release on row 1 of the section list enters Audio.
code, out, _ = tool("pointer", "320", "240", "--mask", MASK, "--actions", "0", "--events",
                    "50,51,1;50,51,0;1,1,-1")
p = json.loads(out)
check(code == 0 and p["results"] == [1, 1, 1] and p["in_section"] == 1 and p["section"] == 1,
      "pointer enters Audio: %s" % out)
code, out, _ = tool("pointer", "320", "240", "--mask", MASK, "--events", "50,51,1")
check(json.loads(out)["results"] == [0], "pointer on a closed menu: %s" % out)

with tempfile.TemporaryDirectory() as tmp:
    # --- refusals: one line, exit 2
    bad = os.path.join(tmp, "bad.ppm")
    for content, what in ((b"P3\n2 2\n255\n1 2 3", "P3"), (b"P6\n4 4\n255\n" + b"\0" * 47, "truncated"),
                          (b"", "empty")):
        with open(bad, "wb") as f:
            f.write(content)
        code, out, err = tool("render", "--in", bad, "--out", os.path.join(tmp, "x.ppm"), "--mask", MASK)
        check(code == 2 and len(err.strip().splitlines()) == 1, "%s picture: exit %d, %r" % (what, code, err))

    # --- golden: a fixed menu state over a gradient.
    src = os.path.join(tmp, "gradient.ppm")
    write_ppm(src, 320, 240, lambda x, y: (x * 255 // 319, y * 255 // 239, (x + y) & 255))
    out_path = os.path.join(tmp, "golden.ppm")
    code, _, err = tool("render", "--in", src, "--out", out_path, "--mask", MASK, "--actions", "0,3,6",
                        "--set", "audio.volume=55", "--toast", "Saved", "Slot 1\n\nok\n", "--stride-pad", "12")
    check(code == 0, "golden render exit %d %s" % (code, err))
    _, _, pixels = read_ppm(out_path)
    crc = "%08x" % (zlib.crc32(pixels) & 0xFFFFFFFF)
    with open(GOLDEN) as f:
        want = [l.split()[0] for l in f if l.strip() and not l.startswith("#")][0]
    check(crc == want, "golden crc32 %s, committed %s" % (crc, want))

    # --- field 100 of the demo, captured by the player.
    if PLAYER:
        player, rom, cue = PLAYER
        shots = os.path.join(tmp, "shots")
        env = dict(os.environ, HOME=tmp, XDG_CONFIG_HOME=tmp, XDG_DATA_HOME=tmp)
        env.pop("CDI_PLAYER_CONFIG_PATH", None)
        r = subprocess.run([player, rom, "--disc", cue, "--capture-out", shots, "--capture-from", "100",
                            "--capture-to", "100"], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                           timeout=300)
        field = os.path.join(shots, "frame_000100.ppm")
        check(r.returncode == 0 and os.path.exists(field), "capture exit %d" % r.returncode)
        if os.path.exists(field):
            menu = os.path.join(tmp, "menu.ppm")
            code, _, err = tool("render", "--in", field, "--out", menu, "--mask", MASK, "--actions", "0")
            check(code == 0, "render over the field: %s" % err)
            w, h, old = read_ppm(field)
            _, _, new = read_ppm(menu)
            lay = layout(w, h, "--actions", "0")
            theme = {k: int(v, 16) for k, v in json.loads(tool("theme", "cdi")[1]).items()}
            px, py, pw, ph = lay["panel_x"], lay["panel_y"], lay["panel_w"], lay["panel_h"]
            bad_out = 0
            for y in range(h):
                for x in range(w):
                    if px <= x < px + pw and py <= y < py + ph:
                        continue
                    i = (y * w + x) * 3
                    if any(new[i + c] != old[i + c] * 125 // 255 for c in range(3)):
                        bad_out += 1
            check(bad_out == 0, "%d pixels outside the panel are not old*125/255" % bad_out)

            def rgb(x, y, data):
                i = (y * w + x) * 3
                return data[i] << 16 | data[i + 1] << 8 | data[i + 2]

            edge = [rgb(x, py, new) for x in range(px, px + pw)] + [rgb(px, y, new) for y in range(py, py + ph)]
            check(all(c == theme["accent2"] for c in edge), "the panel outline is not accent2")
            panel = theme["panel"]
            bad_in = 0
            for y in range(py + 1, py + ph - 1):
                x = px + 2  # left margin of the panel: nothing is drawn there
                i = (y * w + x) * 3
                for c, shift in enumerate((16, 8, 0)):
                    dimmed = old[i + c] * 125 // 255
                    if new[i + c] != (((panel >> shift) & 255) * 238 + dimmed * 17) // 255:
                        bad_in += 1
            check(bad_in == 0, "%d blank panel channels off the blend" % bad_in)

sys.exit(1 if failures else 0)
