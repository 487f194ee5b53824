#!/bin/bash
# Runs a test program on a virtual X server of its own (Xvfb, 1280×800×24,
# no window manager) through Qt's X11 platform: the tests that must see what
# a real X server shows. Exit status 77 (skipped) when Xvfb is not installed.
#   run_under_xvfb.sh <program> [arguments...]
set -euo pipefail
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "SKIPPED: Xvfb is not installed (Debian package xvfb)"
    exit 77
fi
work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
# Xvfb picks a free display itself and writes its number to the pipe.
exec 3<> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display=""
for _ in $(seq 1 100); do
    display="$(head -n1 "$work/display" 2>/dev/null || true)"
    [ -n "$display" ] && break
    sleep 0.1
done
if [ -z "$display" ]; then
    echo "Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$display"
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work"
timeout 300 "$@"
