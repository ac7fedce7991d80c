#!/usr/bin/env python3
"""Turns the name map of the launcher records header into a C++ source that
names every right side as a member of its record, so a map line that points
at no member fails to compile. Usage: name_map_check.py HEADER OUT.cpp"""
import re
import sys

header, out = sys.argv[1], sys.argv[2]
text = open(header).read()
checks = []
# Each map block is the comment right above a struct; its lines are
# "other -> member".
for block, record in re.findall(r'/\*((?:(?!\*/).)*?)\*/\s*(?:typedef )?struct (\w+)', text, re.S):
    for member in re.findall(r'^\s*\*?\s*\w+ -> ([\w.\[\]]+)', block, re.M):
        if member.startswith('Recomp') or member.startswith('Launcher'):
            continue  # a record name mapped to another record
        member = re.sub(r'\[\w+\]', '[0]', member)
        checks.append((record, member))
with open(out, 'w') as f:
    f.write('#include "launcher/model/launcher_model.h"\n\n')
    f.write('// Generated from the name map; one line per map entry.\n')
    f.write('int launcher_name_map_entries() {\n    int n = 0;\n')
    for record, member in checks:
        f.write('    n += sizeof(((%s*)0)->%s) > 0;\n' % (record, member))
    f.write('    return n;\n}\n')
print(len(checks))
