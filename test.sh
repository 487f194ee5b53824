#!/bin/bash
# Sets up a fresh Debian 12 machine, builds everything with AddressSanitizer
# and UndefinedBehaviorSanitizer (tools/setup/sanitize.sh, into build-asan/)
# and runs every test under them: one build and one run find both the wrong
# results and the memory and undefined-behaviour faults. Prints how long the
# build and the tests took. Exits non-zero when anything fails.
#     test.sh [ctest options]      e.g. ./test.sh -L viewer
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
# The sanitizers' options, the offscreen Qt platform and a runtime folder of the run's own, for
# the programs the build runs and for the tests.
source "$root/tools/testsupport/test_environment.sh"
tevra_test_environment "$root" "$root/build-asan"
trap tevra_test_environment_end EXIT

started=$SECONDS
"$root/tools/setup/sanitize.sh"
echo "stage build: $((SECONDS - started)) s"

started=$SECONDS
cd "$root/build-asan"
status=0
ctest --output-on-failure --parallel "$(nproc)" --timeout 1800 "$@" || status=$?
# Tests of what an ordinary user may not do rerun their case as user nobody
# when the run is root (tools/testsupport/AsNobody.h); their lines show here
# that they ran rather than skipped.
grep -h '^\[ AS nobody \]' Testing/Temporary/LastTest.log 2> /dev/null || true
echo "stage tests: $((SECONDS - started)) s (exit status $status)"
exit "$status"
