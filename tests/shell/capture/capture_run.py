#!/usr/bin/env python3
"""Headless capture of the demo, end to end, checked by outside tools.

usage: capture_run.py <case> <player> <rom> <cue> <demo.bin>

Each case runs the real binary with HOME in a private folder (and, where the
case says, CDI_PLAYER_CONFIG_PATH) and checks its exit code, output and the
files it writes with pamfile, python's wave module and ffmpeg.
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

CASE, PLAYER, ROM, CUE, DEMO_BIN = sys.argv[1:6]
W, H = 768, 280
BARS = [0xC0C0C0, 0xC0C000, 0x00C0C0, 0x00C000, 0xC000C0, 0xC00000, 0x0000C0, 0x101010]


class Run:
    def __init__(self, code, out):
        self.code, self.out = code, out


def fail(msg, run=None):
    print("FAIL:", msg)
    if run:
        print("--- exit", run.code, "output ---")
        print(run.out[-4000:])
    sys.exit(1)


def expect(cond, msg, run=None):
    if not cond:
        fail(msg, run)


def player(folder, *args, config=None, env=None, rom=True):
    e = {k: v for k, v in os.environ.items() if k != "CDI_PLAYER_CONFIG_PATH"}
    e.update(HOME=os.path.join(folder, "home"), XDG_DATA_HOME=os.path.join(folder, "data"),
             XDG_CONFIG_HOME=os.path.join(folder, "config"))
    e["CDI_PACE_SPEED"] = "32"  # runs that are paced (no capture) go 32 times faster
    for d in ("home", "data", "config"):
        os.makedirs(os.path.join(folder, d), exist_ok=True)
    if config is not None:
        e["CDI_PLAYER_CONFIG_PATH"] = config
    for k, v in (env or {}).items():
        if v is None:
            e.pop(k, None)
        else:
            e[k] = v
    cmd = [PLAYER] + ([ROM, "--disc", CUE] if rom else []) + list(args)
    p = subprocess.run(cmd, env=e, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=300)
    return Run(p.returncode, p.stdout.decode("utf-8", "replace"))


def files_named(folder, name):
    return [os.path.join(d, n) for d, _, ns in os.walk(folder) for n in ns if n == name]


# ---- the picture -----------------------------------------------------------

def clamp(v):
    return max(0, min(255, v))


def dyuv_ramp(k):
    y = 17 + k if k < 192 else 399 - k
    return clamp(y - 43) << 16 | clamp(y + 12) << 8 | clamp(y + 55)


def expected(row, x):
    if row >= 140:
        return dyuv_ramp(x // 2)
    bar = BARS[x // 96]
    if 20 <= row < 120 and 192 <= x < 576:
        return bar + 0x303030  # plane B's box mixed onto the bar
    return bar


def read_ppm(path):
    data = open(path, "rb").read()
    m = re.match(rb"P6\n(\d+) (\d+)\n255\n", data)
    expect(m, "%s: not a binary PPM" % path)
    w, h = int(m.group(1)), int(m.group(2))
    return w, h, data[m.end():]


def cursor_patch(path):
    """Checks the field against the picture; returns the cursor patch (x, y)."""
    out = subprocess.run(["pamfile", path], stdout=subprocess.PIPE, text=True).stdout
    expect("PPM raw, 768 by 280" in out, "pamfile: " + out)
    w, h, px = read_ppm(path)
    expect((w, h) == (W, H) and len(px) == W * H * 3, "field size %dx%d" % (w, h))
    odd = {}
    for row in range(H):
        for x in range(W):
            i = (row * W + x) * 3
            got = px[i] << 16 | px[i + 1] << 8 | px[i + 2]
            if got != expected(row, x):
                odd[(x, row)] = got
    expect(odd, "no cursor in the field")
    xs = [x for x, _ in odd]
    ys = [y for _, y in odd]
    colours = set(odd.values())
    expect(max(xs) - min(xs) < 32 and max(ys) - min(ys) < 16,
           "pixels off the picture beyond one 32 x 16 patch: x %d-%d, y %d-%d" % (min(xs), max(xs), min(ys), max(ys)))
    expect(len(colours) == 1, "cursor patch in %d colours" % len(colours))
    c = colours.pop()
    expect(all((c >> s) & 255 in (0, 127, 255) for s in (16, 8, 0)), "cursor colour %06X" % c)
    return min(xs), min(ys)


# ---- audio -----------------------------------------------------------------

def read_wav(path):
    with wave.open(path, "rb") as w:
        params = (w.getframerate(), w.getnchannels(), w.getsampwidth())
        n = w.getnframes()
        data = w.readframes(n)
    expect(params == (37800, 2, 2), "WAV format %r" % (params,))
    expect(os.path.getsize(path) == 44 + 4 * n, "WAV size %d for %d frames" % (os.path.getsize(path), n))
    return n, struct.unpack("<%dh" % (len(data) // 2), data)


def frequency(left, rate=37800):
    """Dominant frequency of a tone by its crossings of +-2000 (hysteresis)."""
    state, crossings, first, last = 0, 0, None, None
    for i, v in enumerate(left):
        s = 1 if v > 2000 else -1 if v < -2000 else state
        if state and s != state:
            crossings += 1
            first = i if first is None else first
            last = i
        state = s
    expect(crossings > 20, "no tone (%d crossings)" % crossings)
    return (crossings - 1) / 2 / ((last - first) / rate)


def loud(samples):
    return max(abs(v) for v in samples) > 4000


# ---- cases -------------------------------------------------------------------

def picture(folder):
    spots = []
    for script in (None, "0:12"):
        out, wav = os.path.join(folder, "C%d" % len(spots)), os.path.join(folder, "A%d.wav" % len(spots))
        extra = ["--input-script", script] if script else []
        r = player(folder, "--capture-out", out, "--capture-wav", wav, "--capture-from", "100",
                   "--capture-to", "100", *extra)
        expect(r.code == 0, "exit %d" % r.code, r)
        expect("cdi capture: done fields_written=1 audio_frames=630" in r.out, "done line", r)
        expect(os.listdir(out) == ["frame_000100.ppm"], "folder holds %r" % os.listdir(out), r)
        spots.append(cursor_patch(os.path.join(out, "frame_000100.ppm")))
        n, samples = read_wav(wav)
        expect(n == 630, "%d audio frames" % n)
        expect(loud(samples), "the field's audio is silent")
    expect(spots[1][0] > spots[0][0] and spots[1][1] > spots[0][1],
           "right and down held: cursor at %r, without input at %r" % (spots[1], spots[0]))


def long_wav(folder):
    wav = os.path.join(folder, "A.wav")
    r = player(folder, "--capture-wav", wav, "--capture-to", "999")
    expect(r.code == 0 and "cdi capture: done fields_written=0 audio_frames=630630" in r.out, "done line", r)
    n, samples = read_wav(wav)
    expect(n == 630630, "%d frames" % n)
    left = samples[0::2]
    start = next(i for i, v in enumerate(left) if abs(v) > 4000)
    expect(start < 37800, "the tone starts after %d frames" % start)
    got = frequency(left[start + 1000:start + 1000 + 37800])
    # The disc's tone as ffmpeg decodes it from the image.
    ref = subprocess.run(["ffmpeg", "-v", "error", "-f", "psxstr", "-i", DEMO_BIN, "-f", "s16le", "-acodec",
                          "pcm_s16le", "-ac", "1", "-"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
    tone = struct.unpack("<%dh" % (len(ref) // 2), ref)
    want = frequency(tone[1000:])
    expect(abs(got - want) <= 0.02 * want, "tone at %.1f Hz, the disc's at %.1f Hz" % (got, want))
    tail = left[-2 * 37800:]
    expect(loud(tail[:37800]) and loud(tail[37800:]), "silent in the last 2 s: the tone does not loop")
    print("tone %.1f Hz (disc %.1f Hz)" % (got, want))


def range_numbers(folder):
    out = os.path.join(folder, "C")
    r = player(folder, "--capture-out", out, "--capture-from", "010", "--capture-to", "0x0c")
    expect(r.code == 0, "exit %d" % r.code, r)
    expect("from=8 to=12 wav=(none)" in r.out, "status line", r)
    expect(sorted(os.listdir(out)) == ["frame_%06d.ppm" % f for f in range(8, 13)], "files %r" % os.listdir(out))


def until_stop(folder):
    wav = os.path.join(folder, "A.wav")
    r = player(folder, "--capture-wav", wav, "--exit-on-stop")
    expect(r.code == 0 and "[cdi] CPU halted (STOP)" in r.out, "STOP line", r)
    m = re.search(r"cdi capture: done fields_written=0 audio_frames=(\d+)", r.out)
    expect(m, "done line", r)
    expect(r.out.index("[cdi-execution]") < m.start(), "finished after the execution report", r)
    n, _ = read_wav(wav)
    expect(n == int(m.group(1)) and n > 0, "header counts %d frames, done line %s" % (n, m.group(1)))


def with_config(folder):
    cfg = os.path.join(folder, "prefs", "player.cfg")
    os.mkdir(os.path.dirname(cfg))
    r = player(folder, "--capture-to", "20", config=cfg)
    expect(r.code == 0, "exit %d" % r.code, r)
    expect(os.path.exists(cfg), "player.cfg not made", r)
    expect(not files_named(folder, "nvram.bin"), "nvram.bin written", r)
    expect("[cdi-execution]" not in r.out, "execution report printed", r)


def assets(folder):
    cfg = os.path.join(folder, "player.cfg")
    def write(text):
        with open(cfg, "w") as f:
            f.write(text)
    write("[launcher]\nskip_on_boot = true\n\n[assets]\nbios = %s\ndisc = %s\n" % (ROM, CUE))
    r = player(folder, "--headless", "--exit-on-stop", config=cfg, rom=False)
    expect(r.code == 0 and "ROM: %s (512 KB)" % ROM in r.out and "[cdi] CPU halted (STOP)" in r.out,
           "skip_on_boot with both [assets] paths", r)
    write("[assets]\nbios = %s\n" % ROM)
    r = player(folder, "--no-launcher", config=cfg, rom=False)
    expect(r.code == 1 and "usage: Trevalo <cdrtos.rom>" in r.out, "only the [assets] BIOS: usage", r)
    write("[assets]\nbios = %s\ndisc = %s\n" % (ROM, CUE))
    r = subprocess.run([PLAYER, ROM, "--no-launcher", "--headless", "--exit-on-stop"],
                       env=dict(os.environ, HOME=os.path.join(folder, "home"), CDI_PLAYER_CONFIG_PATH=cfg,
                                CDI_PACE_SPEED="32"),
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    run = Run(r.returncode, r.stdout.decode())
    expect(run.code == 0 and "inserted %s" % CUE in run.out, "the [assets] disc mounted", run)


def bad_output(folder):
    plain = os.path.join(folder, "plain")
    open(plain, "w").close()
    long_path = os.path.join(deep_folder(folder, 900), "x" * 123)  # 1,024 bytes
    expect(len(long_path) == 1024, "long path of %d bytes" % len(long_path))
    cases = [
        (["--capture-wav", os.path.join(folder, "no", "a.wav")], "cdi capture: cannot write %s" % os.path.join(folder, "no", "a.wav")),
        (["--capture-wav", "/dev/full"], "cdi capture: WAV header flush failed"),
        (["--capture-out", plain], "cdi capture: cannot write %s/frame_000000.ppm" % plain),
        (["--capture-out", long_path], "cdi capture: cannot write %s\n" % long_path),
        (["--capture-wav", long_path], "cdi capture: cannot write %s\n" % long_path),
    ]
    for args, message in cases:
        r = player(folder, *args, "--capture-to", "3")
        expect(r.code == 2 and message in r.out, "%r: %s" % (args, message), r)
    expect(not os.path.exists(long_path), "a refused path was made")
    # The last argument without its value: no capture at all (and so no
    # headless run by it: --headless keeps the window away).
    r = player(folder, "--headless", "--exit-on-stop", "--capture-to")
    expect(r.code == 0 and "[cdi] CPU halted (STOP)" in r.out and "cdi capture" not in r.out, "dangling option", r)
    # A range that ends before it begins: nothing written, a valid empty WAV.
    wav, out = os.path.join(folder, "B.wav"), os.path.join(folder, "C")
    r = player(folder, "--capture-wav", wav, "--capture-out", out, "--capture-from", "5", "--capture-to", "2")
    expect(r.code == 0 and "fields_written=0 audio_frames=0" in r.out, "backward range", r)
    expect(read_wav(wav)[0] == 0 and os.listdir(out) == [], "backward range wrote something")


def deep_folder(folder, length):
    """A real folder whose path is `length` bytes long (components below 256)."""
    path = folder
    while len(path) < length:
        step = min(200, length - len(path) - 1)
        if step < 1:
            break
        path = os.path.join(path, "d" * step)
    os.makedirs(path, exist_ok=True)
    return path


def bad_config_paths(folder):
    deep = deep_folder(folder, 1015)  # deep/p fits, deep/nvram.bin does not
    cases = [
        ({"CDI_PLAYER_CONFIG_PATH": os.path.join(folder, "y" * 1030)}, "[config] CDI_PLAYER_CONFIG_PATH is too long"),
        ({"CDI_PLAYER_CONFIG_PATH": "", "HOME": None, "XDG_DATA_HOME": None},
         "[config] cannot determine the user preference path"),
        ({"CDI_PLAYER_CONFIG_PATH": os.path.join(folder, "missing", "player.cfg")}, "[config]"),
        ({"CDI_PLAYER_CONFIG_PATH": os.path.join(deep, "p")}, "[nvram] cannot form the battery-file path"),
    ]
    for env, message in cases:
        r = player(folder, "--capture-to", "3", env=env)
        expect(r.code == 1 and message in r.out, "%s" % message, r)


CASES = {
    "picture": picture,
    "long_wav": long_wav,
    "range_numbers": range_numbers,
    "until_stop": until_stop,
    "with_config": with_config,
    "assets": assets,
    "bad_output": bad_output,
    "bad_config_paths": bad_config_paths,
}

if __name__ == "__main__":
    with tempfile.TemporaryDirectory() as scratch:
        CASES[CASE](scratch)
    print("ok", CASE)
