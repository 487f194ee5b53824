#!/bin/bash
# The main job's steps on the demo network in a scratch directory: the
# fixture command writes the tables, netcalc calculates them, demoreport
# reads them back. Checks the report's lines and that values the engine
# calculates are reported as numbers.
set -euo pipefail
bin="$1"
demo="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$bin/netfixture" "$demo" "$work/DEMO"
(cd "$work" && "$bin/netcalc" "$work/DEMO")
report="$("$bin/demoreport" "$work/DEMO")"
echo "$report"
fail() { echo "FAIL: $1"; exit 1; }
grep -q '^Error code O_ARTSET: 0 (no error)$' <<<"$report" || fail "error code line"
grep -Eq '^Source Котельная: supply head [0-9.]+ m, return head [0-9.]+ m, flow [0-9.]+ t/h' <<<"$report" || fail "source line"
grep -Eq '^Lowest available head: consumer .+, [0-9.]+ m \(12 of 12 consumers calculated\)$' <<<"$report" || fail "consumer line"
grep -Eq '^Largest pipe velocity: .+, [0-9.]+ m/s' <<<"$report" || fail "pipe line"
# A table set that was never calculated: everything is reported as not calculated.
"$bin/netfixture" "$demo" "$work/RAW"
raw="$("$bin/demoreport" "$work/RAW")"
grep -q 'supply head not calculated' <<<"$raw" || fail "uncalculated source"
grep -q '^Lowest available head: not calculated' <<<"$raw" || fail "uncalculated consumers"
# The tables are read a block of records (64 KiB) at a time: two thousand
# more consumers cost the report the blocks they fill, not a read or more per
# record, as strace counts the reads.
preads() { strace -f -qq -e trace=pread64 -o "$work/trace" "$@" >/dev/null; grep -c pread64 "$work/trace"; }
small="$(preads "$bin/demoreport" "$work/DEMO")"
for suffix in oid pos pot uch; do cp "$work/DEMO$suffix.dbf" "$work/BIG$suffix.dbf"; done
for i in $(seq 2000); do printf '\t\t\t\t\t\tC%d\n' "$i"; done | "$bin/dbfutil" append "$work/BIGpot"
big="$("$bin/demoreport" "$work/BIG")"
grep -Eq '\(12 of 2012 consumers calculated\)$' <<<"$big" || fail "added consumers"
large="$(preads "$bin/demoreport" "$work/BIG")"
blocks=$(( $(stat -c %s "$work/BIGpot.dbf") / 65536 + 1 ))
echo "preads: $small with the demo, $large with 2000 more consumers ($blocks blocks of the consumers)"
[ "$large" -le $((small + blocks + 2)) ] || fail "$large reads of the tables with 2000 more consumers against $small"
# A missing table: exit status 1.
if "$bin/demoreport" "$work/NONE" 2>/dev/null; then fail "missing tables accepted"; fi
echo "done"
