#!/bin/bash
# Starts the real QvPv program as its own process on an X server of its own
# (Xvfb, no window manager), opens the "Схема" menu with the program's F2
# key and then the "О программе" box, and checks that each window's own
# image is what the screen shows where it stands (x11_screen_grab, a direct
# read of the X server's screen). A window whose content never reaches the
# screen would show there as a black rectangle.
# Its error output never warns of an ambiguous shortcut (a key two of its
# actions answer, which Qt then runs for neither).
#   real_program_paint_test.sh <QvPv program file> <x11_screen_grab program>
# Exit status 77 (skipped) when Xvfb, xdotool or xwininfo is not installed.
set -euo pipefail
program="$1"
grab="$2"
for tool in Xvfb xdotool xwininfo; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed"
        exit 77
    fi
done

# The X server of its own: run_under_xvfb.sh starts one and runs this script
# again with DISPLAY set to it.
if [ -z "${REAL_PROGRAM_PAINT_TEST_ON_XVFB:-}" ]; then
    export REAL_PROGRAM_PAINT_TEST_ON_XVFB=1
    exec /bin/bash "$(dirname "$0")/../../../tools/testsupport/run_under_xvfb.sh" /bin/bash "$0" "$@"
fi

work="$(mktemp -d)"
viewer_pid=""
cleanup() {
    if [ -n "$viewer_pid" ]; then kill "$viewer_pid" 2>/dev/null || true; wait "$viewer_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# A copy of its own: the program keeps its settings beside itself and
# serves later starts of the same program file, so the copy neither touches
# the build's files nor hands off to a viewer someone is running.
mkdir "$work/bin"
cp "$program" "$work/bin/QvPv"
for shipped in reports.ini QvPv.stg; do
    if [ -f "$(dirname "$program")/$shipped" ]; then cp "$(dirname "$program")/$shipped" "$work/bin/"; fi
done
(cd "$work" && exec "$work/bin/QvPv") >"$work/viewer.log" 2>&1 &
viewer_pid=$!

visible_windows() { xdotool search --onlyvisible --classname QvPv 2>/dev/null | sort || true; }

wait_for_windows() { # wait_for_windows <count>: the visible windows once there are that many
    local windows=""
    for _ in $(seq 1 600); do
        windows="$(visible_windows)"
        [ "$(printf '%s\n' "$windows" | grep -c .)" -ge "$1" ] && break
        sleep 0.1
    done
    printf '%s\n' "$windows"
}

# check_painted <what> <window>: compares the screen with the window's image, once the window has
# painted (a window that never does fails after a minute).
check_painted() {
    local what="$1" window="$2" left top painted=""
    left="$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $4}')"
    top="$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $4}')"
    echo -n "$what: "
    for _ in $(seq 1 600); do
        "$grab" compare "$window" "$left" "$top" >/dev/null 2>&1 && { painted=1; break; }
        sleep 0.1
    done
    if [ -z "$painted" ] || ! "$grab" compare "$window" "$left" "$top"; then
        echo "FAILED: $what is not on the screen as the window draws it"
        failed=1
    fi
    # The comparison must be able to fail: a few pixels beside the window
    # the screen no longer matches its image.
    if "$grab" compare "$window" "$((left + 5))" "$((top + 5))" >/dev/null; then
        echo "FAILED: the screen matched $what even where it does not stand"
        failed=1
    fi
}

failed=0
main="$(wait_for_windows 1 | head -n1)"
[ -n "$main" ] || { echo "the main window did not appear" >&2; cat "$work/viewer.log" >&2; exit 1; }
# The keys go to the main window once the server gives it the keyboard.
xdotool windowfocus --sync "$main"

xdotool key F2
menu="$(comm -13 <(echo "$main") <(wait_for_windows 2) | head -n1)"
[ -n "$menu" ] || { echo "F2 did not open the \"Схема\" menu" >&2; exit 1; }
check_painted "the \"Схема\" menu" "$menu"

# From the open menu bar: the next menu, "Помощь", and its first item. The
# box is the window that is neither the main window nor a menu seen before it.
xdotool key Right
menus=""
for _ in $(seq 1 600); do # until the next menu shows
    menus="$(visible_windows)"
    comm -13 <(printf '%s\n' "$main" "$menu" | sort -u) <(printf '%s\n' "$menus") | grep -q . && break
    sleep 0.1
done
xdotool key Return
about=""
for _ in $(seq 1 600); do
    about="$(comm -13 <(printf '%s\n' "$main" $menus | sort -u) <(visible_windows) | head -n1)"
    [ -n "$about" ] && break
    sleep 0.1
done
[ -n "$about" ] || { echo "the \"О программе\" box did not open" >&2; exit 1; }
check_painted "the \"О программе\" box" "$about"

# The viewer's keys each have one owner: Qt never warned of a key two of its actions answer.
if grep -q "Ambiguous shortcut" "$work/viewer.log"; then
    echo "FAILED: the viewer warned of an ambiguous shortcut:"
    grep "Ambiguous shortcut" "$work/viewer.log"
    failed=1
fi

exit "$failed"
