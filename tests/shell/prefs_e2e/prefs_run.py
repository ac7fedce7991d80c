#!/usr/bin/env python3
"""The player run end to end on the demo with its preferences and battery.

usage: prefs_run.py <case> <player> <rom> <cue> <default-layout-file>

Each case runs the real binary with CDI_PLAYER_CONFIG_PATH in a private
folder, --headless --exit-on-stop, and checks its output, exit code and the
files it leaves. The demo keeps a block in battery SRAM: "OPDM", a run
count and two clock readings about 0.6 s of guest time apart.
"""
import datetime
import os
import re
import shutil
import subprocess
import sys
import tempfile

CASE, PLAYER, ROM, CUE, LAYOUT = sys.argv[1:6]
SRAM = 32768


class Run:
    def __init__(self, code, out):
        self.code, self.out = code, out


def fail(msg, run=None):
    print("FAIL:", msg)
    if run:
        print("--- exit", run.code, "output ---")
        print(run.out)
    sys.exit(1)


def expect(cond, msg, run=None):
    if not cond:
        fail(msg, run)


def player(folder, *extra, env=None, wrap=(), shell_prefix=None):
    """Runs the player on the demo; returns its exit code and output."""
    e = dict(os.environ)
    e.update(HOME=os.path.join(folder, "home"), XDG_DATA_HOME=os.path.join(folder, "data"),
             CDI_PLAYER_CONFIG_PATH=os.path.join(folder, "player.cfg"))
    e.update(env or {})
    args = [*wrap, PLAYER, ROM, "--disc", CUE, "--headless", "--exit-on-stop", *extra]
    if shell_prefix:
        args = ["bash", "-c", shell_prefix + ' && exec "$@"', "run", *args]
    p = subprocess.run(args, env=e, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    return Run(p.returncode, p.stdout.decode("utf-8", "replace"))


def read(path):
    with open(path, "rb") as f:
        return f.read()


def temporaries(folder):
    return [n for n in os.listdir(folder) if ".tmp-" in n]


def bcd(v):
    return (v >> 4) * 10 + (v & 15)


def reading(regs):
    """Clock registers (24-hour mode) as a datetime and the weekday."""
    year = bcd(regs[7])
    year += 2000 if year < 70 else 1900
    t = datetime.datetime(year, bcd(regs[6]), bcd(regs[5]), bcd(regs[3]), bcd(regs[2]), bcd(regs[1]),
                          bcd(regs[0]) * 10000)
    return t, regs[4] & 7


def block(image, run):
    expect(len(image) == SRAM, "nvram.bin is %d bytes" % len(image), run)
    magic = image[0:4]
    expect(magic == b"OPDM", "block magic %r" % magic, run)
    count = int.from_bytes(image[4:8], "big")
    first, second = reading(image[8:16]), reading(image[16:24])
    for t, weekday in (first, second):
        expect(weekday == t.isoweekday(), "weekday %d for %s" % (weekday, t), run)
    gap = (second[0] - first[0]).total_seconds()
    expect(0.5 <= gap <= 2.0, "readings %s and %s are %.2f s apart" % (first[0], second[0], gap), run)
    return count, first[0], second[0]


def battery(folder):
    return os.path.join(folder, "nvram.bin")


def fresh_then_loaded(folder):
    r = player(folder)
    expect(r.code == 0, "first run failed", r)
    expect("[config] %s/player.cfg (capture_mouse=off, rtc_sync=off)" % folder in r.out, "config line", r)
    expect("[nvram] %s (new battery)" % battery(folder) in r.out, "new battery line", r)
    expect(read(os.path.join(folder, "player.cfg")) == read(LAYOUT), "player.cfg is not the default layout", r)
    count, first, _ = block(read(battery(folder)), r)
    expect(count == 1, "count %d on a new battery" % count, r)
    expect(first.replace(microsecond=0) == datetime.datetime(1989, 1, 1), "first reading %s" % first, r)
    r = player(folder)
    expect(r.code == 0 and "[nvram] %s (loaded)" % battery(folder) in r.out, "second run", r)
    count, _, _ = block(read(battery(folder)), r)
    expect(count == 2, "count %d after a second run" % count, r)
    expect(not temporaries(folder), "temporaries left", r)


def strace_sequence(folder):
    log = os.path.join(folder, "strace.txt")
    r = player(folder, env=TRACED, wrap=["strace", "-f", "-qq", "-o", log, "-e",
                             "trace=openat,open,fsync,fdatasync,rename,renameat,renameat2,close"])
    expect(r.code == 0, "run under strace", r)
    target = battery(folder)
    lines = open(log).read().splitlines()
    # openat(AT_FDCWD, ".../nvram.bin.tmp-PID-0x...-0", O_WRONLY|O_CREAT|O_EXCL|O_CLOEXEC, 0666) = 3
    opened = [(i, l) for i, l in enumerate(lines) if target + ".tmp-" in l and "open" in l]
    expect(len(opened) == 1, "one temporary opened: %s" % opened, r)
    i, l = opened[0]
    for flag in ("O_WRONLY", "O_CREAT", "O_EXCL", "O_CLOEXEC"):
        expect(flag in l, "temporary opened without %s: %s" % (flag, l), r)
    m = re.search(r"= (\d+)$", l)
    expect(m, "open result: " + l, r)
    fd = m.group(1)
    rest = lines[i + 1:]

    def find(pred, what, start=0):
        for k in range(start, len(rest)):
            if pred(rest[k]):
                return k
        fail("no %s after the open:\n%s" % (what, "\n".join(rest)))

    k_sync = find(lambda s: re.search(r"\bfsync\(%s\) += 0" % fd, s), "fsync of the temporary")
    k_rename = find(lambda s: "rename" in s and '"%s"' % target in s and s.endswith("= 0"), "rename", k_sync)
    k_dir = find(lambda s: "O_DIRECTORY" in s and '"%s"' % folder in s, "open of the folder", k_rename)
    dfd = re.search(r"= (\d+)$", rest[k_dir]).group(1)
    find(lambda s: re.search(r"\bfsync\(%s\) += 0" % dfd, s), "fsync of the folder", k_dir)


def save_fails(folder, how):
    r = player(folder)
    expect(r.code == 0, "first run", r)
    old = read(battery(folder))
    if how == "fsize":
        r = player(folder, shell_prefix="ulimit -f 16")
    else:
        r = player(folder, env=TRACED, wrap=["strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + how,
                                 "-e", "inject=%s:error=EIO" % how])
    expect(r.code == 1, "exit %d, expected 1" % r.code, r)
    expect("[nvram] cannot save battery image %s" % battery(folder) in r.out, "save message", r)
    expect(read(battery(folder)) == old, "the old image changed", r)
    expect(not temporaries(folder), "temporaries left: %s" % temporaries(folder), r)


def asan_env(option):
    asan = os.environ.get("ASAN_OPTIONS", "")
    return {"ASAN_OPTIONS": (asan + ":" if asan else "") + option}


# A sanitizer build's leak check cannot run under ptrace.
TRACED = asan_env("detect_leaks=0")


def faked_env(tz):
    # libfaketime comes in by LD_PRELOAD, ahead of a sanitizer build's runtime.
    return {"TZ": tz, **asan_env("verify_asan_link_order=0")}


def seeded(folder, stamp, tz, next_day):
    with open(os.path.join(folder, "player.cfg"), "w") as f:
        f.write("[rtc]\nsync_host_on_startup = true\n")
    env = faked_env(tz)
    wrap = ["faketime", "--exclude-monotonic", "-f", "@" + stamp]
    r = player(folder, env=env, wrap=wrap)
    expect(r.code == 0, "seeded run", r)
    m = re.search(r"\[rtc\] startup seed (\d{4})-(\d\d)-(\d\d) (\d\d):(\d\d):(\d\d)\.(\d\d) \(host local; one shot\)", r.out)
    expect(m, "seed line", r)
    seed = datetime.datetime(*map(int, m.groups()[:6]), int(m.group(7)) * 10000)
    # The host's local time by another reader of the same fake clock.
    d = subprocess.run([*wrap, "date", "+%Y-%m-%d %H:%M"], env={**os.environ, **env}, stdout=subprocess.PIPE,
                       check=True).stdout.decode().strip()
    expect(seed.strftime("%Y-%m-%d %H:%M") == d, "seed %s, date says %s" % (seed, d), r)
    count, first, second = block(read(battery(folder)), r)
    expect(count == 1, "count %d" % count, r)
    expect(first >= seed and (first - seed).total_seconds() < 0.2, "first reading %s, seed %s" % (first, seed), r)
    if next_day:
        expect(second.date() == first.date() + datetime.timedelta(days=1), "second reading %s" % second, r)


def out_of_range(folder):
    with open(os.path.join(folder, "player.cfg"), "w") as f:
        f.write("[rtc]\nsync_host_on_startup = true\n")
    r = player(folder, env=faked_env("UTC"), wrap=["faketime", "--exclude-monotonic", "-f", "@2070-01-01 00:00:00"])
    expect(r.code == 1, "exit %d" % r.code, r)
    expect("[rtc] host-local time is outside the DS1216 range: 2070-01-01 00:00:0" in r.out, "range message", r)
    expect(not os.path.exists(battery(folder)), "battery written", r)


def bad_battery(folder, kind):
    path = battery(folder)
    if kind == "folder":
        os.mkdir(path)
    else:
        with open(path, "wb") as f:
            f.write(b"\x5a" * (SRAM - 1 if kind == "short" else SRAM + 1))
    before = os.path.isdir(path) or read(path)
    r = player(folder)
    expect(r.code == 1, "exit %d" % r.code, r)
    expect("[nvram] %s must be an exact 32768-byte battery image" % path in r.out, "battery message", r)
    expect((os.path.isdir(path) or read(path)) == before, "battery image changed", r)


def bad_config(folder, kind):
    cfg = os.path.join(folder, "player.cfg")
    if kind == "folder":
        os.mkdir(cfg)
        r = player(folder)
        expect(r.code == 1 and "[config] cannot read %s: Is a directory" % cfg in r.out, "cannot-read message", r)
    else:
        text = b"# mine\n[display]\nwindow_width = 1024\n\n[audio]\nvolume = 101\n"
        with open(cfg, "wb") as f:
            f.write(text)
        r = player(folder)
        expect(r.code == 1, "exit %d" % r.code, r)
        expect("[config] malformed %s at line 6" % cfg in r.out, "malformed message", r)
        expect(read(cfg) == text, "player.cfg changed", r)
    expect(not os.path.exists(battery(folder)), "nvram.bin written", r)


def asset_paths(folder):
    # Comment characters belong to [assets] paths.
    images = os.path.join(folder, "cd;i #1")
    os.mkdir(images)
    rom = os.path.join(images, "bios;v2#a.rom")
    cue = os.path.join(images, "disc #1;a.cue")
    shutil.copy(ROM, rom)
    shutil.copy(CUE, cue)
    os.symlink(os.path.join(os.path.dirname(CUE), "demo.bin"), os.path.join(images, "demo.bin"))
    with open(os.path.join(folder, "player.cfg"), "w") as f:
        f.write("[assets]\nbios = %s\ndisc = %s\n" % (rom, cue))
    e = dict(os.environ, HOME=os.path.join(folder, "home"), XDG_DATA_HOME=os.path.join(folder, "data"),
             CDI_PLAYER_CONFIG_PATH=os.path.join(folder, "player.cfg"))
    p = subprocess.run([PLAYER, "--no-launcher", "--headless", "--exit-on-stop"], env=e, stdout=subprocess.PIPE,
                       stderr=subprocess.STDOUT, timeout=120)
    r = Run(p.returncode, p.stdout.decode())
    expect(r.code == 0, "run with [assets] paths", r)
    expect("ROM: %s (512 KB)" % rom in r.out, "BIOS path", r)
    expect("inserted %s" % cue in r.out, "disc path", r)


CASES = {
    "fresh_then_loaded": fresh_then_loaded,
    "strace_sequence": strace_sequence,
    "save_fails_fsync": lambda d: save_fails(d, "fsync"),
    "save_fails_rename": lambda d: save_fails(d, "rename"),
    "save_fails_fsize": lambda d: save_fails(d, "fsize"),
    "seed_new_year": lambda d: seeded(d, "2023-12-31 23:59:59.50", "UTC", True),
    "seed_leap_day": lambda d: seeded(d, "2024-02-29 23:59:59.50", "UTC", True),
    "seed_kolkata": lambda d: seeded(d, "2024-02-29 12:00:00.50", "Asia/Kolkata", False),
    "seed_out_of_range": out_of_range,
    "battery_short": lambda d: bad_battery(d, "short"),
    "battery_long": lambda d: bad_battery(d, "long"),
    "battery_folder": lambda d: bad_battery(d, "folder"),
    "config_malformed": lambda d: bad_config(d, "malformed"),
    "config_folder": lambda d: bad_config(d, "folder"),
    "asset_paths": asset_paths,
}

if __name__ == "__main__":
    with tempfile.TemporaryDirectory() as scratch:
        folder = os.path.join(scratch, "prefs")
        os.mkdir(folder)
        CASES[CASE](folder)
    print("ok", CASE)
