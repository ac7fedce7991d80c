#!/usr/bin/env python3
"""Checks that every field name the pages know (FIELDS: "model NAME" or
"settings NAME" lines) is a member of LauncherModel or LauncherSettings, or a
left side of that record's name map. The map's right sides are checked by the
records tests. Usage: view_fields_check.py HEADER FIELDS"""
import re
import sys

header = open(sys.argv[1]).read()
RECORDS = {'model': 'LauncherModel', 'settings': 'LauncherSettings'}


def known(record):
    found = re.search(r'/\*((?:(?!\*/).)*?)\*/\s*struct %s \{(.*?)\n\};' % record, header, re.S)
    if not found:
        sys.exit('no struct %s with a comment above it' % record)
    names = set(re.findall(r'^\s*\*\s+(\w+) -> ', found.group(1), re.M))
    body = re.sub(r'/\*.*?\*/|//[^\n]*', '', found.group(2), flags=re.S)
    for decl in body.split(';'):
        pointer = re.search(r'\(\s*\*\s*(\w+)\s*\)', decl)
        if pointer:
            names.add(pointer.group(1))
            continue
        for part in re.sub(r'\[[^\]]*\]', '', decl).split(','):
            last = re.search(r'(\w+)\s*$', part.strip())
            if last:
                names.add(last.group(1))
    return names


members = {word: known(record) for word, record in RECORDS.items()}
missing = []
count = 0
for line in open(sys.argv[2]):
    line = line.strip()
    if not line or line.startswith('#'):
        continue
    word, name = line.split()
    count += 1
    if name not in members[word]:
        missing.append('%s.%s' % (RECORDS[word], name))
for m in missing:
    print('not a member and not mapped:', m)
print('%d of %d field names known' % (count - len(missing), count))
sys.exit(1 if missing else 0)
