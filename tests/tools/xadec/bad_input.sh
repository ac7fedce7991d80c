#!/usr/bin/env bash
# xadec's refusals: a message, exit 1 and no OUT left behind.
# usage: bad_input.sh XADEC IMAGE
set -u
xadec=$1; image=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
expect_fail() {  # <what> <pattern> <args...>
  local what=$1 pattern=$2; shift 2
  "$xadec" "$@" >"$scratch/out.txt" 2>&1
  local rc=$?
  if [ $rc -ne 1 ]; then echo "$what: exit $rc, expected 1"; status=1; fi
  if ! grep -qF -- "$pattern" "$scratch/out.txt"; then echo "$what: missing '$pattern'"; cat "$scratch/out.txt"; status=1; fi
}
expect_fail "no arguments" "usage: xadec IMAGE OUT"
expect_fail "three arguments" "usage: xadec IMAGE OUT" "$image" "$scratch/a.raw" extra
expect_fail "missing image" "xadec: cannot open image $scratch/none.cue" "$scratch/none.cue" "$scratch/a.raw"
expect_fail "missing folder" "xadec: cannot write $scratch/no/such/a.raw" "$image" "$scratch/no/such/a.raw"
expect_fail "full disk" "xadec: cannot write /dev/full" "$image" /dev/full
if [ -n "$(find "$scratch" -name 'a.raw*')" ]; then echo "an OUT was left behind"; status=1; fi

# A good run replaces an existing OUT whole and leaves no temporary file.
echo old >"$scratch/b.raw"
if ! "$xadec" "$image" "$scratch/b.raw" 2>"$scratch/err.txt"; then echo "good run failed"; cat "$scratch/err.txt"; status=1; fi
if [ "$(ls "$scratch" | grep -c '^b.raw')" != 1 ]; then echo "temporary file left"; ls "$scratch"; status=1; fi
if [ "$(stat -c %s "$scratch/b.raw")" = 4 ]; then echo "OUT not replaced"; status=1; fi
# "-" writes to standard output, byte for byte the same.
"$xadec" "$image" - 2>/dev/null >"$scratch/c.raw"
cmp -s "$scratch/b.raw" "$scratch/c.raw" || { echo "standard output differs"; status=1; }
exit $status
