#!/usr/bin/env python3
"""Writes 68000 assembly (GNU as, --register-prefix-optional) of random
instruction sequences for the generated-code tests.

  make_program.py random --seed S --blocks N --length L -o out.s
      N blocks test_rand_000 ... each L random instructions ending in STOP,
      plus a few leaf routines they call.
  make_program.py synthetic --seed S --bytes B -o out.s
      Routines calling each other until about B bytes of code are written
      (for measuring generate and compile time on a full ROM).

Register use, so that every store lands in RAM bank 0 whatever the values:
D0-D6 free; D7 loop counter; A0-A3 memory bases (the harness points them into
RAM, random code only steps them by postincrement and predecrement); A4, A5
free address registers, never used as a base for a store; A6 frame pointer of
LINK/UNLK; A7 stack. Loads may come from anywhere (the test bus is flat).
"""
import argparse
import random

SIZES = ["b", "w", "l"]
CCS = ["t", "f", "hi", "ls", "cc", "cs", "ne", "eq", "vc", "vs", "pl", "mi", "ge", "lt", "gt", "le"]
BCCS = [c for c in CCS if c not in ("t", "f")]


class Gen:
    def __init__(self, rnd):
        self.r = rnd
        self.label = 0
        self.out = []
        self.depth = 0  # bytes pushed in the current block
        self.balanced = False  # routines that return: no stray pushes

    def lab(self):
        self.label += 1
        return ".L%d" % self.label

    def emit(self, s):
        self.out.append("    " + s)

    # Operands -----------------------------------------------------------
    def dn(self, avoid_d7=True):
        return "d%d" % self.r.randrange(7 if avoid_d7 else 8)

    def base(self):
        return "a%d" % self.r.randrange(4)

    def imm(self, size):
        r = self.r
        v = r.choice([0, 1, 0x7F, 0x80, 0xFF, 0x7FFF, 0x8000, 0xFFFF, 0x7FFFFFFF, 0x80000000,
                      0xFFFFFFFF, r.getrandbits(32)])
        v &= {"b": 0xFF, "w": 0xFFFF, "l": 0xFFFFFFFF}[size]
        return "#0x%X" % v

    def mem_dst(self, size, allow_stack=False):
        r = self.r
        k = r.randrange(7)
        b = self.base()
        if k == 0:
            return "(%s)" % b
        if k == 1:
            return "(%s)+" % b
        if k == 2:
            return "-(%s)" % b
        if k == 3:
            return "%d(%s)" % (r.randrange(-0x800, 0x800) & ~1 if size != "b" else r.randrange(-0x800, 0x800), b)
        if k == 4:
            return "%d(%s,%s.w)" % (r.randrange(-128, 128) & ~1 if size != "b" else r.randrange(-128, 128), b,
                                    self.dn(False) if r.random() < 0.8 else "a%d" % r.randrange(6))
        if k == 5:
            return "0x%X.w" % (0x1000 + (r.randrange(0x6000) & (~1 if size != "b" else ~0)))
        return "0x%X.l" % (0x60000 + (r.randrange(0x8000) & (~1 if size != "b" else ~0)))

    def data_dst(self, size):
        return self.dn() if self.r.random() < 0.5 else self.mem_dst(size)

    def src(self, size, table, allow_an=True):
        r = self.r
        k = r.randrange(12)
        if k <= 2:
            return self.dn(False)
        if k == 3 and allow_an and size != "b":
            return "a%d" % r.randrange(8)
        if k == 4:
            return self.imm(size)
        if k == 5:
            return "%s(pc)" % table
        if k == 6:
            return "%d(pc,%s.w)" % (r.randrange(-128, 128), self.dn(False))
        if k == 7:
            # any address register as a base: loads cannot do harm
            return "%d(a%d)" % (r.randrange(-0x100, 0x100) & ~1, r.randrange(8))
        return self.mem_dst(size)

    def ctrl(self, table):
        r = self.r
        k = r.randrange(6)
        b = "a%d" % r.randrange(7)
        return ["(%s)" % b, "%d(%s)" % (r.randrange(-0x1000, 0x1000), b),
                "%d(%s,%s.l)" % (r.randrange(-128, 128), b, self.dn(False)),
                "0x%X.w" % r.randrange(0x8000), "%s(pc)" % table,
                "%d(pc,%s.w)" % (r.randrange(-128, 128), self.dn(False))][k]

    # Instructions -------------------------------------------------------
    def one(self, table, in_loop=False, leaves=()):
        r = self.r
        s = r.choice(SIZES)
        sw = r.choice(["w", "l"])
        dn = self.dn()
        kind = r.randrange(40)
        e = self.emit
        if kind == 0:
            e("move.%s %s,%s" % (s, self.src(s, table), self.data_dst(s)))
        elif kind == 1:
            e("moveq #%d,%s" % (r.randrange(-128, 128), dn))
        elif kind == 2:
            e("movea.%s %s,a%d" % (sw, self.src(sw, table), 4 + r.randrange(2)))
        elif kind == 3:
            e("lea %s,a%d" % (self.ctrl(table), 4 + r.randrange(2)))
        elif kind == 4:
            regs = sorted(r.sample(["d0", "d1", "d2", "d3", "d4", "d5", "d6", "a4", "a5"], r.randrange(1, 5)))
            lst = "/".join(regs)
            k = r.randrange(3)
            if k == 0:
                e("movem.%s %s,-(sp)" % (sw, lst))
                e("movem.%s (sp)+,%s" % (sw, lst))
            elif k == 1:
                e("movem.%s %s,%d(%s)" % (sw, lst, r.randrange(-0x400, 0x400) & ~1, self.base()))
            else:
                e("movem.%s %s,%s" % (sw, self.ctrl(table), lst))
        elif kind == 5 and not self.balanced:
            e("pea %s" % self.ctrl(table))
            self.depth += 4
        elif kind == 6:
            x = r.choice(["d0", "d1", "d2", "d3", "d4", "d5", "d6", "a4", "a5"])
            y = r.choice(["d0", "d1", "d2", "d3", "d4", "d5", "d6", "a4", "a5"])
            e("exg %s,%s" % (x, y))
        elif kind == 7:
            e(r.choice(["swap %s" % dn, "ext.w %s" % dn, "ext.l %s" % dn]))
        elif kind == 8:
            e("%s.%s %s" % (r.choice(["clr", "neg", "negx", "not"]), s, self.data_dst(s)))
        elif kind == 9:
            e("tst.%s %s" % (s, self.data_dst(s)))
        elif kind == 10:
            e("s%s %s" % (r.choice(CCS), self.data_dst("b")))
        elif kind in (11, 12):
            op = r.choice(["add", "sub", "and", "or", "cmp"])
            e("%s.%s %s,%s" % (op, s, self.src(s, table, allow_an=op in ("add", "sub", "cmp")), dn))
        elif kind == 13:
            op = r.choice(["add", "sub", "and", "or", "eor"])
            e("%s.%s %s,%s" % (op, s, self.dn(False), self.mem_dst(s) if op != "eor" else self.data_dst(s)))
        elif kind == 14:
            op = r.choice(["adda", "suba", "cmpa"])
            an = "a%d" % (r.randrange(8) if op == "cmpa" else 4 + r.randrange(2))
            e("%s.%s %s,%s" % (op, sw, self.src(sw, table), an))
        elif kind == 15:
            op = r.choice(["addi", "subi", "andi", "ori", "eori", "cmpi"])
            e("%s.%s %s,%s" % (op, s, self.imm(s), self.data_dst(s)))
        elif kind == 16:
            op = r.choice(["addq", "subq"])
            dst = self.data_dst(s) if r.random() < 0.8 else "a%d" % (4 + r.randrange(2))
            if dst.startswith("a") and s == "b":
                s = "w"
            e("%s.%s #%d,%s" % (op, s, r.randrange(1, 9), dst))
        elif kind == 17:
            op = r.choice(["addx", "subx"])
            if r.random() < 0.5:
                e("%s.%s %s,%s" % (op, s, self.dn(False), dn))
            else:
                e("%s.%s -(%s),-(%s)" % (op, s, self.base(), self.base()))
        elif kind == 18:
            e("cmpm.%s (%s)+,(%s)+" % (s, self.base(), self.base()))
        elif kind == 19:
            e("%s %s,%s" % (r.choice(["mulu", "muls"]), self.src("w", table, allow_an=False), dn))
        elif kind == 20:
            # Small divisors make zero and overflow likely.
            if r.random() < 0.5:
                e("moveq #%d,%s" % (r.randrange(-2, 3), "d6"))
                e("%s d6,%s" % (r.choice(["divu", "divs"]), self.dn()))
            else:
                e("%s %s,%s" % (r.choice(["divu", "divs"]), self.src("w", table, allow_an=False), dn))
        elif kind == 21:
            op = r.choice(["abcd", "sbcd"])
            if r.random() < 0.5:
                e("%s %s,%s" % (op, self.dn(False), dn))
            else:
                e("%s -(%s),-(%s)" % (op, self.base(), self.base()))
        elif kind == 22:
            e("nbcd %s" % self.data_dst("b"))
        elif kind == 23:
            op = r.choice(["btst", "bchg", "bclr", "bset"])
            bit = "#%d" % r.randrange(32) if r.random() < 0.5 else self.dn(False)
            e("%s %s,%s" % (op, bit, self.data_dst("b")))
        elif kind in (24, 25):
            op = r.choice(["asl", "asr", "lsl", "lsr", "rol", "ror", "roxl", "roxr"])
            k = r.randrange(3)
            if k == 0:
                e("%s.%s #%d,%s" % (op, s, r.randrange(1, 9), dn))
            elif k == 1:
                e("%s.%s %s,%s" % (op, s, self.dn(False), dn))
            else:
                e("%s.w %s" % (op, self.mem_dst("w")))
        elif kind == 26:
            k = r.randrange(3)
            if k == 0:
                e("move.w %s,ccr" % self.src("w", table, allow_an=False))
            elif k == 1:
                e("move.w sr,%s" % self.data_dst("w"))
            else:
                e("move.w #0x%X,sr" % (0x2000 | r.randrange(8) << 8 | r.randrange(32)))
        elif kind == 27:
            op = r.choice(["andi", "ori", "eori"])
            if r.random() < 0.5:
                e("%s.b #0x%X,ccr" % (op, r.randrange(256)))
            elif op == "andi":
                e("andi.w #0x%X,sr" % (0x2000 | r.getrandbits(16) & 0xDFFF & 0x7FFF))
            else:
                e("%s.w #0x%X,sr" % (op, r.randrange(256)))
        elif kind == 28:
            e(r.choice(["move.l a%d,usp" % r.randrange(7), "move.l usp,a%d" % (4 + r.randrange(2))]))
        elif kind == 29:
            e("nop")
        elif kind in (30, 31):
            l = self.lab()
            e("b%s%s %s" % (r.choice(BCCS + ["ra"]), r.choice(["", ".w"]), l))
            for _ in range(r.randrange(1, 4)):
                self.one(table, in_loop)
            self.out.append("%s:" % l)
        elif kind == 32 and not in_loop:
            l = self.lab()
            e("moveq #%d,d7" % r.randrange(0, 6))
            self.out.append("%s:" % l)
            for _ in range(r.randrange(1, 4)):
                self.one(table, True)
            e("db%s d7,%s" % (r.choice(CCS), l))
        elif kind == 33:
            e("link a6,#-%d" % (2 * r.randrange(1, 16)))
            for _ in range(r.randrange(0, 3)):
                self.one(table, in_loop)
            e("move.l d%d,-4(a6)" % r.randrange(7))
            e("unlk a6")
        elif kind == 34 and leaves:
            leaf = r.choice(leaves)
            if r.random() < 0.5:
                e("bsr %s" % leaf)
            elif r.random() < 0.5:
                e("jsr %s" % leaf)
            else:
                e("lea %s,a4" % leaf)
                e("jsr (a4)")
        elif kind == 35 and not self.balanced:
            if self.depth >= 4 and r.random() < 0.6:
                e("move.%s (sp)+,%s" % ("l", dn))
                self.depth -= 4
            else:
                e("move.l %s,-(sp)" % self.src("l", table))
                self.depth += 4
        else:
            op = r.choice(["add", "sub", "and", "or", "eor", "cmp"])
            e("%s.%s %s,%s" % (op, s, self.dn(False), dn))

    # Tables get local labels (.L...), which leave no symbol to be taken for code.
    def table(self, name):
        self.out.append("    .even")
        self.out.append("%s:" % name)
        words = ", ".join("0x%04X" % self.r.getrandbits(16) for _ in range(16))
        self.out.append("    .word " + words)


