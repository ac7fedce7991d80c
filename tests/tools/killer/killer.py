#!/usr/bin/env python3
"""Kill rounds of every store of a user file: crash_store runs the store in a
loop in a child process, which gets SIGKILL after a delay from a seeded
sequence; the file on disk must then be the old or the new content, byte for
byte, and after the next start no temporary may be left beside it.
Usage: killer.py CRASH_STORE [--rounds N] [--seed S] [--player PLAYER ROM DISC] [KIND...]"""
import argparse
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import zipfile

GAME = "cdi.orvane-pellin"
SHA = "6105d6cc76af400325e94d588ce511be5bfdbb73b437dc51eca43917d7a43e3d"  # of b"image"
KEY_FILES = {"keybinds": "keybinds.ini", "n64-binds": "input.cfg", "nes-binds": "nes.ini",
             "genesis-binds": "settings.ini", "gb-binds": "runtime_prefs.ini", "pad-binds": "input.ini",
             "psx-binds": "psx.ini", "kb-profile": "profiles/Fast.ini"}
KINDS = ["nvram", "player-config", "config-ini", "save-import", "memcard", "mod-commit", "mod-install",
         *KEY_FILES]
TARGETS = {"nvram": "nvram.bin", "player-config": "player.cfg", "config-ini": "config.ini",
           "save-import": "game.srm", "mod-commit": "mods/state.toml", **KEY_FILES}
ARCHIVES = 24


def temporaries(folder):
    """Names a store leaves while it works: the atomic store's, the import's
    legacy name, the commit's and the install's."""
    out = []
    for d, dirs, files in os.walk(folder):
        for n in dirs + files:
            if ".tmp-" in n or n.endswith(".import.tmp") or n == "state.toml.tmp" or n.startswith(".staging-"):
                out.append(os.path.relpath(os.path.join(d, n), folder))
    return sorted(out)


def manifest(version):
    return (f'format_version = 1\nid = "alpha"\nversion = "{version}"\nname = "Alpha"\n'
            f'[[target]]\ngame_id = "{GAME}"\nrom_sha256 = "{SHA}"\n'
            '[[feature]]\nid = "hud"\nname = "Hud"\ndefault_enabled = true\n'
            '[[option]]\nfeature = "hud"\nid = "speed"\nlabel = "Speed"\ntype = "integer"\nmax = 9\ndefault = 3\n')


def members(version):
    return {"manifest.toml": manifest(version), "data/big.bin": bytes([version % 251]) * (256 << 10),
            "data/deep/small.txt": f"version {version}\n"}


