#!/usr/bin/env python3
"""Activation identity oracle: SHA-256 over the plan bytes, then length-prefixed
items (game id, image digest, each patch's region, decimal offset, expected and
replacement bytes, then each claim). Reads one JSON object on standard input:
{"plan": hex, "game": text, "sha": text, "patches": [[region, offset, hex, hex]],
 "claims": [text]} and prints the digest in hex."""
import hashlib
import json
import struct
import sys


def item(data: bytes) -> bytes:
    return struct.pack("<Q", len(data)) + data


request = json.load(sys.stdin)
stream = bytes.fromhex(request["plan"])
stream += item(request["game"].encode()) + item(request["sha"].encode())
for region, offset, expected, replacement in request.get("patches", []):
    stream += item(region.encode()) + item(str(offset).encode())
    stream += item(bytes.fromhex(expected)) + item(bytes.fromhex(replacement))
for claim in request.get("claims", []):
    stream += item(claim.encode())
print(hashlib.sha256(stream).hexdigest())
