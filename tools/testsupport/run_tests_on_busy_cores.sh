#!/bin/bash
# Runs chosen CTest tests on a busy machine made on purpose: the tests and every process they
# start are pinned to a few cores (taskset), and busy loops pinned to the same cores keep them
# oversubscribed, so a test that waits a fixed time for another process, for a lock or for the X
# server instead of for the thing itself fails here. Each run is one ctest over the chosen
# tests; at the end a line per test gives its passes out of the runs. Exit status 0 when every
# run of every test passed; a run that ran no test (a regex that matches none, a build without
# the tests) fails, as ctest itself ends such a run with status 0.
#   run_tests_on_busy_cores.sh [--cores LIST] [--load N] [--runs N] [--build DIR] [--] [REGEX]
#     --cores LIST  the cores for the tests and the loops, as taskset -c takes them (default 0,1)
#     --load N      busy loops per core (default 3: with the tests, three or four times as much
#                   work as the cores can do)
#     --runs N      runs of the whole set (default 3)
#     --build DIR   the build tree (default build-asan/ beside this script's tools/)
#     REGEX         the tests, as ctest -R takes it (default: the tests that wait on other
#                   processes, on IPC, on table locks or on the X server, below)
# The environment is test.sh's (test_environment.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"

# The tests that start or wait on another process, talk over a socket or shared memory, wait
# on a table's or a run's lock, or drive a real X server.
waiting_tests='^(app_x11_keys|app_x11_keys_openbox|viewer_x11|viewer_x11_real_program|viewer_single_instance'
waiting_tests+='|app_quit_after_first_paint|editor_under_file_size_limit|programs_under_file_size_limit'
waiting_tests+='|programs_say_a_lost_standard_output|ipc_tests|process_tests|LauncherProtocolTest|EditorApplication'
waiting_tests+='|launcherctl_editor_two_processes|launcherctl_foreign_user|dbf_tests|dbf_interop_locks'
waiting_tests+='|dbfutil_concurrent_open|engine_tables_test|viewer_data_tests|data_tableset_tests'
waiting_tests+='|netcalc_early_end_files)$'

cores="0,1"
load=3
runs=3
build="$root/build-asan"
regex="$waiting_tests"
while [ $# -gt 0 ]; do
    case "$1" in
        --cores) cores="$2"; shift 2 ;;
        --load) load="$2"; shift 2 ;;
        --runs) runs="$2"; shift 2 ;;
        --build) build="$2"; shift 2 ;;
        --) shift ;;
        -*) echo "usage: $0 [--cores LIST] [--load N] [--runs N] [--build DIR] [REGEX]" >&2; exit 2 ;;
        *) regex="$1"; shift ;;
    esac
done
core_count="$(taskset -c "$cores" nproc)"

source "$root/tools/testsupport/test_environment.sh"
tevra_test_environment "$root" "$build"

loops=()
work="$(mktemp -d)"
stop_loops() {
    for pid in "${loops[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
    tevra_test_environment_end
}
trap stop_loops EXIT
for _ in $(seq 1 $((core_count * load))); do
    taskset -c "$cores" /bin/bash -c 'while :; do :; done' &
    loops+=($!)
done
echo "busy: ${#loops[@]} loops beside the tests on cores $cores ($core_count cores)"

for run in $(seq 1 "$runs"); do
    started=$SECONDS
    status=0
    (cd "$build" && taskset -c "$cores" ctest -R "$regex" --output-on-failure --parallel "$core_count" \
        --timeout 1800) >"$work/run$run.log" 2>&1 || status=$?
    ran="$(grep -cE '^ *[0-9]+/[0-9]+ Test +#' "$work/run$run.log" || true)"
    grep -E '^ *[0-9]+/[0-9]+ Test +#' "$work/run$run.log" >>"$work/results" || true
    echo "run $run: $((SECONDS - started)) s, $ran tests, ctest exit status $status"
    if [ "$ran" -eq 0 ] && [ "$status" -eq 0 ]; then
        status=1
        echo "  no test ran: none in $build matches $regex"
    fi
    if [ "$status" -ne 0 ]; then
        cp "$work/run$run.log" "$build/busy-cores-run$run.log"
        echo "  the failures' output: $build/busy-cores-run$run.log"
    fi
done

# One line per test: its name, its passes and its runs.
echo "test passed/runs"
failed=0
while read -r name; do
    passed="$(grep -cE "Test +#[0-9]+: $name \.+ +Passed" "$work/results" || true)"
    seen="$(grep -cE "Test +#[0-9]+: $name \.+" "$work/results" || true)"
    echo "$name $passed/$seen"
    [ "$passed" -eq "$runs" ] || failed=1
done < <(sed -E 's/.*Test +#[0-9]+: ([^ ]+) .*/\1/' "$work/results" | sort -u)
[ -s "$work/results" ] || failed=1
exit "$failed"
