#!/bin/bash
# Two real viewer processes: a second start hands its scheme to the running
# viewer and ends with status 0; once the running viewer has been killed
# (its socket file left behind), a new start runs by itself. The viewers
# report what they open through the QVPV_TRACE log.
set -euo pipefail
bin="$TEVRA_BINARY_DIR/bin"
work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do { kill -9 "$pid" && wait "$pid"; } 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Sockets of this run only, in a private runtime directory.
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen
# The viewer keeps its settings beside the program: run a copy.
mkdir "$work/bin"
cp "$bin/QvPv" "$work/bin/QvPv"
viewer="$work/bin/QvPv"

"$bin/netfixture" "$TEVRA_SOURCE_DIR/product/demo/demo.net" "$work/DEMO" >/dev/null
(cd "$work" && "$bin/netcalc" "$work/DEMO" >/dev/null)

# Waits until the file $1 holds a line starting with $2.
wait_for_line() {
    for _ in $(seq 1 600); do
        if [ -f "$1" ] && grep -q "^$2" "$1"; then return 0; fi
        sleep 0.1
    done
    return 1
}
handoff_socket() { find "$XDG_RUNTIME_DIR/tevra" -maxdepth 1 -name 'QvPv-*' ! -name '*.lock' 2>/dev/null | head -1; }

# 1. The first viewer, started without parameters, serves later starts.
QVPV_TRACE="$work/first.log" "$viewer" &
first=$!
pids+=("$first")
for _ in $(seq 1 600); do [ -n "$(handoff_socket)" ] && break; sleep 0.1; done
[ -n "$(handoff_socket)" ] || fail "the first viewer made no hand-off socket"

# 2. A second start with a relative prefix and a title hands them over.
status=0
(cd "$work" && QVPV_TRACE="$work/second.log" timeout 300 "$viewer" DEMO "Демо") || status=$?
[ "$status" -eq 0 ] || fail "the second start ended with status $status"
wait_for_line "$work/first.log" "opened $work/DEMO	Демо" || fail "the first viewer did not open the scheme: $(cat "$work/first.log" 2>/dev/null)"
grep -q '^restored' "$work/first.log" || fail "the first viewer was not restored"
[ ! -s "$work/second.log" ] || fail "the second start opened a window of its own: $(cat "$work/second.log")"
kill -0 "$first" || fail "the first viewer ended"

# 3. The first viewer dies; its socket file stays behind.
kill -9 "$first"
wait "$first" 2>/dev/null || true
[ -n "$(handoff_socket)" ] || fail "expected the dead viewer's socket file to remain"

# 4. A new start finds nobody and runs by itself.
QVPV_TRACE="$work/third.log" "$viewer" "$work/DEMO" &
third=$!
pids+=("$third")
wait_for_line "$work/third.log" "opened $work/DEMO" || fail "the new start did not open the scheme by itself"
kill -0 "$third" || fail "the new start did not keep running"

# 5. And it serves the next start in turn.
status=0
QVPV_TRACE="$work/fourth.log" timeout 300 "$viewer" || status=$?
[ "$status" -eq 0 ] || fail "a start without parameters next to a running viewer ended with status $status"
wait_for_line "$work/third.log" "restored" || fail "the running viewer was not restored"
kill -0 "$third" || fail "the new start did not keep running after it served the next"
echo "single instance: ok"
