#!/bin/bash
# Sets up a fresh Debian 12 machine, builds everything with AddressSanitizer
# and UndefinedBehaviorSanitizer (tools/setup/sanitize.sh, into build-asan/)
# and runs every test under them: one build and one run find both the wrong
# results and the memory and undefined-behaviour faults. Prints how long the
# build and the tests took. Exits non-zero when anything fails.
#     test.sh [ctest options]      e.g. ./test.sh -L viewer
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
# Qt and fontconfig keep process-lifetime caches that LeakSanitizer reports;
# those are not ours, so they are suppressed by name.
export LSAN_OPTIONS="suppressions=$root/tools/setup/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# A test program's own code traps on undefined behaviour (cmake/TevraHelpers.cmake);
# AddressSanitizer then reports the trap with its stack, file and line.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_sigill=1"

started=$SECONDS
"$root/tools/setup/sanitize.sh"
echo "stage build: $((SECONDS - started)) s"

started=$SECONDS
cd "$root/build-asan"
export TEVRA_SOURCE_DIR="$root" TEVRA_BINARY_DIR="$root/build-asan"
status=0
ctest --output-on-failure --parallel "$(nproc)" --timeout 1800 "$@" || status=$?
# Tests of what an ordinary user may not do rerun their case as user nobody
# when the run is root (tools/testsupport/AsNobody.h); their lines show here
# that they ran rather than skipped.
grep -h '^\[ AS nobody \]' Testing/Temporary/LastTest.log 2> /dev/null || true
echo "stage tests: $((SECONDS - started)) s (exit status $status)"
exit "$status"