def make_archives(folder):
    os.makedirs(os.path.join(folder, "archives"))
    for v in range(ARCHIVES):
        with zipfile.ZipFile(os.path.join(folder, "archives", "%03d.rmod" % v), "w", zipfile.ZIP_DEFLATED) as z:
            for name, data in members(v).items():
                z.writestr(name, data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def whole_versions(folder):
    """Every installed version folder holds exactly its archive's files."""
    packages = os.path.join(folder, "mods", "packages", "alpha")
    if not os.path.isdir(packages):
        return True, 0
    found = 0
    for v in os.listdir(packages):
        want = members(int(v))
        got = {}
        root = os.path.join(packages, v)
        for d, _, files in os.walk(root):
            for n in files:
                p = os.path.join(d, n)
                got[os.path.relpath(p, root)] = read(p)
        want = {k: (w.encode() if isinstance(w, str) else w) for k, w in want.items()}
        if got != want:
            return False, found
        found += 1
    return True, found


def wait_ready(child):
    """The "ready" line; a store's own load may print lines before it."""
    line = b""
    for _ in range(16):
        line = child.stdout.readline()
        if line in (b"ready\n", b""):
            break
    return line


def store_period(store, kind, folder):
    """How long one store takes here (sanitizer builds are much slower)."""
    child = subprocess.Popen([store, kind, folder, "loop"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    if wait_ready(child) != b"ready\n":
        child.kill()
        child.communicate()
        return 0.0
    signal.sigtimedwait([], 0.5)
    child.send_signal(signal.SIGKILL)
    out, _ = child.communicate()
    # The kill can land anywhere in a store, as in a round: the next start
    # puts the folder right before the first round (a card left whole would
    # make its format refuse).
    subprocess.run([store, kind, folder, "start"], capture_output=True)
    return 0.5 / max(1, out.count(b"s"))


def round_once(store, kind, folder, delay):
    child = subprocess.Popen([store, kind, folder, "loop"], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    line = wait_ready(child)
    if line != b"ready\n":
        child.kill()
        _, err = child.communicate()
        return f"no ready line: {line!r} {err.decode(errors='replace')}"
    if delay:
        signal.sigtimedwait([], delay)
    child.send_signal(signal.SIGKILL)
    _, err = child.communicate()
    if child.returncode != -signal.SIGKILL:
        return f"the loop ended by itself ({child.returncode}): {err.decode(errors='replace')}"
    return None


def run_kind(store, kind, rounds, rng, player):
    failures = []
    mid_store = 0
    with tempfile.TemporaryDirectory() as folder:
        if kind.startswith("mod-"):
            make_archives(folder)
        r = subprocess.run([store, kind, folder, "seed"], capture_output=True)
        if r.returncode != 0:
            return [f"{kind}: seed failed: {r.stderr.decode(errors='replace')}"], 0
        old = read(os.path.join(folder, "old")) if os.path.exists(os.path.join(folder, "old")) else None
        new = read(os.path.join(folder, "new")) if os.path.exists(os.path.join(folder, "new")) else None
        # Delays up to three stores long, so kills land all through one.
        longest = max(0.012, 3 * store_period(store, kind, folder))
        for n in range(rounds):
            if kind == "mod-install":
                shutil.rmtree(os.path.join(folder, "mods", "packages"), ignore_errors=True)
            delay = rng.uniform(0.0, longest)
            problem = round_once(store, kind, folder, delay)
            if problem:
                failures.append(f"{kind} round {n}: {problem}")
                break
            if temporaries(folder):
                mid_store += 1
            if kind in TARGETS:
                got = read(os.path.join(folder, TARGETS[kind]))
                if got not in (old, new):
                    failures.append(f"{kind} round {n} ({delay * 1000:.2f} ms): the file is neither old nor new "
                                    f"({len(got)} bytes)")
            elif kind == "memcard":
                card = os.path.join(folder, "card.mcr")
                if os.path.exists(card) and read(card) != new:
                    failures.append(f"{kind} round {n}: the card is there but not whole")
            else:
                ok, _ = whole_versions(folder)
                if not ok:
                    failures.append(f"{kind} round {n}: an installed version is not whole")
            r = subprocess.run([store, kind, folder, "start"], capture_output=True)
            if r.returncode != 0:
                failures.append(f"{kind} round {n}: the next start failed: {r.stderr.decode(errors='replace')}")
            left = temporaries(folder)
            if left:
                failures.append(f"{kind} round {n}: temporaries after the next start: {left}")
            if failures:
                break
        if player and kind in ("nvram", "player-config") and not failures:
            failures += player_start_sweeps(kind, folder, player)
    return failures, mid_store


def player_start_sweeps(kind, folder, player):
    """The player's own start removes what a killed save left beside
    "player.cfg" and "nvram.bin"."""
    exe, rom, disc = player
    dead = subprocess.Popen(["true"])
    dead.wait()
    stale = os.path.join(folder, "%s.tmp-%d-0x1234-0" % (TARGETS[kind], dead.pid))
    with open(stale, "wb") as f:
        f.write(b"half")
    env = dict(os.environ, CDI_PLAYER_CONFIG_PATH=os.path.join(folder, "player.cfg"), CDI_PACE_SPEED="32")
    r = subprocess.run([exe, rom, "--disc", disc, "--headless", "--exit-on-stop"], env=env, capture_output=True,
                       timeout=120)
    problems = []
    if r.returncode != 0:
        problems.append(f"{kind}: the player did not run: {r.stderr.decode(errors='replace')[-400:]}")
    if os.path.exists(stale):
        problems.append(f"{kind}: the player's start left {os.path.basename(stale)}")
    return problems


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("store")
    ap.add_argument("--rounds", type=int, default=200)
    ap.add_argument("--seed", type=int, default=87)
    ap.add_argument("--player", nargs=3)
    ap.add_argument("kinds", nargs="*")
    a = ap.parse_args()
    failures = []
    for kind in a.kinds or KINDS:
        rng = random.Random(f"{a.seed}-{kind}")
        f, mid = run_kind(a.store, kind, a.rounds, rng, a.player)
        print(f"{kind}: {a.rounds} rounds, {mid} killed during a store, {len(f)} failures")
        if not f and mid == 0:
            f = [f"{kind}: no kill landed during a store"]
        failures += f
    for f in failures:
        print("FAIL", f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
