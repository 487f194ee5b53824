#!/bin/bash
# Runs a test program on a virtual X server of its own (Xvfb, 1280×800×24) through Qt's X11
# platform: the tests that must see what a real X server shows, or press real keys through it.
# No window manager unless --openbox is given. Exit status 77 (skipped) when Xvfb, openbox (with
# --openbox) or a tool named with --needs is not installed (tools/setup/apt-packages.txt).
# xdpyinfo (x11-utils) checks that the server answers before the program starts.
#   run_under_xvfb.sh [--openbox] [--needs <tool>]... <program> [arguments...]
set -euo pipefail
wm=""
tools=(Xvfb xdpyinfo)
while [ $# -gt 0 ]; do
    case "$1" in
        --openbox) wm="openbox"; tools+=(openbox); shift ;;
        --needs) tools+=("$2"); shift 2 ;;
        *) break ;;
    esac
done
for tool in "${tools[@]}"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed (tools/setup/apt-packages.txt)"
        exit 77
    fi
done
work="$(mktemp -d)"
xvfb_pid=""
wm_pid=""
cleanup() {
    if [ -n "$wm_pid" ]; then kill "$wm_pid" 2>/dev/null || true; wait "$wm_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
# Xvfb picks a free display itself and writes its number to the file. -noreset: by default the
# server resets itself each time its last client leaves, and a client that connects during that reset
# is dropped before its setup is answered ("could not connect to display"). The tests' helpers
# (xdotool, xdpyinfo, xwininfo) connect and leave again and again while the program under test is
# still starting, so on a busy machine the program's own connection could fall into a reset.
# The display is then tried with a client, and a server no client reaches is replaced by a new one.
start_xvfb() { # sets xvfb_pid and display; fails when the server names no display
    : >"$work/display"
    exec 3<> "$work/display"
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    display=""
    for _ in $(seq 1 600); do
        display="$(head -n1 "$work/display" 2>/dev/null || true)"
        [ -n "$display" ] && return 0
        sleep 0.1
    done
    return 1
}
display_answers() { # up to a minute: a busy machine answers late
    for _ in $(seq 1 600); do
        xdpyinfo -display ":$display" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}
reachable=""
for attempt in 1 2 3; do
    if start_xvfb && display_answers; then
        reachable=1
        break
    fi
    echo "Xvfb (attempt $attempt) gave no reachable display ${display:+:$display}; starting another" >&2
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
done
if [ -z "$reachable" ]; then
    echo "Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$display"
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work"
if [ -n "$wm" ]; then
    HOME="$work" openbox --sm-disable >"$work/wm.log" 2>&1 &
    wm_pid=$!
    # The window manager is up once it has named itself on the root window; the tests start only
    # then, or not at all.
    wm_up=""
    for _ in $(seq 1 600); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && { wm_up=1; break; }
        sleep 0.1
    done
    if [ -z "$wm_up" ]; then
        echo "$wm did not start:" >&2
        cat "$work/wm.log" >&2
        exit 1
    fi
    export TEVRA_X11_WM="$wm"
fi
timeout 300 "$@"
