#!/usr/bin/env python3
"""Writes the seeds of fuzz_mod_state: the "state.toml" rmod commits for a
package "alpha" 1.0 (choices at their defaults, then every kind changed),
each also followed by a NUL and the package's manifest.
Usage: make_fuzz_seeds.py RMOD"""
import hashlib
import os
import subprocess
import sys
import tempfile
import zipfile

RMOD = sys.argv[1]
GAME = "cdi.orvane-pellin"
IMAGE = b"image"
SHA = hashlib.sha256(IMAGE).hexdigest()
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fuzz_seeds")
MANIFEST = (f'format_version = 1\nid = "alpha"\nversion = "1.0"\nname = "Alpha"\n'
            f'[[target]]\ngame_id = "{GAME}"\nrom_sha256 = "{SHA}"\n'
            '[[feature]]\nid = "hud"\nname = "Hud"\ndefault_enabled = true\n'
            '[[option]]\nfeature = "hud"\nid = "speed"\nlabel = "Speed"\ntype = "integer"\nmax = 9\ndefault = 3\n'
            '[[option]]\nfeature = "hud"\nid = "mode"\nlabel = "Mode"\ntype = "choice"\ndefault = "a"\n'
            '[[option.choice]]\nvalue = "a"\nlabel = "A"\n[[option.choice]]\nvalue = "b \\"q\\""\nlabel = "B"\n'
            '[[resource]]\nfeature = "hud"\nid = "track"\nlabel = "Track"\nrequired = false\n')


def main():
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as d:
        pkg = os.path.join(d, "alpha.rmod")
        with zipfile.ZipFile(pkg, "w") as z:
            z.writestr("manifest.toml", MANIFEST)
            z.writestr("data/a.txt", "alpha")
        image = os.path.join(d, "image.bin")
        open(image, "wb").write(IMAGE)
        track = os.path.join(d, "track.xa")
        open(track, "wb").write(b"track")
        root = os.path.join(d, "mods")
        runs = {"defaults": ["install", pkg, "commit", image],
                "changed": ["option", "alpha", "hud", "mode", 'b "q"', "option", "alpha", "hud", "speed", "7",
                            "resource", "alpha", "hud", "track", track, "enable", "alpha", "hud", "0",
                            "commit", image]}
        for name, steps in runs.items():
            subprocess.run([RMOD, "steps", root, GAME, SHA, *steps], check=True, capture_output=True)
            state = open(os.path.join(root, "state.toml"), "rb").read()
            open(os.path.join(OUT, name + ".toml"), "wb").write(state)
            open(os.path.join(OUT, name + "_manifest.seed"), "wb").write(state + b"\0" + MANIFEST.encode())


if __name__ == "__main__":
    main()
