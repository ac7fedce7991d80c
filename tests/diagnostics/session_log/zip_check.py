#!/usr/bin/env python3
"""Checks a stored ZIP archive with Python's zipfile and prints one line per
member: name, size, flag bits and the bytes in hex ("-" above 64 KiB)."""
import struct
import sys
import zipfile

path = sys.argv[1]
data = open(path, "rb").read()
with zipfile.ZipFile(path) as z:
    bad = z.testzip()
    assert bad is None, f"bad CRC in {bad}"
    members = z.infolist()
    end = data.rfind(b"PK\x05\x06")
    count, cd_size, cd_offset = struct.unpack("<HII", data[end + 10:end + 20])
    assert count == len(members)
    local = 0
    for m in members:
        assert m.compress_type == zipfile.ZIP_STORED, m.filename
        assert m.header_offset == local, (m.filename, m.header_offset, local)
        raw_name = m.orig_filename.encode("utf-8" if m.flag_bits & 0x800 else "cp437")
        local += 30 + len(raw_name) + m.file_size
    assert cd_offset == local, (cd_offset, local)
    assert end == cd_offset + cd_size
    for m in members:
        body = z.read(m)
        print(f"{m.filename}\t{m.file_size}\t{m.flag_bits}\t{body.hex() if len(body) <= 65536 else '-'}")
