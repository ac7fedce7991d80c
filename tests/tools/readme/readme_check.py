#!/usr/bin/env python3
"""The README against the code: every command-line option and environment
variable the player's sources read is named in the README, and the commands
the README shows run as it says.

usage: readme_check.py SOURCE_DIR BUILD_DIR SCRATCH"""
import os
import re
import subprocess
import sys

src, build, scratch = (os.path.abspath(a) for a in sys.argv[1:4])
readme = open(os.path.join(src, "README.md"), encoding="utf-8").read()
failures = []

# Names the code reads: variables through getenv or one of the small env
# helpers, options compared with strcmp in the parsers of the command line.
env_call = re.compile(r'\b(?:std::)?(?:SDL_)?(?:secure_)?getenv\("([A-Za-z0-9_]+)"\)'
                      r'|\benv_[a-z_]+\("([A-Z0-9_]+)"\)')
names = set()
for folder in ("player", "diagnostics", "mods", "platform", "launcher"):
    for root, _, files in os.walk(os.path.join(src, folder)):
        for f in files:
            if not f.endswith((".cpp", ".h")):
                continue
            text = open(os.path.join(root, f), encoding="utf-8", errors="replace").read()
            for m in env_call.finditer(text):
                names.add(m.group(1) or m.group(2))
for parser in ("player/core/startup.cpp", "player/shell/capture.cpp"):
    text = open(os.path.join(src, parser), encoding="utf-8").read()
    names.update(re.findall(r'"(--[a-z][a-z-]*|-h)"', text))
if len(names) < 20:
    failures.append(f"only {len(names)} names found in the sources: the scan is broken")
for name in sorted(names):
    if f"`{name}`" not in readme and f"`{name} " not in readme:
        failures.append(f"README does not name {name}")

# The capture example, as the README writes it, run from a scratch folder
# with build/ standing for the build tree.
block = re.search(r"\n    (build/orvane-pellin build/cdi_player\.rom --disc build/demo/demo\.cue \\\n.*?)\n\n",
                  readme, re.S)
if not block:
    failures.append("README has no capture example")
else:
    command = block.group(1).replace("\\\n", " ").split()
    command = [a.replace("build/", build + "/", 1) if a.startswith("build/") else a for a in command]
    env = dict(os.environ, HOME=os.path.join(scratch, "home"))
    env.pop("CDI_PLAYER_CONFIG_PATH", None)
    os.makedirs(env["HOME"], exist_ok=True)
    runs = {}
    for name, extra in (("plain", []), ("script", ["--input-script", "0:12"])):
        cwd = os.path.join(scratch, name)
        os.makedirs(cwd, exist_ok=True)
        r = subprocess.run(command + extra, cwd=cwd, env=env, capture_output=True, timeout=300)
        if r.returncode != 0:
            failures.append(f"capture example ({name}) exited {r.returncode}: {r.stderr[-400:]!r}")
            continue
        shots = sorted(os.listdir(os.path.join(cwd, "shots")))
        if shots[0] != "frame_000100.ppm" or shots[-1] != "frame_000300.ppm" or len(shots) != 201:
            failures.append(f"capture example ({name}) wrote {len(shots)} fields {shots[:1]}..{shots[-1:]}")
        wav = open(os.path.join(cwd, "demo.wav"), "rb").read()
        if wav[:4] != b"RIFF" or len(wav) < 44 + 201 * 630 * 4:
            failures.append(f"capture example ({name}) wrote a WAV of {len(wav)} bytes")
        runs[name] = open(os.path.join(cwd, "shots", "frame_000300.ppm"), "rb").read()
    if len(runs) == 2 and runs["plain"] == runs["script"]:
        failures.append("--input-script 0:12 did not move the cursor by field 300")

# The lmtool example prints the three digests.
r = subprocess.run([build + "/tools/lmtool/lmtool", "hash", build + "/cdi_player.rom"],
                   capture_output=True, text=True)
fields = r.stdout.split()
if r.returncode != 0 or [len(f) for f in fields] != [8, 64, 40]:
    failures.append(f"lmtool hash example printed {r.stdout!r}")

for f in failures:
    print(f)
sys.exit(1 if failures else 0)
