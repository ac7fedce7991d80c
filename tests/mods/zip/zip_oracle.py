#!/usr/bin/env python3
"""`rmod zip` and `rmod inflate` against python's zipfile and zlib and
Info-ZIP: archives built here extract to exactly what zipfile reads, the
listing matches ZipFile.infolist(), and the refusal and edge-case tables give
their texts."""
import io
import os
import random
import resource
import signal
import struct
import subprocess
import sys
import tempfile
import zipfile
import zlib

RMOD = sys.argv[1]
failures = []


def check(name, cond, detail=""):
    if not cond:
        failures.append(f"{name}: {detail}")


def rmod(*args, stdin=None, **kw):
    return subprocess.run([RMOD, *args], input=stdin, capture_output=True, **kw)


def listing(path):
    import json
    r = rmod("zip", "list", path)
    return r, (json.loads(r.stdout) if r.returncode == 0 else None)


def infolist_rows(path):
    with zipfile.ZipFile(path) as z:
        return [{"name": i.filename, "method": i.compress_type, "crc32": i.CRC, "compressed_size": i.compress_size,
                 "uncompressed_size": i.file_size, "local_header_offset": i.header_offset,
                 "directory": i.is_dir()} for i in z.infolist()]


def tree(root):
    out = {}
    for d, dirs, files in os.walk(root):
        for f in files:
            p = os.path.join(d, f)
            out[os.path.relpath(p, root)] = open(p, "rb").read()
        for sub in dirs:
            out[os.path.relpath(os.path.join(d, sub), root) + "/"] = None
    return out


def zip_members(path):
    out = {}
    with zipfile.ZipFile(path) as z:
        for i in z.infolist():
            name = i.filename
            if i.is_dir():
                out[name] = None
            else:
                out[name] = z.read(i)
                # parents appear as folders on disk
            parts = name.rstrip("/").split("/")
            for k in range(1, len(parts)):
                out.setdefault("/".join(parts[:k]) + "/", None)
    return out


def expect_equal(name, path, work):
    r, rows = listing(path)
    if r.returncode != 0:
        check(name, False, "list refused: " + r.stderr.decode())
        return
    check(name + " listing", rows == infolist_rows(path), f"{rows} != {infolist_rows(path)}")
    dest = os.path.join(work, name + ".out")
    r = rmod("zip", "extract", path, dest)
    check(name + " extract", r.returncode == 0, r.stderr.decode())
    check(name + " contents", tree(dest) == zip_members(path), "trees differ")


def expect_refused(name, path, text, exact=True):
    r = rmod("zip", "extract", path, path + ".out")
    err = r.stderr.decode()
    ok = r.returncode == 1 and (err == text + "\n" if exact else err.startswith(text))
    check(name, ok, f"exit {r.returncode}, {err!r}, wanted {text!r}")
    return r


def sample_files(d):
    os.makedirs(os.path.join(d, "src", "sub", "empty"), exist_ok=True)
    rng = random.Random(5)
    files = {
        "src/a.txt": b"hello\n",
        "src/empty.bin": b"",
        "src/sub/words.txt": b" ".join(rng.choice([b"alpha", b"beta", b"gamma", b"delta"]) for _ in range(20000)),
        "src/sub/random.bin": bytes(rng.getrandbits(8) for _ in range(30000)),
    }
    for n, data in files.items():
        with open(os.path.join(d, n), "wb") as f:
            f.write(data)


def end_record(count, size, offset, comment=b""):
    return struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, count, count, size, offset, len(comment)) + comment


def central(name, method=0, crc=0, csize=0, usize=0, offset=0, flags=0, attrs=0):
    return struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, flags, method, 0, 0, crc, csize, usize,
                       len(name), 0, 0, 0, 0, attrs, offset) + name


def local(name, method=0, crc=0, csize=0, usize=0):
    return struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0, method, 0, 0, crc, csize, usize, len(name), 0) + name


