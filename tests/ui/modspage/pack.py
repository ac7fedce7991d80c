#!/usr/bin/env python3
"""Test packages and state reads for the Mods page's catalog cases.
  pack.py pack OUT ID VERSION SHA [--bad]   a ".rmod" with one feature "hud"
      (group "Video", an integer option "size" 1..9) built with zipfile;
      --bad writes bytes that are no archive
  pack.py state FILE                        "state.toml" as JSON via tomllib
"""
import json
import sys
import tomllib
import zipfile

GAME = "cdi.orvane-pellin"


def manifest(pid, version, sha):
    return (f'format_version = 1\nid = "{pid}"\nversion = "{version}"\nname = "HUD Pack"\n'
            f'author = "Ann"\ndescription = "A hud overlay."\n'
            f'[[target]]\ngame_id = "{GAME}"\nrom_sha256 = "{sha}"\n'
            '[[feature]]\nid = "hud"\nname = "HUD"\ngroup = "Video"\ndescription = "Draws the hud."\n'
            '[[option]]\nfeature = "hud"\nid = "size"\nlabel = "Size"\ntype = "integer"\n'
            'default = 3\nmin = 1\nmax = 9\n')


def main():
    if sys.argv[1] == "pack":
        out, pid, version, sha = sys.argv[2:6]
        if "--bad" in sys.argv:
            open(out, "wb").write(b"not an archive")
            return
        with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
            z.writestr("manifest.toml", manifest(pid, version, sha))
    elif sys.argv[1] == "state":
        with open(sys.argv[2], "rb") as f:
            print(json.dumps(tomllib.load(f)))


main()