def write_random(args):
    g = Gen(random.Random(args.seed))
    g.out += ["| Random instruction blocks, seed %d. Generated; do not edit." % args.seed, "    .text"]
    leaves = ["rand_leaf_%d" % i for i in range(4)]
    g.balanced = True
    for i, leaf in enumerate(leaves):
        g.out.append("%s:" % leaf)
        for _ in range(g.r.randrange(1, 5)):
            g.one(".Lrand_table_leaf_%d" % i)
        g.emit("rts")
        g.table(".Lrand_table_leaf_%d" % i)
    g.balanced = False
    for b in range(args.blocks):
        g.depth = 0
        g.out.append("    .even")
        g.out.append("    .globl test_rand_%03d" % b)
        g.out.append("test_rand_%03d:" % b)
        for _ in range(args.length):
            g.one(".Lrand_table_%d" % b, leaves=leaves)
        # STOP resumes at the next instruction: keep that off the table.
        g.out.append("1:")
        g.emit("stop #0x2700")
        g.emit("bra.s 1b")
        g.table(".Lrand_table_%d" % b)
    # Where each block starts, for a generator that has no symbol list.
    g.out += ["    .even", "random_programs:"] + ["    .long test_rand_%03d" % b for b in range(args.blocks)]
    return g.out


def write_synthetic(args):
    g = Gen(random.Random(args.seed))
    g.out += ["| Synthetic ROM full of code, seed %d. Generated; do not edit." % args.seed, "    .text",
              "    .long 0x0007FF00", "    .long syn_0"]
    g.balanced = True
    n = 0
    size = 0
    while size < args.bytes:
        start = len(g.out)
        g.out.append("syn_%d:" % n)
        callees = ["syn_%d" % (n + k) for k in (1, 2, 3)]
        for _ in range(g.r.randrange(3, 14)):
            g.one(".Lsyn_table_%d" % n, leaves=callees)
        g.emit("rts")
        g.table(".Lsyn_table_%d" % n)
        # A rough size: 4 bytes per instruction line, 128 per table.
        size += 4 * (len(g.out) - start) + 32
        n += 1
    for k in (1, 2, 3):
        g.out.append("syn_%d:" % (n - 1 + k))
        g.emit("rts")
    # Every routine's address, so a generator without the symbol list finds
    # them all, as it would the handler tables of a real ROM.
    g.out += ["    .even", "syn_table:"] + ["    .long syn_%d" % i for i in range(n + 3)]
    return g.out


def main():
    p = argparse.ArgumentParser()
    p.add_argument("mode", choices=["random", "synthetic"])
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--blocks", type=int, default=64)
    p.add_argument("--length", type=int, default=40)
    p.add_argument("--bytes", type=int, default=480 * 1024)
    p.add_argument("-o", "--output", required=True)
    args = p.parse_args()
    lines = write_random(args) if args.mode == "random" else write_synthetic(args)
    with open(args.output, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
