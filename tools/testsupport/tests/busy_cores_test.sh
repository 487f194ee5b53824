#!/bin/bash
# run_tests_on_busy_cores.sh judged on a build folder of three tiny tests made here: a regex that
# matches no test fails the run (ctest alone ends such a run with status 0 and an empty table), a
# passing test passes it, a failing test fails it.
#     busy_cores_test.sh <path of run_tests_on_busy_cores.sh>
set -uo pipefail
script="$1"
build="$(mktemp -d -t busy-cores-test-XXXXXX)"
trap 'rm -rf "$build"' EXIT
cat >"$build/CTestTestfile.cmake" <<'TESTS'
add_test(quick_pass "/bin/true")
add_test(quick_fail "/bin/false")
TESTS

failures=0
# expect <case> <expected exit status> <text the output must hold> <regex>
expect() {
    local name="$1" expected="$2" said="$3" regex="$4" status=0
    output="$("$script" --cores 0 --load 0 --runs 2 --build "$build" "$regex" 2>&1)" || status=$?
    if [ "$status" -ne "$expected" ] || ! grep -qF -- "$said" <<<"$output"; then
        echo "FAILED: $name: exit status $status (expected $expected), output lacks \"$said\":"
        echo "$output"
        failures=$((failures + 1))
    else
        echo "ok: $name"
    fi
}

expect "no test matches" 1 "no test ran: none in $build matches ^no_such_test\$" '^no_such_test$'
expect "a passing test" 0 "quick_pass 2/2" '^quick_pass$'
expect "a failing test" 1 "quick_fail 0/2" '^quick_fail$'
exit "$failures"
