#!/usr/bin/env python3
"""Writes the member list of LauncherSettings, read from the records header,
as one macro line per member: SETTINGS_<KIND>(name). The demo host prints
the record through it, so a member added to the header is printed without
a second list to keep."""
import re
import sys

KINDS = {("int32_t", 0): "INT", ("int32_t", 1): "INT1", ("int32_t", 2): "INT2", ("float", 0): "FLOAT",
         ("float", 1): "FLOAT1", ("char", 1): "TEXT", ("char", 2): "TEXT1", ("uint8_t", 1): "BYTES"}


def main(header, out_path):
    text = open(header, encoding="utf-8").read()
    start = text.index("struct LauncherSettings {")
    body = text[text.index("{", start) + 1:text.index("\n};", start)]
    body = re.sub(r"/\*.*?\*/", "", body, flags=re.S)
    lines = []
    for decl in body.split(";"):
        decl = " ".join(decl.split())
        if not decl:
            continue
        m = re.fullmatch(r"(int32_t|float|char|uint8_t) (\w+)((?: ?\[[^\]]+\])*)", decl)
        if not m:
            sys.exit("settings_members: cannot read member: " + decl)
        kind = KINDS.get((m.group(1), m.group(3).count("[")))
        if not kind:
            sys.exit("settings_members: no printer for member: " + decl)
        lines.append("SETTINGS_%s(%s)\n" % (kind, m.group(2)))
    with open(out_path, "w", encoding="utf-8") as f:
        f.write("// Generated from launcher/model/launcher_model.h by tests/ui/settings_members.py.\n")
        f.writelines(lines)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