def raw_archive(members):
    """members: (name bytes, data, method, stored crc or None, attrs); returns the archive bytes."""
    body, directory = b"", b""
    for name, data, method, crc, attrs in members:
        payload = data if method == 0 else zlib.compress(data)[2:-4]
        c = zlib.crc32(data) if crc is None else crc
        directory += central(name, method, c, len(payload), len(data), len(body), attrs=attrs)
        body += local(name, method, c, len(payload), len(data)) + payload
    return body + directory + end_record(len(members), len(directory), len(body))


class Bits:
    """An LSB-first bit writer for hand-made DEFLATE streams."""

    def __init__(self):
        self.value, self.count = 0, 0

    def put(self, v, n):
        self.value |= v << self.count
        self.count += n

    def code(self, c, n):  # Huffman codes go most significant bit first
        self.put(int(format(c, f"0{n}b")[::-1], 2), n)

    def fixed_literal(self, sym):
        if sym < 144:
            self.code(0x30 + sym, 8)
        elif sym < 256:
            self.code(0x190 + sym - 144, 9)
        elif sym < 280:
            self.code(sym - 256, 7)
        else:
            self.code(0xC0 + sym - 280, 8)

    def bytes(self):
        return self.value.to_bytes((self.count + 7) // 8, "little")


def inflate(name, stream, size, want):
    r = rmod("inflate", str(size), stdin=stream)
    if want is None:
        check(name, r.returncode == 1 and r.stderr == b"invalid DEFLATE stream\n", f"exit {r.returncode} {r.stderr}")
    else:
        check(name, r.returncode == 0 and r.stdout == want, f"exit {r.returncode} {r.stderr} len {len(r.stdout)}")


with tempfile.TemporaryDirectory() as work:
    os.chdir(work)
    sample_files(work)

    # Info-ZIP archives.
    for flags in (["-0"], ["-9"]):
        p = f"info{flags[0]}.zip"
        subprocess.run(["zip", "-q", "-r", *flags, p, "src"], check=True)
        expect_equal(p, p, work)

    # Python stored and deflated, 40 members.
    p = "python40.zip"
    with zipfile.ZipFile(p, "w") as z:
        for i in range(40):
            data = (b"member %d " % i) * (i * 5)
            z.writestr(f"dir{i % 4}/m{i}.txt", data, zipfile.ZIP_DEFLATED if i % 2 else zipfile.ZIP_STORED)
    expect_equal(p, p, work)

    # Streamed: written to an unseekable stream, so sizes follow in data descriptors (flag bit 3).
    class Unseekable(io.RawIOBase):
        def __init__(self):
            self.data = bytearray()

        def writable(self):
            return True

        def write(self, b):
            self.data += b
            return len(b)

    s = Unseekable()
    with zipfile.ZipFile(s, "w", zipfile.ZIP_DEFLATED) as z:
        for i in range(3):
            with z.open(f"streamed{i}.txt", "w") as m:
                m.write(b"streamed data " * (100 * (i + 1)))
    p = "streamed.zip"
    open(p, "wb").write(bytes(s.data))
    with zipfile.ZipFile(p) as z:
        check("streamed has descriptors", all(i.flag_bits & 8 for i in z.infolist()))
    expect_equal(p, p, work)

    # force_zip64 on small members: 0xFFFFFFFF only in the local header, skipped by its lengths.
    p = "zip64.zip"
    with zipfile.ZipFile(p, "w", zipfile.ZIP_DEFLATED) as z:
        for i in range(2):
            with z.open(f"big{i}.txt", "w", force_zip64=True) as m:
                m.write(b"z64 " * 500)
    expect_equal(p, p, work)

    # A symbolic link stored by Info-ZIP.
    os.symlink("a.txt", "src/link")
    subprocess.run(["zip", "-q", "-y", "link.zip", "src/link"], check=True)
    expect_refused("symlink", "link.zip", "unsafe ZIP path: src/link")
    os.unlink("src/link")

    good = raw_archive([(b"a.txt", b"data" * 10, 8, None, 0), (b"b.txt", b"x", 0, None, 0)])
    cd = good.rindex(b"PK\x01\x02", 0, len(good) - 22)  # second central record
    first_cd = good.index(b"PK\x01\x02")

    enc = bytearray(good)
    enc[first_cd + 8] |= 1
    open("enc.zip", "wb").write(enc)
    expect_refused("encrypted", "enc.zip", "encrypted ZIP entries are not supported")
    m12 = bytearray(good)
    m12[cd + 10] = 12
    open("m12.zip", "wb").write(m12)
    expect_refused("method 12", "m12.zip", "ZIP compression method is not supported")

    # One flipped payload byte: CRC mismatch, that file absent.
    stored = raw_archive([(b"ok.txt", b"fine", 0, None, 0), (b"bad.txt", b"payload", 0, None, 0)])
    flipped = bytearray(stored)
    flipped[stored.index(b"payload")] ^= 1
    open("flip.zip", "wb").write(flipped)
    expect_refused("crc", "flip.zip", "ZIP entry checksum failed: bad.txt")
    check("crc file absent", not os.path.exists("flip.zip.out/bad.txt"))
    check("crc earlier file written", os.path.exists("flip.zip.out/ok.txt"))

    # The archive cut at every 97th byte: a known text, never a crash.
    texts = ("not a ZIP archive", "ZIP end record is missing", "ZIP central directory is invalid",
             "ZIP entry record is invalid", "ZIP entry name is truncated", "ZIP local entry is invalid",
             "ZIP entry payload is invalid", "cannot inflate ZIP entry: ", "ZIP entry checksum failed: ")
    whole = open("python40.zip", "rb").read()
    for cut in range(0, len(whole), 97):
        open("cut.zip", "wb").write(whole[:cut])
        r = rmod("zip", "extract", "cut.zip", "cut.out")
        err = r.stderr.decode()
        check(f"cut {cut}", r.returncode == 1 and any(err.startswith(t) for t in texts), f"{r.returncode} {err!r}")

    # Reader edge cases.
    reader_cases = [
        ("empty 22 bytes", end_record(0, 0, 0), None),
        ("21 bytes", end_record(0, 0, 0)[:21], "not a ZIP archive"),
        ("65535 comment", end_record(0, 0, 0, b"c" * 65535), None),
        ("65535 comment + 1", end_record(0, 0, 0, b"c" * 65535) + b"x", "ZIP end record is missing"),
        ("signature in comment", good[:-22] + end_record(2, len(good) - 22 - first_cd, first_cd,
                                                         b"zz" + end_record(5, 0, 0)), "ZIP entry record is invalid"),
        ("4097 records", end_record(4097, 0, 0), "ZIP central directory is invalid"),
        ("directory past end", end_record(1, 100, 0), "ZIP central directory is invalid"),
        ("record without signature", b"\0" * 46 + end_record(1, 46, 0), "ZIP entry record is invalid"),
        ("name truncated", central(b"x" * 100)[:50] + end_record(1, 50, 0), "ZIP entry name is truncated"),
        ("backslash duplicate", raw_archive([(b"a\\b.txt", b"1", 0, None, 0), (b"a/b.txt", b"2", 0, None, 0)]),
         "duplicate ZIP path: a/b.txt"),
        ("case duplicate", raw_archive([(b"Readme.txt", b"1", 0, None, 0), (b"README.TXT", b"2", 0, None, 0)]),
         "duplicate ZIP path: README.TXT"),
        ("folder and file", raw_archive([(b"a/", b"", 0, None, 0), (b"a", b"2", 0, None, 0)]), "duplicate ZIP path: a"),
        ("link attributes", raw_archive([(b"safe.txt", b"1", 0, None, 0xA1FF0000)]), "unsafe ZIP path: safe.txt"),
        ("reparse attribute", raw_archive([(b"safe.txt", b"1", 0, None, 0x400)]), "unsafe ZIP path: safe.txt"),
    ]
    for name, data, err in reader_cases:
        open("r.zip", "wb").write(data)
        r, rows = listing("r.zip")
        if err is None:
            check(name, r.returncode == 0 and rows == [], f"{r.returncode} {r.stderr}")
        else:
            check(name, r.returncode == 1 and r.stderr.decode() == err + "\n", f"{r.returncode} {r.stderr}")

    for bad in ["../x", "./x", "a/../x", "/x", "C:x", "dir/name.", "dir/name ", "NUL.txt", "com1", "LPT9.log",
                "a?b", "a*b", "a<b", "a|b", "a\"b", "a:b", "x\x01y", "", ".", "a/./b"]:
        open("u.zip", "wb").write(raw_archive([(bad.encode(), b"1", 0, None, 0)]))
        r, _ = listing("u.zip")
        check(f"unsafe {bad!r}", r.returncode == 1 and r.stderr.decode() == f"unsafe ZIP path: {bad}\n", r.stderr)
    for ok in ["com0", "com10", "console.txt", "a/.hidden", "a//b", "x\x7fy", "caf\u00e9", "dir/"]:
        open("s.zip", "wb").write(raw_archive([(ok.encode(), b"", 0, None, 0)]))
        r, rows = listing("s.zip")
        check(f"safe {ok!r}", r.returncode == 0 and rows and rows[0]["name"] == ok, r.stderr)

    # Expanded totals: forged central records, listing only.
    def sized(sizes):
        directory = b"".join(central(b"f%d" % i, usize=s) for i, s in enumerate(sizes))
        return directory + end_record(len(sizes), len(directory), 0)

    open("t.zip", "wb").write(sized([0x08000000, 0x08000000]))
    r, rows = listing("t.zip")
    check("total 0x10000000", r.returncode == 0 and len(rows) == 2, r.stderr)
    open("t.zip", "wb").write(sized([0x08000000, 0x08000001]))
    r, _ = listing("t.zip")
    check("total one more", r.stderr == b"expanded archive exceeds the size limit\n", r.stderr)
    open("t.zip", "wb").write(sized([0xFFFFFFFF]))
    r, _ = listing("t.zip")
    check("zip64 size marker", r.stderr == b"expanded archive exceeds the size limit\n", r.stderr)

    # Extraction edge cases.
    empty_deflated = struct.pack("<I", 0)
    arch = b""
    arch_local = local(b"e.bin", 8, 0, 2, 0) + b"\x03\x00"
    arch = arch_local + central(b"e.bin", 8, 0, 2, 0, 0) + end_record(1, 46 + 5, len(arch_local))
    open("e.zip", "wb").write(arch)
    r = rmod("zip", "extract", "e.zip", "e.out")
    check("03 00 member", r.returncode == 0 and os.path.getsize("e.out/e.bin") == 0, r.stderr)
    open("z.zip", "wb").write(raw_archive([(b"zero", b"", 0, None, 0)]))
    r = rmod("zip", "extract", "z.zip", "z.out")
    check("empty stored", r.returncode == 0 and os.path.getsize("z.out/zero") == 0, r.stderr)
    bad_local = bytearray(raw_archive([(b"f", b"abc", 0, None, 0)]))
    bad_local[0] = 0
    open("l.zip", "wb").write(bad_local)
    expect_refused("local signature", "l.zip", "ZIP local entry is invalid")
    inconsistent = local(b"f", 0, zlib.crc32(b"abc"), 3, 3) + b"abc"
    inconsistent += central(b"f", 0, zlib.crc32(b"abc"), 3, 4, 0) + end_record(1, 47, len(inconsistent))
    open("i.zip", "wb").write(inconsistent)
    expect_refused("stored sizes", "i.zip", "stored ZIP entry has inconsistent size")
    past = local(b"f", 0, 0, 3, 3) + b"ab"
    past += central(b"f", 0, 0, 3000, 3000, 0) + end_record(1, 47, len(past))
    open("p.zip", "wb").write(past)
    expect_refused("payload past end", "p.zip", "ZIP entry payload is invalid")
    open("utf.zip", "wb").write(raw_archive([(b"bad\xff.txt", b"1", 0, None, 0)]))
    expect_refused("invalid UTF-8 name", "utf.zip", "path is not valid UTF-8")

    # F4: a member that cannot be written whole (file size limit 1,024 bytes).
    open("big.zip", "wb").write(raw_archive([(b"big.bin", b"\x55" * 3000, 8, None, 0)]))

    def limit():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (1024, 1024))

    r = subprocess.run([RMOD, "zip", "extract", "big.zip", "big.out"], capture_output=True, preexec_fn=limit)
    check("file size limit", r.returncode == 1 and r.stderr == b"cannot extract archive entry: big.bin\n",
          f"{r.returncode} {r.stderr}")

    # Decoder edge cases through rmod inflate.
    b = Bits()
    b.put(1, 1), b.put(1, 2), b.fixed_literal(ord("a")), b.fixed_literal(256)
    one_a = b.bytes()
    inflate("literal", one_a, 1, b"a")
    inflate("one byte too many", one_a, 0, None)
    inflate("one byte short", one_a, 2, None)
    inflate("trailing bytes ignored", one_a + b"garbage", 1, b"a")
    inflate("03 00", b"\x03\x00", 0, b"")
    b = Bits()  # 'a', then length 258 at distance 1
    b.put(1, 1), b.put(1, 2), b.fixed_literal(ord("a")), b.fixed_literal(285), b.code(0, 5), b.fixed_literal(256)
    inflate("258 x distance 1", b.bytes(), 259, b"a" * 259)
    b = Bits()  # distance 2 after one byte
    b.put(1, 1), b.put(1, 2), b.fixed_literal(ord("a")), b.fixed_literal(257), b.code(1, 5), b.fixed_literal(256)
    inflate("distance before start", b.bytes(), 4, None)
    b = Bits()
    b.put(1, 1), b.put(1, 2), b.fixed_literal(286)
    inflate("literal code 286", b.bytes(), 4, None)
    b = Bits()
    b.put(1, 1), b.put(1, 2), b.fixed_literal(ord("a")), b.fixed_literal(257), b.code(30, 5)
    inflate("distance code 30", b.bytes(), 4, None)
    inflate("bad NLEN", b"\x01\x03\x00\xfc\xfe" + b"abc", 3, None)
    inflate("stored", b"\x01\x03\x00\xfc\xffabc", 3, b"abc")
    inflate("block type 3", b"\x07\x00", 0, None)
    sync = zlib.compressobj(6, zlib.DEFLATED, -15)
    no_final = sync.compress(b"no final block" * 20) + sync.flush(zlib.Z_SYNC_FLUSH)
    inflate("no final block", no_final, 280, None)
    # A dynamic block whose distance code lengths are all zero (literals only).
    b = Bits()
    b.put(1, 1), b.put(2, 2)
    b.put(0, 5), b.put(0, 5), b.put(14, 4)  # HLIT 257, HDIST 1, HCLEN 18
    # code-length code: lengths 0 and 1 (used below) get 1 bit each: order 16,17,18,0,8,7,9,6,10,5,11,4,12,3,13,2,14,1
    cl = {0: 1, 1: 1}
    for sym in [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1]:
        b.put(cl.get(sym, 0), 3)
    # literal/length lengths: symbol 'a' (97) and 256 length 1, others 0; distance: one 0
    for i in range(258):
        b.code(1 if i in (97, 256) else 0, 1)  # code for length 1 is "1", for length 0 is "0"
    b.code(0, 1)  # 'a' is code 0, 256 is code 1
    b.code(1, 1)
    inflate("all-zero distance lengths", b.bytes(), 1, None)

print("\n".join(failures))
sys.exit(1 if failures else 0)
