#!/bin/bash
# The real editor under a file size limit of 1 KB (prlimit --fsize), on an X server of its own, as
# a user opens and saves a copy of the demo scheme: opening writes its entity table past the limit
# and the box "Ошибка" shows; after OK the scheme's window opens; Ctrl+S shows the box
# "Сохранение схемы" (the scheme not saved). The editor is never ended by SIGXFSZ, the scheme
# file stays as it was, and the editor's error output never warns of an ambiguous shortcut.
# Run on its X server by tools/testsupport/run_under_xvfb.sh --needs xdotool --needs prlimit,
# which skips it (exit status 77) when one of them or Xvfb is not installed.
#   editor_under_limit.sh <Tevraed program file> <demo scheme folder>
set -euo pipefail
program="$1"
demo="$2"

work="$(mktemp -d)"
editor_pid=""
cleanup() {
    if [ -n "$editor_pid" ]; then kill "$editor_pid" 2>/dev/null || true; wait "$editor_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
cp -r "$demo" "$work/DEMO"
mkdir -m 700 "$work/runtime"
before="$(md5sum < "$work/DEMO/DEMO.wgrf")"
XDG_RUNTIME_DIR="$work/runtime" prlimit --fsize=1024 "$program" "$work/DEMO/DEMO.wgrf" >"$work/editor.log" 2>&1 &
editor_pid=$!

# wait_for_window <name>: the id of the visible window of that name once it shows (a loaded
# machine starts a sanitized program slowly; the wait ends as soon as the window is there).
wait_for_window() {
    local window=""
    for _ in $(seq 1 3000); do
        window="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)"
        [ -n "$window" ] && break
        kill -0 "$editor_pid" 2>/dev/null || break
        sleep 0.1
    done
    printf '%s' "$window"
}

ended() { # the editor ended: how, and the test fails
    local status=0
    wait "$editor_pid" || status=$?
    editor_pid=""
    if [ "$status" -gt 128 ]; then
        echo "FAILED: $1: the editor was killed by signal $((status - 128))"
    else
        echo "FAILED: $1: the editor ended with status $status"
    fi
    cat "$work/editor.log"
    exit 1
}

box="$(wait_for_window '^Ошибка$')"
[ -n "$box" ] || ended "opening under the limit said nothing"
xdotool windowfocus --sync "$box"; xdotool key Return
main="$(wait_for_window 'DEMO.wgrf')"
[ -n "$main" ] || ended "the scheme's window did not open after the message"
xdotool windowfocus --sync "$main"; xdotool key ctrl+s
box="$(wait_for_window '^Сохранение схемы$')"
[ -n "$box" ] || ended "saving under the limit said nothing"
xdotool windowfocus --sync "$box"; xdotool key Return
# The editor runs on once the message has gone: its scheme's window is still shown.
for _ in $(seq 1 3000); do
    [ -z "$(xdotool search --onlyvisible --name '^Сохранение схемы$' 2>/dev/null || true)" ] && break
    kill -0 "$editor_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$editor_pid" 2>/dev/null || ended "after the save's message"
if [ -z "$(xdotool search --onlyvisible --name 'DEMO.wgrf' 2>/dev/null || true)" ]; then
    echo "FAILED: the scheme's window went with the save's message"
    exit 1
fi
if [ "$(md5sum < "$work/DEMO/DEMO.wgrf")" != "$before" ]; then
    echo "FAILED: the scheme file changed although the save said it was not saved"
    exit 1
fi
# The editor's keys each have one owner: Qt never warned of a key two of its actions answer.
if grep -q "Ambiguous shortcut" "$work/editor.log"; then
    echo "FAILED: the editor warned of an ambiguous shortcut:"
    grep "Ambiguous shortcut" "$work/editor.log"
    exit 1
fi
echo "the open and the save under the limit each said so; the editor ran on"
