#!/bin/bash
# A day of work in folders with Russian names and blanks, across the programs:
#   1. the editor's half (RussianFoldersDayTest in the editor's tests): a new scheme "Cхема1" in
#      "Мои схемы", the demo inserted as a fragment, a card edit, saves, netcalc, EMF pages, DXF
#      export and import; its scheme folder is left in the day's directory;
#   2. the engine's error code read from the tables by python3-dbfread;
#   3. the viewer's half (StartupTest.ADayInRussianFolders... in the viewer's tests) on that scheme:
#      command line, later start, every report saved as ".prn" and printed to PDF, EMF pages, a graph;
#   4. what the day left, read by outside tools: each ".prn" by iconv from code page 1251;
#   5. the real QvPv, copied into a folder with a Russian name, from the command line and from a
#      later start (QVPV_TRACE): both open the scheme where it lies, under the title given.
#   russian_folders_day_test.sh <editor test program> <viewer test program>
set -euo pipefail
editor_tests="$1"
viewer_tests="$2"
bin="$TEVRA_BINARY_DIR/bin"
work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do { kill "$pid" && wait "$pid"; } 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen
day="$work/День работы"
mkdir "$day"
prefix="$day/Мои схемы/Cхема1"

# 1. The editor's half.
TEVRA_DAY_DIR="$day" "$editor_tests" --gtest_filter='RussianFoldersDayTest.*' >"$work/editor.out" 2>&1 ||
    { tail -n 40 "$work/editor.out" >&2; fail "the editor's half failed"; }
grep -q '\[  PASSED  \] 1 test' "$work/editor.out" || fail "the editor's half did not run: $(tail -n 5 "$work/editor.out")"
for file in "$prefix.wgrf" "${prefix}pot.dbf" "${prefix}oid.dbf" "$prefix.dxf" "${prefix}1.wgrf" "${prefix}1.EMF"; do
    [ -f "$file" ] || fail "the editor's day left no $file"
done

# 2. The engine's error code, read independently of the programs.
code="$(/usr/bin/python3 -c 'import dbfread,sys; print([r["O_ARTSET"] for r in dbfread.DBF(sys.argv[1], encoding="cp866")][0])' \
    "${prefix}oid.dbf")"
[ "$code" = "0" ] || fail "the engine's error code is '$code'"

# 3. The viewer's half on the editor's scheme.
TEVRA_DAY_DIR="$day" "$viewer_tests" --gtest_filter='StartupTest.ADayInRussianFolders*' >"$work/viewer.out" 2>&1 ||
    { tail -n 40 "$work/viewer.out" >&2; fail "the viewer's half failed"; }
grep -q '\[  PASSED  \] 1 test' "$work/viewer.out" || fail "the viewer's half did not run: $(tail -n 5 "$work/viewer.out")"

# 4. The sections report as the viewer saved it: code page 1251 text that names its report.
[ -f "${prefix}uch.prn" ] || fail "no ${prefix}uch.prn"
# Converted whole before the search: grep -q leaves at its first match, and an iconv still writing
# then dies of SIGPIPE, which pipefail counts as a failure.
converted="$(iconv -f CP1251 -t UTF-8 "${prefix}uch.prn")" || fail "${prefix}uch.prn does not read as code page 1251"
grep -q 'Участки' <<<"$converted" || fail "${prefix}uch.prn does not name its report"
[ -f "${prefix}uch.pdf" ] || fail "no ${prefix}uch.pdf"

# 5. The real viewer, from the command line and from a later start.
viewer_dir="$work/Программа просмотра"
mkdir "$viewer_dir"
cp "$bin/QvPv" "$viewer_dir/QvPv"
for shipped in reports.ini QvPv.stg; do cp "$bin/$shipped" "$viewer_dir/"; done
wait_for_line() { # wait_for_line <file> <line start>
    for _ in $(seq 1 1200); do # up to two minutes: a busy machine starts the viewer late
        if [ -f "$1" ] && grep -qF -- "$2" "$1"; then return 0; fi
        sleep 0.1
    done
    return 1
}
QVPV_TRACE="$work/first.log" "$viewer_dir/QvPv" "$prefix" "Учебная сеть" >"$work/first.out" 2>&1 &
pids+=("$!")
wait_for_line "$work/first.log" "opened $prefix	Учебная сеть" ||
    fail "the viewer did not open the scheme from its command line: $(cat "$work/first.log" "$work/first.out" 2>/dev/null)"
status=0
QVPV_TRACE="$work/second.log" timeout 300 "$viewer_dir/QvPv" "$prefix" "Вторая смена" >"$work/second.out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the later start ended with status $status: $(cat "$work/second.out")"
wait_for_line "$work/first.log" "opened $prefix	Вторая смена" ||
    fail "the running viewer did not open the handed-off scheme: $(cat "$work/first.log")"
[ ! -s "$work/second.log" ] || fail "the later start opened a window of its own: $(cat "$work/second.log")"
echo "russian folders day: ok"
